/*
 * Implements the run-time's built-in routines and registers each under its name with
 * define_routine. The argument helpers read an argument by position and check its type. On a
 * mismatch they raise the run-time argument error with the routine's own sub code, so each routine
 * body works on plain strings and numbers. Whole-number arguments pass through clamp_whole into a
 * range before they are used, so huge or negative values are held to bounds the routine expects.
 */
#include "platform/runtime/builtins.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/runtime/dates.h"
#include "platform/runtime/error.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"

namespace rt {

namespace {

// The argument error of a built-in: general code 1 with the routine's name as operation.
[[noreturn]] void argument_error(int sub_code, std::string_view routine) {
  fail(kErrArg, sub_code, "Argument error", std::string(routine));
}

const std::string& text_arg(std::span<const Value> args, size_t i, int sub_code,
                            std::string_view routine) {
  const Value& v = arg(args, i);
  if (!v.is_text()) argument_error(sub_code, routine);
  return v.text();
}

double number_arg(std::span<const Value> args, size_t i, int sub_code, std::string_view routine) {
  const Value& v = arg(args, i);
  if (!v.is_number()) argument_error(sub_code, routine);
  return v.number();
}

// Blanks, tabs, CR and LF count as empty in a text.
bool empty_text(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

// A false logical, a zero number, an all-blank text, an empty date, an empty list and nil count as
// empty; blocks and objects never do.
bool is_empty(const Value& v) {
  switch (v.type()) {
    case Type::Nil:
      return true;
    case Type::Logical:
      return !v.logical();
    case Type::Number:
      return v.number() == 0;
    case Type::Text:
      return empty_text(v.text());
    case Type::Date:
      return v.date().empty();
    case Type::List:
      return length(v) == 0;
    case Type::Block:
    case Type::Object:
      return false;
  }
  return false;
}

// A whole-number argument held to [lo, hi] (clamp_whole); NaN is an argument error.
long long whole_arg(std::span<const Value> args, size_t i, long long lo, long long hi, int sub_code,
                    std::string_view routine) {
  const std::optional<long long> n = clamp_whole(number_arg(args, i, sub_code, routine), lo, hi);
  if (!n) argument_error(sub_code, routine);
  return *n;
}

// SUBSTR(text, start[, count]): a start below 0 counts from the end, 0 counts as 1; a start past
// the end or a count of 0 or less gives the empty text. A start or count beyond the text, however
// large, counts as the text's end.
Value substr(std::span<const Value> args) {
  const std::string& s = text_arg(args, 0, 1110, "SUBSTR");
  const long long size = static_cast<long long>(s.size());
  // The range [-size-1, size+1] still places any out-of-range start outside the text. For "HELLO"
  // (size 5), start -2 becomes 5-2+1 = 4, giving "LO". Start -9 clamps to -6, becomes 0, then 1.
  long long start = whole_arg(args, 1, -size - 1, size + 1, 1110, "SUBSTR");
  if (start < 0) start = size + start + 1;
  if (start < 1) start = 1;
  // An empty text always returns here: size 0 holds every start to [-1, 1], and each of those ends
  // as 1 > 0.
  if (start > size) return std::string();
  long long count = size - start + 1;
  // Without a third argument, or with a nil one, the count runs to the end. Otherwise it is
  // clamped to [0, size], then cut to what remains after start.
  if (args.size() > 2 && !arg(args, 2).is_nil()) {
    count = std::min(count, whole_arg(args, 2, 0, size, 1110, "SUBSTR"));
    if (count <= 0) return std::string();
  }
  // start is 1-based, so start - 1 is the offset into the bytes.
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

// STR(number[, width[, decimals]]): a width beyond the longest text is refused; decimals beyond
// the width give the stars of a number that does not fit.
Value str_routine(std::span<const Value> args) {
  double n = number_arg(args, 0, 1099, "STR");
  constexpr auto kLongest = static_cast<long long>(kLongestText);
  long long width = 10;
  long long decimals = -1;
  // Any width above the longest text clamps to kLongest+1, so the check below refuses it, as it
  // refuses 0.
  if (!arg(args, 1).is_nil()) width = whole_arg(args, 1, 0, kLongest + 1, 1099, "STR");
  // -1 stands for decimals not given. An explicit negative clamps to at least -2, and the next
  // step turns it into 0, while an explicit -1 acts as not given.
  if (!arg(args, 2).is_nil()) decimals = whole_arg(args, 2, -2, kLongest + 1, 1099, "STR");
  if (width < 1 || width > kLongest) argument_error(1099, "STR");
  if (decimals < -1) decimals = 0;
  // Decimals are capped at the width: STR(1.5, 4, 9) passes 4 decimals.
  return str(n, static_cast<int>(width), static_cast<int>(std::min(decimals, width)));
}

Value len_routine(std::span<const Value> args) {
  const Value& v = arg(args, 0);
  // A text's length counts its bytes.
  if (v.is_text()) return static_cast<double>(v.text().size());
  if (v.is_list()) return static_cast<double>(length(v));
  argument_error(1111, "LEN");
}

}  // namespace

void register_builtins() {
  // TRIM and RTRIM share rtrim, but each reports errors under its own name and sub code.
  define_routine("TRIM", [](std::span<const Value> a) -> Value {
    return rtrim(text_arg(a, 0, 1100, "TRIM"));
  });
  define_routine("RTRIM", [](std::span<const Value> a) -> Value {
    return rtrim(text_arg(a, 0, 1100, "RTRIM"));
  });
  define_routine("LTRIM", [](std::span<const Value> a) -> Value {
    return ltrim(text_arg(a, 0, 1101, "LTRIM"));
  });
  define_routine("ALLTRIM", [](std::span<const Value> a) -> Value {
    return trim(text_arg(a, 0, 2022, "ALLTRIM"));
  });
  define_routine("UPPER", [](std::span<const Value> a) -> Value {
    return upper(text_arg(a, 0, 1102, "UPPER"));
  });
  define_routine("STR", str_routine);
  define_routine(
      "VAL", [](std::span<const Value> a) -> Value { return val(text_arg(a, 0, 1098, "VAL")); });
  define_routine("LEN", len_routine);
  define_routine("SUBSTR", substr);
  define_routine("AT", [](std::span<const Value> a) -> Value {
    // The first argument is the text sought and the second the text searched.
    const std::string& needle = text_arg(a, 0, 1108, "AT");
    return static_cast<double>(at(needle, text_arg(a, 1, 1108, "AT")));
  });
  define_routine("STRTRAN", [](std::span<const Value> a) -> Value {
    const std::string& s = text_arg(a, 0, 1126, "STRTRAN");
    const std::string& from = text_arg(a, 1, 1126, "STRTRAN");
    // With no third argument the matches are replaced by the empty text. `to` is held by value so
    // that this case can hold a temporary.
    const std::string to = arg(a, 2).is_nil() ? std::string() : text_arg(a, 2, 1126, "STRTRAN");
    return replace_all(s, from, to);
  });
  define_routine("SPACE", [](std::span<const Value> a) -> Value {
    constexpr auto kLongest = static_cast<long long>(kLongestText);
    // As in STR, a count above the longest text clamps to kLongest+1 and is refused just below, so
    // SPACE(1e12) is an argument error.
    const long long n = whole_arg(a, 0, 0, kLongest + 1, 1105, "SPACE");
    if (n > kLongest) argument_error(1105, "SPACE");
    return space(static_cast<size_t>(n));
  });
  // EMPTY accepts an argument of any type and raises no error.
  define_routine("EMPTY", [](std::span<const Value> a) -> Value { return is_empty(arg(a, 0)); });
  define_routine("DTOC", [](std::span<const Value> a) -> Value {
    if (!arg(a, 0).is_date()) argument_error(1118, "DTOC");
    return dtoc(arg(a, 0).date());
  });
  define_routine(
      "CTOD", [](std::span<const Value> a) -> Value { return ctod(text_arg(a, 0, 1119, "CTOD")); });
  define_routine("DTOS", [](std::span<const Value> a) -> Value {
    if (!arg(a, 0).is_date()) argument_error(1120, "DTOS");
    return dtos(arg(a, 0).date());
  });
  define_routine("DATE", [](std::span<const Value>) -> Value { return today(); });
  define_routine("TIME", [](std::span<const Value>) -> Value { return time_text(); });
  define_routine("VALTYPE", [](std::span<const Value> a) -> Value {
    // The type is given as a one-character text.
    return std::string(1, arg(a, 0).type_code());
  });
}

}  // namespace rt
