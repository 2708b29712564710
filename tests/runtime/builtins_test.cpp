/*
 * Checks the run-time's built-in functions by evaluating expression texts with rt::eval and
 * comparing each result, rendered by describe as a type letter, a colon and the value, with the
 * expected text. Ordinary calls come first, then wrong argument types, then huge, infinite and NaN
 * numbers, which must clamp to the text or raise the argument error.
 */
#include "platform/runtime/builtins.h"

#include <limits>
#include <string>

#include "platform/runtime/dates.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/routines.h"
#include "runtime_fixture.h"

namespace {

using rt_test::describe;
using rt_test::error_code_of;
using BuiltinsTest = rt_test::RuntimeTest;

TEST_F(BuiltinsTest, CallTextsAndResults) {
  // Century on and the yyyy/mm/dd format fix how DTOC and CTOD write and read dates, so D, 16
  // December 2026, shows as 2026/12/16.
  rt::set_century(true);
  rt::set_date_format("yyyy/mm/dd");
  rt::public_var("D") = rt::make_date(2026, 12, 16);
  struct Case {
    const char* text;
    const char* result;
  };
  // STR pads to ten characters by default, so STR(7) is nine spaces and 7; SUBSTR takes a start of
  // 0 as 1 and a negative start as counted from the end, so SUBSTR('hotel', -2) is 'el'; an
  // impossible date such as 2024/02/30 reads as the empty date.
  const Case cases[] = {
      {"TRIM('  a  ')", "C:  a"},
      {"RTRIM('a  ')", "C:a"},
      {"LTRIM('  a ')", "C:a "},
      {"ALLTRIM('  a b  ')", "C:a b"},
      {"Upper('abc1')", "C:ABC1"},
      {"STR(7)", "C:         7"},
      {"STR(7, 3)", "C:  7"},
      {"STR(2.5, 6, 2)", "C:  2.50"},
      {"VAL('  41')", "N:41"},
      {"VAL(STR(41)) + 1", "N:42"},
      {"LEN('abc')", "N:3"},
      {"LEN('')", "N:0"},
      {"LEN({1, 2})", "N:2"},
      {"SUBSTR('hotel', 2, 3)", "C:ote"},
      {"SUBSTR('hotel', 2)", "C:otel"},
      {"SUBSTR('hotel', 0, 2)", "C:ho"},
      {"SUBSTR('hotel', -2)", "C:el"},
      {"SUBSTR('hotel', 9)", "C:"},
      {"SUBSTR('hotel', 4, 10)", "C:el"},
      {"SUBSTR('hotel', 2, 0)", "C:"},
      {"AT('te', 'hotel')", "N:3"},
      {"AT('', 'hotel')", "N:0"},
      {"AT('x', 'hotel')", "N:0"},
      {"STRTRAN('a b c', ' ', '*')", "C:a*b*c"},
      {"STRTRAN('a b', ' ')", "C:ab"},
      {"SPACE(3)", "C:   "},
      {"EMPTY('')", "L:T"},
      {"EMPTY('  ')", "L:T"},
      {"EMPTY(' x')", "L:F"},
      {"EMPTY(0)", "L:T"},
      {"EMPTY(1)", "L:F"},
      {"EMPTY(.F.)", "L:T"},
      {"EMPTY(NIL)", "L:T"},
      {"EMPTY({})", "L:T"},
      {"EMPTY({0})", "L:F"},
      {"EMPTY(CTOD(''))", "L:T"},
      {"EMPTY(D)", "L:F"},
      {"DTOC(D)", "C:2026/12/16"},
      {"DTOC(CTOD('2024/02/29'))", "C:2024/02/29"},
      {"DTOS(D)", "C:20261216"},
      {"CTOD('2024/02/30') == CTOD('')", "L:T"},
      {"VALTYPE(1)", "C:N"},
      {"VALTYPE('a')", "C:C"},
      {"VALTYPE(.T.)", "C:L"},
      {"VALTYPE(NIL)", "C:U"},
      {"VALTYPE(D)", "C:D"},
      {"VALTYPE({})", "C:A"},
      {"VALTYPE(DATE())", "C:D"},
      {"LEN(TIME())", "N:8"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(rt::eval(c.text)), c.result) << c.text;
  // DATE() changes from day to day, so it is compared with rt::today() instead of a fixed text.
  EXPECT_EQ(rt::eval("DATE()").date(), rt::today());
}

TEST_F(BuiltinsTest, WrongArgumentTypesRaiseTheArgumentError) {
  // Each text passes a value of the wrong type; error_code_of runs the evaluation and must see
  // rt::kErrArg.
  for (const char* text : {"TRIM(1)", "UPPER(NIL)", "LEN(5)", "SUBSTR(5, 1)", "SUBSTR('a', 'b')",
                           "AT(1, 'a')", "VAL(1)", "STR('1')", "DTOC('2024/01/01')", "CTOD(1)"})
    EXPECT_EQ(error_code_of([&] { rt::eval(text); }), rt::kErrArg) << text;
}

// Widths, positions and counts from numbers of any size: a length or position beyond the text
// counts as its end, a text longer than the run-time makes and a NaN are argument errors, and
// STR gives every digit or the stars of a number that does not fit. Before one checked
// conversion the casts were undefined; the Release build gave SUBSTR('abc', BIG) "abc" and
// STR(BIG, 400) only 63 digits.
class HostileNumbersTest : public BuiltinsTest {
 protected:
  void SetUp() override {
    // The extreme values are public variables so the cases can name them as BIG, INF and NAN
    // inside expression texts.
    BuiltinsTest::SetUp();
    rt::public_var("BIG") = 1e300;
    rt::public_var("INF") = std::numeric_limits<double>::infinity();
    rt::public_var("NAN") = std::numeric_limits<double>::quiet_NaN();
  }
};

TEST_F(HostileNumbersTest, WidthsAndPositionsBeyondTheTextClampToIt) {
  struct Case {
    const char* text;
    std::string result;
  };
  // The exact decimal digits of the double nearest 1e300, 301 of them; after 99 spaces they fill
  // STR's width of 400.
  const std::string big_digits =
      "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375"
      "0804478640437044438328838781769425232353604305756447921847867069828483872009265758037378302"
      "3379478809005936895323497079994508111903896764088007465274278014249457925878882005684283811"
      "5669472196386865459400540160";
  // A width too small for the digits gives stars, as STR(1.5, 4, 3) needs five characters for
  // 1.500; a negative decimal count acts as zero, so 2.5 rounds to 3 in a width of 5.
  const Case cases[] = {
      {"SUBSTR('abc', 2, BIG)", "C:bc"},
      {"SUBSTR('abc', BIG)", "C:"},
      {"SUBSTR('abc', INF, 1)", "C:"},
      {"SUBSTR('abc', -BIG)", "C:abc"},
      {"SUBSTR('abc', -BIG, 2)", "C:ab"},
      {"SUBSTR('abc', 1, -BIG)", "C:"},
      {"SUBSTR('abc', -INF, INF)", "C:abc"},
      {"SPACE(-BIG)", "C:"},
      {"SPACE(2.9)", "C:  "},
      {"STR(BIG, 400)", "C:" + std::string(99, ' ') + big_digits},
      {"STR(1.5, 100, 80)", "C:" + std::string(18, ' ') + "1.5" + std::string(79, '0')},
      {"STR(BIG)", "C:**********"},
      {"STR(BIG, 300)", "C:" + std::string(300, '*')},
      {"STR(INF)", "C:**********"},
      {"STR(-INF, 3)", "C:***"},
      {"STR(NAN, 5)", "C:*****"},
      {"STR(1, 5, BIG)", "C:*****"},
      {"STR(1.5, 4, 3)", "C:****"},
      {"STR(1.5, 5, 3)", "C:1.500"},
      {"STR(2.5, 5, -BIG)", "C:    3"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(rt::eval(c.text)), c.result) << c.text;
}

TEST_F(HostileNumbersTest, ATextTooLongToMakeOrANaNIsAnArgumentError) {
  // 2147483648 is one more than the largest 32-bit signed integer; SPACE of it must raise the
  // argument error like BIG and INF.
  for (const char* text :
       {"SPACE(BIG)", "SPACE(INF)", "SPACE(NAN)", "SPACE(2147483648)", "SUBSTR('abc', NAN)",
        "SUBSTR('abc', 1, NAN)", "STR(1, BIG)", "STR(1, NAN)", "STR(1, 10, NAN)"})
    EXPECT_EQ(error_code_of([&] { rt::eval(text); }), rt::kErrArg) << text;
}

}  // namespace
