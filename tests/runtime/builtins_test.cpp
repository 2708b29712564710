#include "platform/runtime/builtins.h"

#include "platform/runtime/dates.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/routines.h"
#include "runtime_fixture.h"

namespace {

using rt_test::describe;
using rt_test::error_code_of;
using BuiltinsTest = rt_test::RuntimeTest;

TEST_F(BuiltinsTest, CallTextsAndResults) {
  rt::set_century(true);
  rt::set_date_format("yyyy/mm/dd");
  rt::public_var("D") = rt::make_date(2026, 12, 16);
  struct Case {
    const char* text;
    const char* result;
  };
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
  EXPECT_EQ(rt::eval("DATE()").date(), rt::today());
}

TEST_F(BuiltinsTest, WrongArgumentTypesRaiseTheArgumentError) {
  for (const char* text : {"TRIM(1)", "UPPER(NIL)", "LEN(5)", "SUBSTR(5, 1)", "SUBSTR('a', 'b')",
                           "AT(1, 'a')", "VAL(1)", "STR('1')", "DTOC('2024/01/01')", "CTOD(1)"})
    EXPECT_EQ(error_code_of([&] { rt::eval(text); }), rt::kErrArg) << text;
}

}  // namespace
