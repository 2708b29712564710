#include "platform/runtime/dates.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace rt {

namespace {
// Room for any int as decimal text with its sign and the terminating zero.
constexpr size_t kIntText = 12;

struct DateSettings {
  std::string format = "mm/dd/yy";
  bool century = false;
};
DateSettings& ds() {
  static DateSettings s;
  return s;
}

// Julian day number of a proleptic Gregorian date.
int32_t to_julian(int y, int m, int d) {
  int a = (14 - m) / 12;
  int yy = y + 4800 - a;
  int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

bool valid(int y, int m, int d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  int days = kDays[m - 1];
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) days = 29;
  return d <= days;
}

// The format as it applies: with four-digit years on, a "yy" run becomes "yyyy".
std::string effective_format() {
  const std::string& f = ds().format;
  std::string out;
  for (size_t i = 0; i < f.size();) {
    if (f[i] == 'y' || f[i] == 'Y') {
      size_t j = i;
      while (j < f.size() && (f[j] == 'y' || f[j] == 'Y')) ++j;
      out += (ds().century || j - i >= 4) ? "yyyy" : "yy";
      i = j;
    } else {
      out += static_cast<char>(f[i] >= 'A' && f[i] <= 'Z' ? f[i] - 'A' + 'a' : f[i]);
      ++i;
    }
  }
  return out;
}
}  // namespace

Date make_date(int year, int month, int day) {
  if (!valid(year, month, day)) return {};
  return Date{to_julian(year, month, day)};
}

std::optional<Date> add_days(Date d, double days) {
  if (d.empty()) return std::isnan(days) ? std::nullopt : std::optional<Date>(d);
  static const int32_t first = to_julian(1, 1, 1);
  static const int32_t last = to_julian(9999, 12, 31);
  // Held to one more than the range's span, so that a count beyond it still lands outside.
  const std::optional<long long> n = clamp_whole(days, first - last - 1, last - first + 1);
  if (!n) return std::nullopt;
  const long long julian = d.julian + *n;
  if (julian < first || julian > last) return std::nullopt;
  return Date{static_cast<int32_t>(julian)};
}

void split_date(Date d, int& year, int& month, int& day) {
  if (d.empty()) {
    year = month = day = 0;
    return;
  }
  // In 64 bits: 4 * a passes the range of int for days far beyond the year 9999.
  const long long a = d.julian + 32044LL;
  const long long b = (4 * a + 3) / 146097;
  const long long c = a - 146097 * b / 4;
  const long long dd = (4 * c + 3) / 1461;
  const long long e = c - 1461 * dd / 4;
  const long long m = (5 * e + 2) / 153;
  day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  month = static_cast<int>(m + 3 - 12 * (m / 10));
  year = static_cast<int>(100 * b + dd - 4800 + m / 10);
}

Date today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return make_date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string time_text() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

void set_date_format(std::string_view format) {
  ds().format = std::string(format);
}
const std::string& date_format() {
  return ds().format;
}
void set_century(bool on) {
  ds().century = on;
}
bool century() {
  return ds().century;
}

std::string dtoc(Date d) {
  std::string f = effective_format();
  if (d.empty()) {
    std::string blank = f;
    for (char& c : blank)
      if (c == 'y' || c == 'm' || c == 'd') c = ' ';
    return blank;
  }
  int y, m, dd;
  split_date(d, y, m, dd);
  std::string out;
  for (size_t i = 0; i < f.size();) {
    char c = f[i];
    size_t j = i;
    while (j < f.size() && f[j] == c) ++j;
    size_t run = j - i;
    char buf[kIntText];
    if (c == 'y') {
      std::snprintf(buf, sizeof buf, run >= 4 ? "%04d" : "%02d", run >= 4 ? y : y % 100);
      out += buf;
    } else if (c == 'm') {
      std::snprintf(buf, sizeof buf, "%02d", m);
      out += buf;
    } else if (c == 'd') {
      std::snprintf(buf, sizeof buf, "%02d", dd);
      out += buf;
    } else {
      out.append(run, c);
    }
    i = j;
  }
  return out;
}

Date ctod(std::string_view s) {
  constexpr size_t kYearDigits = 4;  // a full year is read where the format shows two
  constexpr int kPivot = 50;         // two-digit years below it are in 2000s
  std::string f = effective_format();
  int y = 0, m = 0, d = 0;
  size_t pos = 0;
  auto digit = [&s](size_t p) { return p < s.size() && s[p] >= '0' && s[p] <= '9'; };
  // Without separators in the text its parts are told apart by the format's widths alone.
  const bool separated = s.find_first_not_of("0123456789 ") != std::string_view::npos;
  for (size_t i = 0; i < f.size();) {
    char c = f[i];
    size_t j = i;
    while (j < f.size() && f[j] == c) ++j;
    if (c == 'y' || c == 'm' || c == 'd') {
      const size_t width = c == 'y' && separated ? std::max(j - i, kYearDigits) : j - i;
      int n = 0;
      size_t digits = 0;
      while (pos < s.size() && s[pos] == ' ') ++pos;
      while (digit(pos) && digits < width) n = n * 10 + (s[pos++] - '0'), ++digits;
      if (digits == 0) return {};
      (c == 'y' ? y : c == 'm' ? m : d) = n;
      if (c == 'y' && digits <= 2 && j - i == 2) y += (y < kPivot ? 2000 : 1900);
    } else if (pos < s.size() && !digit(pos)) {
      ++pos;  // the separator; digits there begin the next part (a text without separators)
    }
    i = j;
  }
  return make_date(y, m, d);
}

std::string dtos(Date d) {
  if (d.empty()) return std::string(8, ' ');
  int y, m, dd;
  split_date(d, y, m, dd);
  char buf[3 * kIntText];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, dd);
  return buf;
}

Date stod(std::string_view s) {
  if (s.size() < 8) return {};
  int n[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  size_t pos = 0;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < widths[k]; ++i, ++pos) {
      if (s[pos] < '0' || s[pos] > '9') return {};
      n[k] = n[k] * 10 + (s[pos] - '0');
    }
  return make_date(n[0], n[1], n[2]);
}

}  // namespace rt
