// Dates and the run-time's date settings: the date format (default "mm/dd/yy") and the
// four-digit-year switch (default off). Date to text and back follow the format in force.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace rt {

Date make_date(int year, int month, int day);  // empty date when invalid
// The date `days` days after `d` (before it when negative; a fraction of a day dropped); nullopt
// when that day lies outside the dates the run-time holds (years 1 to 9999) or `days` is NaN. The
// empty date is no day: it stays empty.
std::optional<Date> add_days(Date d, double days);
void split_date(Date d, int& year, int& month, int& day);
Date today();
// The time of day as "hh:mm:ss".
std::string time_text();

void set_date_format(std::string_view format);  // letters y, m, d and separators
const std::string& date_format();
void set_century(bool on);
bool century();

// Date to text in the format in force; the empty date gives blanks of the format's width.
std::string dtoc(Date d);
// Text to date in the format in force; an invalid text gives the empty date.
Date ctod(std::string_view s);
// "yyyymmdd" as stored in tables, and back ("        " for the empty date).
std::string dtos(Date d);
Date stod(std::string_view s);

}  // namespace rt
