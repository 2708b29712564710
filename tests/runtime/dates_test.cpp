/*
 * Checks the run-time's date routines: the text forms that follow the date format and century
 * setting (dtoc, ctod), the stored eight-digit form (dtos, stod), splitting a date into its parts,
 * date arithmetic through the evaluator, and the time-of-day text. A Date carries a julian day
 * number, so adding to it steps whole days, and a default-made Date is the empty date. The format
 * and century setters change state that later conversions read, so they are called before the
 * conversions they govern.
 */
#include "platform/runtime/dates.h"

#include <limits>

#include "platform/runtime/error.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/variables.h"
#include "runtime_fixture.h"

namespace {

using DatesTest = rt_test::RuntimeTest;

TEST_F(DatesTest, DefaultFormatIsMonthDayTwoDigitYear) {
  EXPECT_EQ(rt::date_format(), "mm/dd/yy");
  EXPECT_FALSE(rt::century());
  const rt::Date d = rt::make_date(2024, 3, 5);
  EXPECT_EQ(rt::dtoc(d), "03/05/24");
  EXPECT_EQ(rt::ctod("03/05/24"), d);
  EXPECT_EQ(rt::ctod("03/05/2024"), d);  // a full year where the format shows two digits
  EXPECT_EQ(rt::ctod("3/5/24"), d);
  // With no separators the six digits split by the format's widths of 2, 2 and 2, giving 03, 05
  // and 24.
  EXPECT_EQ(rt::ctod("030524"), d);
  // Two-digit years pivot here: 49 reads as 2049 and 50 as 1950.
  EXPECT_EQ(rt::ctod("03/05/49"), rt::make_date(2049, 3, 5));
  EXPECT_EQ(rt::ctod("03/05/50"), rt::make_date(1950, 3, 5));
  rt::set_century(true);
  EXPECT_EQ(rt::dtoc(d), "03/05/2024");
  EXPECT_EQ(rt::ctod("03/05/2024"), d);
}

TEST_F(DatesTest, YearMonthDayWithFourDigitYearsAsTheApplicationSetsThem) {
  rt::set_century(true);
  rt::set_date_format("yyyy/mm/dd");
  const rt::Date d = rt::make_date(2026, 12, 16);
  EXPECT_EQ(rt::dtoc(d), "2026/12/16");
  EXPECT_EQ(rt::ctod("2026/12/16"), d);
  // The empty date writes as blanks in the format's shape, with its separators kept.
  EXPECT_EQ(rt::dtoc(rt::Date{}), "    /  /  ");
  EXPECT_EQ(rt::ctod("2024/02/29"), rt::make_date(2024, 2, 29));
  EXPECT_EQ(rt::ctod("20261216"), d);  // no separators: the parts by their widths
  // A hyphen is read as a separator too, though the format uses slashes.
  EXPECT_EQ(rt::ctod("2026-12-16"), d);
  EXPECT_EQ(rt::dtoc(rt::ctod("1999/12/31")), "1999/12/31");
}

TEST_F(DatesTest, InvalidTextsGiveTheEmptyDate) {
  rt::set_century(true);
  rt::set_date_format("yyyy/mm/dd");
  // Each text breaks a different rule: no digits, 2023 is not a leap year, month 13 and month 0,
  // April has only 30 days, year 0 is outside the held years, and a part is missing.
  for (const char* text : {"", "    /  /  ", "abc", "2023/02/29", "2024/13/01", "2024/00/10",
                           "2024/04/31", "0000/01/01", "2024/", "/01/02"})
    EXPECT_TRUE(rt::ctod(text).empty()) << '"' << text << '"';
}

TEST_F(DatesTest, DaysFollowTheCalendar) {
  const rt::Date feb28 = rt::make_date(2024, 2, 28);
  int y, m, d;
  // Adding 1 to the julian number gives the next day; 2024 is a leap year, so February 28 is
  // followed by the 29th and then by March 1.
  rt::split_date(rt::Date{feb28.julian + 1}, y, m, d);
  EXPECT_EQ(m * 100 + d, 229);
  rt::split_date(rt::Date{feb28.julian + 2}, y, m, d);
  EXPECT_EQ(m * 100 + d, 301);
  rt::split_date(rt::Date{rt::make_date(2023, 12, 31).julian + 1}, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20240101);
  // 2100 is divisible by 100 but not by 400, so it has no February 29; 2000 is divisible by 400
  // and has one.
  EXPECT_TRUE(rt::make_date(2100, 2, 29).empty());
  EXPECT_FALSE(rt::make_date(2000, 2, 29).empty());
}

// Date arithmetic stays inside the dates the run-time holds (years 1 to 9999): a day outside them
// is an error, never a wrapped day. The empty date is no day and stays empty. Before the check
// these wrapped a 32-bit day number (UBSan aborted; Release wrote "-2807161/1717986943/11").
TEST_F(DatesTest, ArithmeticOutsideTheYearsOneTo9999IsAnError) {
  rt::set_century(true);
  // The huge, infinite and NaN numbers reach the expressions through public variables.
  rt::public_var("BIG") = 1e300;
  rt::public_var("INF") = std::numeric_limits<double>::infinity();
  rt::public_var("NAN") = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* text;
    const char* result;  // as describe() writes it
  };
  // Worked numbers: 9999 is not a leap year, so 365 days after 12/31/9998 is 12/31/9999; 3652058
  // is the last offset from 01/01/0001; 2024 through 2099 is 76 years with 19 leap years, 27759
  // days, so the last day minus the first is 27758. A fraction goes toward zero both ways, so -1.9
  // moves back one day, not two.
  const Case cases[] = {
      {"DTOS(CTOD('01/01/2024') + 1)", "C:20240102"},
      {"DTOS(1 + CTOD('01/01/2024'))", "C:20240102"},
      {"DTOS(CTOD('01/01/2024') - 1)", "C:20231231"},
      {"DTOS(CTOD('01/01/2024') + 1.9)", "C:20240102"},  // the fraction of a day dropped
      {"DTOS(CTOD('01/01/2024') - 1.9)", "C:20231231"},
      {"DTOS(CTOD('12/31/9998') + 365)", "C:99991231"},
      {"DTOS(CTOD('01/02/0001') - 1)", "C:00010101"},
      {"DTOS(CTOD('01/01/0001') + 3652058)", "C:99991231"},
      {"CTOD('12/31/2099') - CTOD('01/01/2024')", "N:27758"},
      {"CTOD('01/01/2024') - CTOD('12/31/2099')", "N:-27758"},
      {"DTOS(CTOD('') + 5)", "C:        "},
      {"DTOS(CTOD('') - BIG)", "C:        "},
  };
  for (const Case& c : cases) EXPECT_EQ(rt_test::describe(rt::eval(c.text)), c.result) << c.text;

  // Each of these must throw: one day past either end, the largest 32-bit int, a huge finite, an
  // infinite or a NaN count. The empty date minus BIG stays empty above, yet the empty date plus
  // NaN is refused here.
  for (const char* text :
       {"CTOD('01/01/2024') + 2147483647", "(CTOD('01/01/2024') - 2147483647) - CTOD('12/31/2099')",
        "DTOS(CTOD('01/01/2024') + 540000000)", "CTOD('12/31/9999') + 1", "CTOD('01/01/0001') - 1",
        "CTOD('01/01/0001') + 3652059", "CTOD('01/01/2024') + BIG", "BIG + CTOD('01/01/2024')",
        "CTOD('01/01/2024') - BIG", "CTOD('01/01/2024') + INF", "CTOD('01/01/2024') - NAN",
        "CTOD('') + NAN"}) {
    try {
      rt::eval(text);
      // Reaching this line means the expression returned instead of throwing.
      ADD_FAILURE() << text << " gave a date";
    } catch (const rt::ErrorThrown& e) {
      EXPECT_EQ(e.error.gen_code, rt::kErrArg) << text;
      EXPECT_EQ(e.error.description.text(), "Date out of range") << text;
    }
  }
}

TEST_F(DatesTest, StoredFormRoundTrips) {
  const rt::Date d = rt::make_date(2026, 1, 9);
  EXPECT_EQ(rt::dtos(d), "20260109");
  EXPECT_EQ(rt::stod("20260109"), d);
  EXPECT_EQ(rt::dtos(rt::Date{}), "        ");
  EXPECT_TRUE(rt::stod("        ").empty());
  // stod gives the empty date for letters or a short text, just as for blanks.
  EXPECT_TRUE(rt::stod("2026ab09").empty());
  EXPECT_TRUE(rt::stod("2026").empty());
}

TEST_F(DatesTest, TimeOfDayIsHoursMinutesSeconds) {
  // Only the shape and the hour's range are checked, since the clock's value changes from run to
  // run.
  const std::string t = rt::time_text();
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[2], ':');
  EXPECT_EQ(t[5], ':');
  EXPECT_LT(std::stoi(t.substr(0, 2)), 24);
}

}  // namespace
