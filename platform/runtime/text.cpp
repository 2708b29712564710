/*
 * Implements the run-time's helpers for 8-bit text: trimming, case, search and replace, number
 * formatting and parsing, wrapping and padding, with 1-based positions and 0 for not found. For
 * Windows-1256, a 256-entry table to Unicode is built once through iconv, together with a reverse
 * map. to_utf8 encodes each byte's code point. from_utf8 decodes and checks UTF-8 by hand, then
 * maps back through the reverse map.
 */
#include "platform/runtime/text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <unordered_map>

namespace rt {

std::string trim(std::string_view s) {
  return std::string(trim_view(s));
}

std::string rtrim(std::string_view s) {
  return std::string(rtrim_view(s));
}

std::string ltrim(std::string_view s) {
  // Only the blank counts; tabs and other white space stay.
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return std::string(s.substr(start));
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper_char(c);
  return out;
}

size_t at(std::string_view needle, std::string_view hay) {
  // find would match an empty needle at 0; it is reported as absent instead.
  if (needle.empty()) return 0;
  size_t pos = hay.find(needle);
  return pos == std::string_view::npos ? 0 : pos + 1;
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  // An empty `from` would match everywhere without advancing, so the text comes back unchanged.
  if (from.empty()) return std::string(s);
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t hit = s.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(to);
    // The search resumes after the match, so inserted text is never searched again: replacing "a"
    // by "aa" in "aa" gives "aaaa".
    pos = hit + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

std::string str(double n, int width, int decimals) {
  // At least one asterisk is returned, even for a zero or negative width.
  if (!std::isfinite(n)) return std::string(static_cast<size_t>(std::max(width, 1)), '*');
  // Example: 3.5 at the default width gives "      3.50", and 7 gives "         7".
  if (decimals < 0) decimals = (n == std::trunc(n)) ? 0 : 2;
  // Halves round away from zero, as the run-time rounds (printf rounds them to even). From 2^53
  // on, a number at this scale has no fraction left to round.
  constexpr double kNoFraction = 9007199254740992.0;
  const double scale = std::pow(10.0, decimals);
  // Example: str(-2.5, 5, 0) rounds to -3 and gives "   -3".
  if (std::fabs(n * scale) < kNoFraction) n = std::round(n * scale) / scale;
  if (n == 0) n = 0;  // no "-0"
  // printf writes a digit before the point: more decimals than the width holds fit no number.
  if (width > 0 && decimals > 0 && static_cast<long long>(decimals) + 2 > width)
    return std::string(static_cast<size_t>(width), '*');
  std::string digits;
  if (decimals == 0 && std::fabs(n) < kNoFraction) {
    // A whole number (it was rounded above): its digits are those printf would write.
    std::array<char, 24> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<long long>(n)).ptr;
    digits.assign(buf.data(), end);
  } else {
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, n);
    digits.resize(static_cast<size_t>(size));
    std::snprintf(digits.data(), digits.size() + 1, "%.*f", decimals, n);
  }
  if (width <= 0) return digits;
  // Width 3 at 2 decimals already gave asterisks above, since "0.00" needs four characters. Here,
  // 12345 in width 4 gives "****".
  if (digits.size() > static_cast<size_t>(width))
    return std::string(static_cast<size_t>(width), '*');
  return pad_left(digits, static_cast<size_t>(width));
}

double val(std::string_view s) {
  // Only an optional sign, digits and one point are read. "12.5abc" gives 12.5, "-.5" gives -0.5
  // and "1e3" gives 1.
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
  }
  // A sign or point with no digits, as in "-" or ".", reads as 0.
  if (!digits) return 0;
  const std::string_view number = s.substr(start, i - start);
  // A whole number of up to 15 digits is exact as a double: no need of strtod and its copy.
  const bool negative = number.front() == '-';
  const std::string_view whole = number.substr(negative || number.front() == '+' ? 1 : 0);
  if (whole.size() <= 15 && whole.find('.') == std::string_view::npos) {
    int64_t n = 0;
    for (char c : whole) n = n * 10 + (c - '0');
    return negative ? -static_cast<double>(n) : static_cast<double>(n);
  }
  return std::strtod(std::string(number).c_str(), nullptr);
}

std::vector<std::string> wrap_lines(std::string_view s, size_t width) {
  std::vector<std::string> lines;
  if (width == 0) width = 1;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t nl = s.find('\n', pos);
    size_t end = nl == std::string_view::npos ? s.size() : nl;
    size_t line_end = end;
    // A CR just before the LF is dropped, so CR LF and a lone LF split alike.
    if (line_end > pos && s[line_end - 1] == '\r') --line_end;
    std::string_view line = s.substr(pos, line_end - pos);
    // An empty line still yields one empty entry. Example: "ab\n\ncdefg" at width 3 gives "ab",
    // "", "cde", "fg".
    if (line.empty()) lines.emplace_back();
    for (size_t k = 0; k < line.size(); k += width) lines.emplace_back(line.substr(k, width));
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return lines;
}

std::string space(size_t n) {
  return std::string(n, ' ');
}

std::string pad_right(std::string_view s, size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string pad_left(std::string_view s, size_t width) {
  // A text that is too long keeps its last `width` characters: "12345" at width 3 gives "345".
  if (s.size() >= width) return std::string(s.substr(s.size() - width));
  return space(width - s.size()) + std::string(s);
}

namespace {

// The Windows-1256 code page as a table, built once through iconv.
struct CodePage {
  std::array<char32_t, 256> to_unicode{};
  std::unordered_map<char32_t, unsigned char> from_unicode;

  // Bytes below 128 map to themselves. Each higher byte starts as U+FFFD and keeps it when iconv
  // cannot open or fails on that byte.
  CodePage() {
    iconv_t cd = iconv_open("UTF-32LE", "CP1256");
    for (int b = 0; b < 256; ++b) {
      char32_t cp = static_cast<char32_t>(b < 128 ? b : 0xFFFD);
      if (cd != reinterpret_cast<iconv_t>(-1) && b >= 128) {
        char in = static_cast<char>(b);
        char out[8];
        char* ip = &in;
        char* op = out;
        size_t il = 1, ol = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // ol == 4 means exactly one UTF-32 unit was written; its four bytes are assembled
        // little-endian.
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == 4) {
          cp = static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8) |
               (static_cast<unsigned char>(out[2]) << 16) |
               (static_cast<char32_t>(static_cast<unsigned char>(out[3])) << 24);
        }
      }
      to_unicode[static_cast<size_t>(b)] = cp;
      // Only bytes with a real code point enter the reverse map, and emplace keeps the first byte
      // found for a code point.
      if (cp != 0xFFFD) from_unicode.emplace(cp, static_cast<unsigned char>(b));
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

const CodePage& code_page() {
  static const CodePage page;
  return page;
}

// Picks 1 to 4 bytes by range. U+0645 is below 0x800, so it takes two bytes: 0xD9 0x85.
void put_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string to_utf8(std::string_view cp1256) {
  const CodePage& page = code_page();
  std::string out;
  out.reserve(cp1256.size() * 2);
  for (unsigned char b : cp1256) put_utf8(out, page.to_unicode[b]);
  return out;
}

std::string from_utf8(std::string_view utf8, char replacement) {
  const CodePage& page = code_page();
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c, len = 1;
    } else if ((c >> 5) == 0x6) {
      cp = c & 0x1F, len = 2;
    } else if ((c >> 4) == 0xE) {
      cp = c & 0x0F, len = 3;
    } else if ((c >> 3) == 0x1E) {
      cp = c & 0x07, len = 4;
    } else {
      out += replacement;
      ++i;
      continue;
    }
    // A truncated sequence or a bad continuation byte replaces only the lead byte, so decoding
    // resumes at the next byte.
    bool ok = i + len <= utf8.size();
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += replacement;
      ++i;
      continue;
    }
    // Overlong forms, surrogates and values past U+10FFFF are no characters.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // Here the whole sequence is skipped with one replacement: 0xC0 0x80 decodes to 0 below 0x80
    // and gives a single replacement.
    if (cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      out += replacement;
      i += len;
      continue;
    }
    i += len;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    auto it = page.from_unicode.find(cp);
    out += it == page.from_unicode.end() ? replacement : static_cast<char>(it->second);
  }
  return out;
}

}  // namespace rt
