#include "app/shell/worker_code.h"

#include <sys/stat.h>

#include <cmath>
#include <string>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace app {

namespace {

constexpr int kCodeWidth = 10;
constexpr int kWideCodeWidth = 2 * kCodeWidth;
// The largest code that still fits the plain width.
const double kLargestNarrowCode = std::pow(10.0, kCodeWidth) - 1;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// A counter file marked read-only must stay as it is. The atomic replacement would otherwise go
// round the mark (a rename needs only the folder), and the superuser ignores it anyway.
bool marked_read_only(std::string_view path) {
  struct stat st {};
  return ::stat(rt::host_path(path).c_str(), &st) == 0 && (st.st_mode & kAnyWriteBit) == 0;
}

}  // namespace

rt::Value GETNEWCODE() {
  std::string text = rt::read_file(kCodeFile).value_or(std::string());
  // The program only writes whole numbers; a fraction put there by hand is dropped, so codes
  // stay whole.
  double code = std::trunc(rt::val(rt::trim(text))) + 1;
  int width = code > kLargestNarrowCode ? kWideCodeWidth : kCodeWidth;
  if (!marked_read_only(kCodeFile)) {
    const std::string digits = rt::str(code, width, 0);
    // Replaced whole where the folder lets a new file be made; otherwise (a folder the user may
    // not write, the file itself writable) rewritten in place, so the code is not issued again.
    if (!rt::write_file_atomic(kCodeFile, digits)) rt::rewrite_in_place(kCodeFile, digits);
  }
  return code;
}

}  // namespace app
