/*
 * Converts between the bytes of one field and a run-time value. decode_field and blank_value pick
 * their result by the field's type letter. encode_field writes a value into exactly the field's
 * width, or returns the reason it cannot. Number decoding trims the blanks and reads a short run
 * of digits itself; anything else goes to std::from_chars.
 */
#include "platform/dbf/field_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"

namespace dbf {

namespace {

// Whole numbers of up to 15 digits, as most number fields hold, are exact as doubles: they are
// read here digit by digit (false for anything else, which from_chars reads).
bool whole_number(std::string_view s, double& out) {
  // A leading minus is taken off here and put back on the result, so "-42" reads as 42 and then
  // gives -42.0.
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  // Fifteen digits reach at most 999999999999999, which is below 2^53, so every such number is
  // exact as a double. Longer strings, and empty ones, go to from_chars.
  if (s.empty() || s.size() > 15) return false;
  uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  out = negative ? -static_cast<double>(n) : static_cast<double>(n);
  return true;
}

}  // namespace

double decode_number(std::string_view s) {
  s = rt::trim_view(s);
  if (s.empty()) return 0;  // blank
  // std::from_chars does not accept a leading '+', so the sign is stripped before either reader
  // sees the text.
  if (s.front() == '+') s.remove_prefix(1);
  double n = 0;
  if (whole_number(s, n)) return n;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc()) return 0;  // blank, or overflow stars written by another tool
  (void)ptr;
  return n;
}

rt::Value decode_field(const FieldDef& field, std::string_view bytes) {
  switch (field.type) {
    case 'C':
    case 'M':
      return rt::Value(bytes);
    case 'N':
    case 'F':
      return rt::Value(decode_number(bytes));
    case 'L':
      // An empty byte string reads as false, not as an error.
      return rt::Value(!bytes.empty() && decode_logical(bytes[0]));
    case 'D':
      return rt::Value(rt::stod(bytes));
    default:
      return rt::Value(bytes);
  }
}

rt::Value blank_value(const FieldDef& field) {
  switch (field.type) {
    case 'N':
    case 'F':
      return rt::Value(0.0);
    case 'L':
      return rt::Value(false);
    case 'D':
      return rt::Value(rt::Date{});
    default:
      // Text and memo fields, and any unknown type, read as blanks the width of the field.
      return rt::Value(std::string(static_cast<size_t>(field.length), ' '));
  }
}

EncodeStatus encode_field(const FieldDef& field, const rt::Value& value, char* out) {
  const size_t width = static_cast<size_t>(field.length);
  switch (field.type) {
    case 'C': {
      if (!value.is_text()) return EncodeStatus::WrongType;
      const std::string& s = value.text();
      // A text longer than the field is cut and a shorter one is padded: "ABCDEF" in a width of 4
      // stores "ABCD", and "AB" stores "AB  ".
      size_t n = std::min(s.size(), width);
      std::memcpy(out, s.data(), n);
      std::memset(out + n, ' ', width - n);
      return EncodeStatus::Ok;
    }
    case 'N':
    case 'F': {
      if (!value.is_number()) return EncodeStatus::WrongType;
      double n = value.number();
      if (!std::isfinite(n)) return EncodeStatus::TooWide;
      int decimals = field.decimals;
      // A value that rounds to zero is stored as 0, not as "-0".
      if (std::fabs(n) * std::pow(10.0, decimals) < 0.5) n = 0.0;
      char buf[400];
      // "%*.*f" right-aligns the number in field.length with the field's decimals. With width 6
      // and 2 decimals, 3.14159 gives "  3.14", while 12345.6 gives "12345.60" (8 bytes), which is
      // refused as TooWide.
      int len = std::snprintf(buf, sizeof buf, "%*.*f", field.length, decimals, n);
      if (len < 0 || static_cast<size_t>(len) > width) return EncodeStatus::TooWide;
      // The copy happens only after the length check, so a refused number leaves `out` untouched.
      std::memcpy(out, buf, width);
      return EncodeStatus::Ok;
    }
    case 'L':
      if (!value.is_logical()) return EncodeStatus::WrongType;
      out[0] = value.logical() ? 'T' : 'F';
      std::memset(out + 1, ' ', width - 1);
      return EncodeStatus::Ok;
    case 'D': {
      if (!value.is_date()) return EncodeStatus::WrongType;
      std::string s = rt::dtos(value.date());
      if (width < s.size()) return EncodeStatus::TooWide;
      std::memcpy(out, s.data(), s.size());
      std::memset(out + s.size(), ' ', width - s.size());
      return EncodeStatus::Ok;
    }
    default:
      // Memo fields and unknown types cannot be written through this function.
      return EncodeStatus::NotWritable;
  }
}

const char* field_type_name(char type) {
  switch (type) {
    case 'C':
      return "text";
    case 'N':
    case 'F':
      return "number";
    case 'L':
      return "logical";
    case 'D':
      return "date";
    case 'M':
      return "memo";
    default:
      return "unknown";
  }
}

}  // namespace dbf
