#include "platform/runtime/eval.h"

#include <string>

#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"
#include "runtime_fixture.h"

namespace {

using rt_test::describe;
using rt_test::error_code_of;

class EvalTest : public rt_test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt::define_routine("ADD", [](std::span<const rt::Value> a) -> rt::Value {
      return rt::arg(a, 0).number() + rt::arg(a, 1).number();
    });
    rt::define_routine("ARGTYPES", [](std::span<const rt::Value> a) -> rt::Value {
      std::string codes;
      for (const rt::Value& v : a) codes += v.type_code();
      return codes;
    });
    rt::public_var("N") = 4;
    rt::public_var("NAME") = "Salim";
  }
};

struct Case {
  const char* text;
  const char* result;  // as describe() writes it
};

TEST_F(EvalTest, TextsAndResults) {
  const Case cases[] = {
      // literals and names
      {"42", "N:42"},
      {"1.25", "N:1.25"},
      {"\"it's\"", "C:it's"},
      {".T.", "L:T"},
      {".f.", "L:F"},
      {"NIL", "U"},
      {"n", "N:4"},
      {"{1, 'a', {}}", "A:3"},
      // calls of registered routines, names without regard to case
      {"ADD(1, 2)", "N:3"},
      {"add(n, -1)", "N:3"},
      {"ARGTYPES(1, , 'x', .T.)", "C:NUCL"},
      {"ARGTYPES()", "C:"},
      {"UPPER(SUBSTR(name, 2, 3))", "C:ALI"},
      // arithmetic and precedence
      {"1 + 2 * 3", "N:7"},
      {"(1 + 2) * 3", "N:9"},
      {"2 * -3", "N:-6"},
      {"10 / 4", "N:2.5"},
      {"7 % 3", "N:1"},
      {"10 - 2 - 3", "N:5"},
      {"'ab' + 'cd'", "C:abcd"},
      {"'ab  ' - 'cd'", "C:abcd  "},
      // comparisons: = is begins-with while exact is off, == is exact
      {"'Salim' = 'Sal'", "L:T"},
      {"'Sal' = 'Salim'", "L:F"},
      {"'Salim' = ''", "L:T"},
      {"'Salim' == 'Sal'", "L:F"},
      {"'Sal' == 'Sal'", "L:T"},
      {"'Sal ' == 'Sal'", "L:F"},
      {"'Salim' != 'Sal'", "L:F"},
      {"'Salim' <> 'X'", "L:T"},
      {"1 # 2", "L:T"},
      {"2 >= 2 .AND. 1 < 2 .AND. 3 > 2 .AND. 2 <= 3", "L:T"},
      {"'b' > 'a'", "L:T"},
      {"'li' $ name", "L:T"},
      {"'LI' $ name", "L:F"},
      {"'' $ name", "L:F"},
      // logical operators and their precedence
      {".T. .AND. .F.", "L:F"},
      {".T. .OR. .F.", "L:T"},
      {".NOT. .F.", "L:T"},
      {"!.T.", "L:F"},
      {".T. .OR. .T. .AND. .F.", "L:T"},
      {".F. .AND. .T. .OR. .T.", "L:T"},
      {".NOT. 1 = 2", "L:T"},
      {".NOT. .T. .OR. .T.", "L:T"},
      {"1 + 1 = 2 .AND. 'a' $ 'cab'", "L:T"},
      // .AND. and .OR. stop at the left side when it decides
      {".F. .AND. NOSUCH()", "L:F"},
      {".T. .OR. NOSUCH()", "L:T"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(rt::eval(c.text)), c.result) << c.text;
}

TEST_F(EvalTest, ExactComparisonOnIgnoresTrailingBlanksOnly) {
  rt::settings().exact = true;
  EXPECT_EQ(describe(rt::eval("'Salim' = 'Sal'")), "L:F");
  EXPECT_EQ(describe(rt::eval("'Sal  ' = 'Sal'")), "L:T");
  EXPECT_EQ(describe(rt::eval("'Sal  ' == 'Sal'")), "L:F");
}

TEST_F(EvalTest, RefusedTextsRaiseAClearError) {
  struct Refused {
    std::string text;
    int gen_code;
  };
  const Refused cases[] = {
      {"NOSUCH()", rt::kErrNoFunc},  // only registered routines can be called
      {"SYSTEM('rm -rf /')", rt::kErrNoFunc},
      {"UNKNOWN_NAME", rt::kErrNoVar},
      {"1 2", rt::kErrSyntax},  // trailing garbage
      {"ADD(1, 2) x", rt::kErrSyntax},
      {"ADD(1, 2));", rt::kErrSyntax},
      {"(1 + 2", rt::kErrSyntax},  // unbalanced parentheses
      {"1 + 2)", rt::kErrSyntax},
      {"ADD(1, (2)", rt::kErrSyntax},
      {"1 +", rt::kErrSyntax},
      {"", rt::kErrSyntax},
      {"'open text", rt::kErrSyntax},
      {"'it''s'", rt::kErrSyntax},  // two texts side by side
      {".X.", rt::kErrSyntax},
      {"a ; b", rt::kErrSyntax},
      {"1 + 'a'", rt::kErrArg},
      {".NOT. 1", rt::kErrArg},
      {"1 .AND. .T.", rt::kErrArg},
      {"1 = 'a'", rt::kErrArg},
      {"afrad->f_name", rt::kErrNoAlias},  // no table engine plugged in
      // a number literal too large for a number (it became infinity)
      {"1" + std::string(400, '0'), rt::kErrSyntax},
      {"1" + std::string(309, '0') + ".5 > 0", rt::kErrSyntax},
  };
  for (const Refused& c : cases)
    EXPECT_EQ(error_code_of([&] { rt::eval(c.text); }), c.gen_code) << c.text;
  // The largest literal that is still a number.
  EXPECT_EQ(rt::eval("1" + std::string(308, '0')).number(), 1e308);
}

// Nesting beyond the evaluator's limit is refused with a syntax error before anything is
// evaluated; below it (and for flat chains of any length) the text evaluates. Depths of a
// thousand and more overflowed the stack before there was a limit.
TEST_F(EvalTest, DeepNestingIsRefusedAndFlatChainsOfAnyLengthEvaluate) {
  auto repeat = [](std::string_view piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  struct Deep {
    const char* open;
    const char* inner;
    const char* close;
    const char* result_at_60;  // as describe() writes it
  };
  const Deep cases[] = {
      {"(", "1", ")", "N:1"},        {".NOT. ", ".T.", "", "L:T"}, {"!", ".F.", "", "L:F"},
      {"-", "1", "", "N:1"},         {"+", "1", "", "N:1"},        {"{", "1", "}", "A:1"},
      {"ADD(1, ", "0", ")", "N:60"}, {"(- ", "1", ")", "N:1"},     {"{2, ", "1", "}", "A:2"},
  };
  auto nested = [&](const Deep& c, int n) {
    return repeat(c.open, n) + c.inner + repeat(c.close, n);
  };
  for (const Deep& c : cases) {
    EXPECT_EQ(describe(rt::eval(nested(c, 60))), c.result_at_60) << c.open;
    for (int depth : {1000, 10000, 100000}) {
      try {
        rt::eval(nested(c, depth));
        ADD_FAILURE() << c.open << " nested " << depth << " deep evaluated";
      } catch (const rt::ErrorThrown& e) {
        EXPECT_EQ(e.error.gen_code, rt::kErrSyntax) << c.open;
        EXPECT_NE(e.error.operation.find("nested more than"), std::string::npos) << c.open;
      }
    }
  }
  // Flat chains: one level, whatever their length.
  constexpr int kTerms = 100000;
  EXPECT_EQ(describe(rt::eval("1" + repeat("+1", kTerms - 1))), "N:100000");
  EXPECT_EQ(describe(rt::eval("0" + repeat("-1", kTerms - 1) + "*2")), "N:-100000");
  EXPECT_EQ(describe(rt::eval(".T." + repeat(" .AND. .T.", 2000))), "L:T");
  EXPECT_EQ(describe(rt::eval(".F." + repeat(" .OR. .F.", 2000) + " .OR. N = 4")), "L:T");
  EXPECT_EQ(describe(rt::eval(".T." + repeat(" .AND. .T.", 2000) + " .AND. .F.")), "L:F");
  EXPECT_EQ(describe(rt::eval("(" + repeat("(2-1)*", kTerms) + "7)")), "N:7");
  // A chain stops at the first operand that decides it, and checks the ones it reaches.
  EXPECT_EQ(describe(rt::eval(".T. .AND. .F. .AND. NOSUCH()")), "L:F");
  EXPECT_EQ(error_code_of([] { rt::eval(".T. .AND. .T. .AND. 1"); }), rt::kErrArg);
  EXPECT_EQ(error_code_of([] { rt::eval("1 + 2 + 'a'"); }), rt::kErrArg);
}

TEST_F(EvalTest, SyntaxErrorNamesTheText) {
  try {
    rt::eval("ADD(1");
    FAIL() << "no error";
  } catch (const rt::ErrorThrown& e) {
    EXPECT_EQ(e.error.description.text(), "Syntax error");
    EXPECT_NE(e.error.operation.find("ADD(1"), std::string::npos);
  }
}

TEST_F(EvalTest, CompiledBlockSeesTheCurrentValueOfItsNames) {
  rt::Value block = rt::compile_block("n * 2");
  EXPECT_EQ(describe(rt::eval_block(block)), "N:8");
  rt::public_var("N") = 10;
  EXPECT_EQ(describe(rt::eval_block(block)), "N:20");
  EXPECT_EQ(block.block()->text, "n * 2");
}

// The parse cache keeps what is used: a text evaluated all the time is parsed once while 20,000
// others pass through, and the ones used least recently leave it.
TEST_F(EvalTest, ATextUsedConstantlyStaysParsedWhileOthersPassThrough) {
  const std::string constant = "N * 3 + 1";
  EXPECT_EQ(describe(rt::eval(constant)), "N:13");
  const size_t before = rt::parse_count();
  constexpr int kOthers = 20000;
  for (int i = 0; i < kOthers; ++i) {
    rt::eval(constant);
    rt::eval("N + " + std::to_string(i) + ".5");
  }
  EXPECT_EQ(rt::parse_count() - before, size_t{kOthers});
  EXPECT_EQ(describe(rt::eval(constant)), "N:13");
  EXPECT_EQ(rt::parse_count() - before, size_t{kOthers});
  rt::eval("N + 0.5");  // the first of the others has left the cache
  EXPECT_EQ(rt::parse_count() - before, size_t{kOthers} + 1);
}

TEST_F(EvalTest, ConstantTrueTextsNameNothing) {
  const std::pair<const char*, bool> cases[] = {
      {"1=1", true}, {".T.", true},    {"2 > 1 .AND. 'a' $ 'abc'", true}, {"1=2", false},
      {"1", false},  {"N = 4", false}, {"ADD(1, 1) = 2", false},          {"x->f = 1", false}};
  for (const auto& [text, constant] : cases) EXPECT_EQ(rt::constant_true(text), constant) << text;
}

}  // namespace
