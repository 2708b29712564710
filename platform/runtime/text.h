// Text helpers of the run-time over 8-bit Windows-1256 text, and the conversion to and from UTF-8
// used only at the edges (the GUI kit and source literals).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

std::string trim(std::string_view s);  // leading and trailing blanks
// rtrim() without a copy: `s` up to its trailing blanks.
inline std::string_view rtrim_view(std::string_view s) {
  // A field's text is mostly blanks: eight at a time first.
  while (s.size() >= 8 && s.substr(s.size() - 8) == "        ") s.remove_suffix(8);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
// trim() without a copy: the part of `s` between its leading and trailing blanks.
inline std::string_view trim_view(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return rtrim_view(s);
}
std::string rtrim(std::string_view s);  // trailing blanks
std::string ltrim(std::string_view s);  // leading blanks
// Upper case of the letters a to z only; every other byte stays.
std::string upper(std::string_view s);
inline char upper_char(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// upper(a) == upper(b), without the copies.
inline bool equal_upper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper_char(a[i]) != upper_char(b[i])) return false;
  return true;
}
// upper(s) begins with upper(prefix), without the copies.
inline bool starts_with_upper(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equal_upper(s.substr(0, prefix.size()), prefix);
}
// 1-based position of the first occurrence of `needle` in `hay`, 0 when absent or when the
// needle is empty.
size_t at(std::string_view needle, std::string_view hay);
// Every occurrence of `from` replaced by `to`.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);
// Number to text, right-aligned in `width` characters with `decimals` places; a number too wide
// for the field gives asterisks, and so do NaN and the infinities, which fit no width. The default
// width is 10 and whole numbers show no decimals.
std::string str(double n, int width = 10, int decimals = -1);
// The number written at the start of a text after leading blanks; 0 when there is none.
double val(std::string_view s);
// Lines of a text: split at CR LF (or a lone LF), each line at most `width` characters (a longer
// run continues on the next line). A line break at the very end starts no further line.
std::vector<std::string> wrap_lines(std::string_view s, size_t width);
// The longest text the run-time's routines make (SPACE, the width of STR): a longer one asked for
// is an argument error, not an attempt to fill the memory.
inline constexpr size_t kLongestText = size_t{1} << 30;
// Repeats a character.
std::string space(size_t n);
std::string pad_right(std::string_view s, size_t width);  // cut or filled with blanks
std::string pad_left(std::string_view s, size_t width);

// Windows-1256 <-> UTF-8. A character that Windows-1256 cannot hold becomes `replacement`.
std::string to_utf8(std::string_view cp1256);
std::string from_utf8(std::string_view utf8, char replacement = '?');
// A source literal written in UTF-8, converted once.
inline std::string ar(std::string_view utf8) {
  return from_utf8(utf8);
}
inline std::string ar(std::u8string_view utf8) {
  return from_utf8(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

inline constexpr std::string_view kCrLf = "\r\n";

}  // namespace rt
