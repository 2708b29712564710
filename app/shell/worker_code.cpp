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
// The largest code the code field F_CODE holds: ten digits.
const double kLargestCode = std::pow(10.0, kCodeWidth) - 1;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int kSubCounter = 1;

// A counter file marked read-only must stay as it is. The atomic replacement would otherwise go
// round the mark (a rename needs only the folder), and the superuser ignores it anyway.
bool marked_read_only(std::string_view path) {
  struct stat st {};
  return ::stat(rt::host_path(path).c_str(), &st) == 0 && (st.st_mode & kAnyWriteBit) == 0;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// True when the text begins with what rt::val() reads as a number: a sign, then digits, a point
// and digits, or both.
bool begins_with_number(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && is_digit(text[i]);
}

// No code is drawn: the counter file stays as it is and the save that asked fails.
[[noreturn]] void refuse(int gen_code, const std::string& description) {
  rt::fail(gen_code, kSubCounter, "Worker code counter error: " + description, "GETNEWCODE");
}

// The last code issued, as the counter file holds it; 0 when there is no file.
double last_code() {
  const std::string file(kCodeFile);
  if (!rt::file_exists(kCodeFile)) return 0;
  const std::optional<std::string> text = rt::read_file(kCodeFile);
  if (!text) refuse(rt::kErrRead, file + " cannot be read, so the last code issued is not known");
  const std::string trimmed = rt::trim(*text);
  if (!begins_with_number(trimmed))
    refuse(rt::kErrCorruption, file + " holds no number, so the last code issued is not known");
  const double last = rt::val(trimmed);
  if (!(last >= 0))
    refuse(rt::kErrCorruption, file + " holds a number below 0, which counts no codes issued");
  return last;
}

}  // namespace

rt::Value GETNEWCODE() {
  // The program only writes whole numbers; a fraction put there by hand is dropped, so codes
  // stay whole.
  const double code = std::trunc(last_code()) + 1;
  const std::string file(kCodeFile);
  if (!(code <= kLargestCode))
    refuse(rt::kErrDataWidth, "the code after the one " + file +
                                  " holds does not fit the ten digits of the code field F_CODE");
  const std::string digits = rt::str(code, kCodeWidth, 0);
  // Never a text that reads back as another number (a row of stars, say).
  if (rt::val(rt::trim(digits)) != code)
    refuse(rt::kErrDataWidth, "the next code cannot be written to " + file + " as its digits");
  if (!marked_read_only(kCodeFile)) {
    // Replaced whole where the folder lets a new file be made; otherwise (a folder the user may
    // not write, the file itself writable) rewritten in place, so the code is not issued again.
    if (!rt::write_file_atomic(kCodeFile, digits)) rt::rewrite_in_place(kCodeFile, digits);
  }
  return code;
}

}  // namespace app
