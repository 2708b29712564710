#include "app/shell/worker_code.h"

#include <sys/stat.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace app {

namespace {

constexpr int kCodeWidth = 10;
// The codes the code field F_CODE holds: ten digits, or a sign and nine.
const double kLargestCode = std::pow(10.0, kCodeWidth) - 1;
const double kSmallestCode = -(std::pow(10.0, kCodeWidth - 1) - 1);
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int kSubCounter = 1;

// A counter file marked read-only must stay as it is. The atomic replacement would otherwise go
// round the mark (a rename needs only the folder), and the superuser ignores it anyway.
bool marked_read_only(std::string_view path) {
  struct stat st {};
  return ::stat(rt::host_path(path).c_str(), &st) == 0 && (st.st_mode & kAnyWriteBit) == 0;
}

// No code is drawn: the counter file stays as it is and the save that asked fails.
[[noreturn]] void refuse(const std::string& description) {
  rt::fail(rt::kErrDataWidth, kSubCounter, "Worker code counter error: " + description,
           "GETNEWCODE");
}

// The last code issued: the number the counter file's text begins with. A file that is missing
// or cannot be read, or whose text does not begin with a number, counts as 0, without a word:
// codes are shown nowhere and nothing looks a worker up by one, so a code given again harms
// nothing.
double last_code() {
  const std::optional<std::string> text = rt::read_file(kCodeFile);
  return text ? rt::val(rt::trim(*text)) : 0;
}

}  // namespace

rt::Value GETNEWCODE() {
  // The program only writes whole numbers; a fraction put there by hand is dropped, so codes
  // stay whole.
  const double code = std::trunc(last_code()) + 1;
  const std::string file(kCodeFile);
  if (!(code >= kSmallestCode && code <= kLargestCode))
    refuse("the code after the one " + file +
           " holds does not fit the ten places of the code field F_CODE");
  const std::string digits = rt::str(code, kCodeWidth, 0);
  // Never a text that reads back as another number (a row of stars, say).
  if (rt::val(rt::trim(digits)) != code)
    refuse("the next code cannot be written to " + file + " as its digits");
  if (!marked_read_only(kCodeFile)) {
    // Replaced whole where the folder lets a new file be made; otherwise (a folder the user may
    // not write, the file itself writable) rewritten in place, so the code is not issued again.
    if (!rt::write_file_atomic(kCodeFile, digits)) rt::rewrite_in_place(kCodeFile, digits);
  }
  return code;
}

}  // namespace app
