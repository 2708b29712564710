// The step map: the registered data, the lookup QZ_ESMAP for the program's call levels, and the
// lookup's answers for partly mapped bindings.
#include "errors/step_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "errors/init_main.h"
#include "errors/register.h"
#include "errors/step_map_data.h"
#include "framework/core/reset_for_tests.h"
#include "framework/core/state.h"
#include "platform/runtime/reset_for_tests.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"

namespace errsys {
namespace {

// The address the framework binds to the main circuit procedure. The only resistance entry, every
// registered step and the expected call-stack lines all use it.
constexpr const char* kMain = "Circuits\\Main\\Main\\Main";

TEST(StepMapDataTest, HeadingsAndContiguousLineSteps) {
  const auto rows = step_rows();
  ASSERT_EQ(rows.size(), 1016u);
  size_t headings = 0;
  int last = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const StepRow& r = rows[i];
    if (r.first == 0 && r.last == 0) {
      ++headings;
      continue;
    }
    EXPECT_EQ(r.first, last + 1) << "row " << i + 1;
    EXPECT_GE(r.last, r.first) << "row " << i + 1;
    last = r.last;
    // i + 1 is the row number counted from one, so this check applies to the 77th row.
    if (i + 1 == 77) {
      EXPECT_EQ(last, 88);  // the main circuit procedure ends at row 77
    }
  }
  EXPECT_EQ(headings, 255u);
  EXPECT_EQ(last, 1378);
}

// Each text is converted to the code page with '\x01' standing in for any character the code page
// lacks, so a '\x01' in the result marks a text that cannot be stored. Converting back must also
// give the original UTF-8 bytes.
TEST(StepMapDataTest, EveryTextFitsTheProgramsCodePage) {
  for (const StepRow& r : step_rows()) {
    const std::string_view utf8(reinterpret_cast<const char*>(r.text.data()), r.text.size());
    const std::string cp1256 = rt::from_utf8(utf8, '\x01');
    EXPECT_EQ(cp1256.find('\x01'), std::string::npos) << rt::to_utf8(cp1256);
    EXPECT_EQ(rt::to_utf8(cp1256), utf8);
  }
}

class StepMapTest : public ::testing::Test {
 protected:
  // The layers are reset first, so that routines, the two bindings and the step map are all
  // registered on fresh state. The bindings give QZ_ESMAP a routine name to address link for
  // WIN32EVENTS and for the main procedure.
  void SetUp() override {
    reset_layers();
    register_routines();
    qz::framework_state().QZ_RESISTANCES.add({1, "WIN32EVENTS()", "WIN32EVENTS"});
    qz::framework_state().QZ_RESISTANCES.add({1, "R8555908324_1()", kMain});
    register_step_map();
  }
  void TearDown() override { reset_layers(); }
  // Resets the run-time layer before the framework layer. It runs in both SetUp and TearDown, so
  // no test sees registrations left by another.
  static void reset_layers() {
    rt::reset_for_tests();
    qz::reset_for_tests();
  }

  // Reaches QZ_ESMAP through the run-time by its name, not through the C++ function, and returns
  // the text it gives back.
  static std::string esmap(const char* name, int line) {
    return rt::call("QZ_ESMAP", {rt::Value(name), rt::Value(line)}).text();
  }

 private:
  rt::RoutineScope routines_;
};

TEST_F(StepMapTest, RegistersOneResistanceOneGoalAndEveryStep) {
  const qz::State& st = qz::framework_state();
  ASSERT_EQ(st.QZ_ESRES.size(), 1u);
  EXPECT_EQ(st.QZ_ESRES[0].address, kMain);
  EXPECT_EQ(st.QZ_ESRES[0].base_line, 53);
  ASSERT_EQ(st.QZ_ESGOAL.size(), 1u);
  EXPECT_EQ(st.QZ_ESGOAL[0].goal, "Main");
  ASSERT_EQ(st.QZ_ESSTEP.size(), 1016u);
  EXPECT_EQ(st.QZ_ESSTEP[6].step, rt::ar(u8"Add item 'المخازن' To Array brancharr"));
  EXPECT_EQ(st.QZ_ESSTEP[20].step, rt::ar(u8"Add item ' فرد اول مراقبة طابق 1' To Array selaharr"));
  EXPECT_EQ(st.QZ_ESSTEP[1015].step, "End of Method (Return 0)");
  for (const qz::StepMapStep& s : st.QZ_ESSTEP) EXPECT_EQ(s.address, kMain);
}

// FNV-1a over 64 bits: each byte's step is a one-to-one map of the running value, so any change of
// one byte anywhere gives another digest.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = 0xcbf29ce484222325ull) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// The whole registered table against digests computed once from the program's list of 1,016
// steps: the texts in order as registered (Windows-1256, each ended by a NUL), the rows that are
// headings, and every row's line range.
TEST_F(StepMapTest, TheWholeStepTableIsPinned) {
  const auto& steps = qz::framework_state().QZ_ESSTEP;
  ASSERT_EQ(steps.size(), 1016u);
  // The running digest starts from the digest of nothing. Each text is chained with a NUL after
  // it, so shifting a byte from one text into the next still changes the result.
  std::uint64_t texts = fnv1a("");
  std::string headings, ranges;
  for (size_t i = 0; i < steps.size(); ++i) {
    texts = fnv1a(steps[i].step, texts);
    texts = fnv1a(std::string_view("\0", 1), texts);
    if (steps[i].first == 0 && steps[i].last == 0) {
      // Heading rows are listed by one-based row number, joined by commas; for example, headings
      // at rows 1 and 3 would give "1,3".
      headings += (headings.empty() ? "" : ",") + std::to_string(i + 1);
    }
    ranges += std::to_string(steps[i].first) + "," + std::to_string(steps[i].last) + ";";
  }
  EXPECT_EQ(texts, 0x2f6ce78a1cfb4781ull);
  EXPECT_EQ(fnv1a(headings), 0x57398a565138bce5ull) << headings;
  EXPECT_EQ(fnv1a(ranges), 0x2ed67ac62870d375ull);
}

// One QZ_ESMAP case: the test name, the routine name as passed, the source line, and the exact
// text expected back.
struct LevelCase {
  const char* name;
  const char* routine;
  int line;
  const char* expected;
};

class LevelTest : public StepMapTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTest, CallStackLine) {
  EXPECT_EQ(esmap(GetParam().routine, GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramLevels, LevelTest,
    ::testing::Values(
        LevelCase{"MainWindowOpen", "R8555908324_1", 140,
                  "Called From:  Goal: Main Step: Activate window Resistance: "
                  "Circuits\\Main\\Main\\Main Line: 87 ( R8555908324_1() , 140 ) \r\n"},
        LevelCase{"MissingTableAtStartUp", "R8555908324_1", 54,
                  "Called From:  Goal: Main Step: Call Procedure OpenDB Resistance: "
                  "Circuits\\Main\\Main\\Main Line: 1 ( R8555908324_1() , 54 ) \r\n"},
        LevelCase{"DateCodeSpansLines2To6", "R8555908324_1", 59,
                  "Called From:  Goal: Main Step: Date Code Resistance: "
                  "Circuits\\Main\\Main\\Main Line: 6 ( R8555908324_1() , 59 ) \r\n"},
        LevelCase{"NameWithoutRegardToCase", "r8555908324_1", 141,
                  "Called From:  Goal: Main Step: Activate window Resistance: "
                  "Circuits\\Main\\Main\\Main Line: 88 ( r8555908324_1() , 141 ) \r\n"},
        LevelCase{"LineZeroFallsOnTheFirstHeading", "R8555908324_1", 53,
                  "Called From:  Goal: Main Step: Open Database Resistance: "
                  "Circuits\\Main\\Main\\Main Line: 0 ( R8555908324_1() , 53 ) \r\n"},
        LevelCase{"LinePastEveryStepHasNoStep", "R8555908324_1", 2000,
                  "Called From:  Goal: Main Resistance: Circuits\\Main\\Main\\Main Line: 1947 ( "
                  "R8555908324_1() , 2000 ) \r\n"},
        LevelCase{"Method", "AFRAD:WINDOW", 12, ""}, LevelCase{"CodeBlock", "(b)ERRORSYS", 3, ""},
        LevelCase{"KitRoutine", "_ACTIVATEWINDOW", 40, ""}, LevelCase{"Main", "MAIN", 9, ""},
        LevelCase{"BoundButUnmapped", "WIN32EVENTS", 1, ""},
        LevelCase{"OtherRoutine", "OPENDB", 4, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// After reset_state, the first binding is " foo() ". It matches FOO once trimmed and compared
// regardless of case, but its address has no resistance entry. Because only the first match
// counts, the second binding to the main address is never reached.
TEST_F(StepMapTest, OnlyTheFirstMatchingBindingCounts) {
  qz::reset_state();
  qz::framework_state().QZ_RESISTANCES.add({1, " foo() ", "Unmapped"});
  qz::framework_state().QZ_RESISTANCES.add({2, "FOO()", kMain});
  register_step_map();
  EXPECT_EQ(esmap("FOO", 140), "");
}

// QZ_ESAGOAL returns 2, the goal count after Main's goal. The goal's address is matched to the
// binding trimmed and regardless of case. With no resistance entry, the line holds the goal alone,
// with no Resistance, no Line and no CR LF ending.
TEST_F(StepMapTest, GoalWithoutResistanceEntryGivesTheGoalAlone) {
  qz::framework_state().QZ_RESISTANCES.add({1, "GOALONLY()", "Circuits\\G\\G\\G"});
  EXPECT_EQ(rt::call("QZ_ESAGOAL", {rt::Value("circuits\\g\\g\\g "), rt::Value("Gee")}).number(),
            2);
  EXPECT_EQ(esmap("GOALONLY", 10), "Called From:  Goal: Gee");
}

TEST_F(StepMapTest, ResistanceWithoutGoalGivesNoGoalAndNoStep) {
  qz::framework_state().QZ_RESISTANCES.add({1, "NOGOAL()", "R\\NoGoal"});
  EXPECT_EQ(rt::call("QZ_ESARES", {rt::Value("R\\NoGoal"), rt::Value(100)}).number(), 2);
  rt::call("QZ_ESASTEP",
           {rt::Value("R\\NoGoal"), rt::Value("never shown"), rt::Value(1), rt::Value(9)});
  EXPECT_EQ(esmap("NOGOAL", 105),
            "Called From:  Resistance: R\\NoGoal Line: 5 ( NOGOAL() , 105 ) \r\n");
}

TEST_F(StepMapTest, RepeatedEntriesAreAppendedAgain) {
  EXPECT_EQ(rt::call("QZ_ESARES", {rt::Value(kMain), rt::Value(0)}).number(), 2);
  EXPECT_EQ(
      rt::call("QZ_ESASTEP", {rt::Value(kMain), rt::Value("again"), rt::Value(87), rt::Value(87)})
          .number(),
      1017);
  // The first entries still win.
  EXPECT_NE(esmap("R8555908324_1", 140).find("Step: Activate window Resistance:"),
            std::string::npos);
}

// The step added beforehand shows that INIT_MAIN$ clears the tables rather than adding to them.
// Afterwards the bindings are empty, each map table holds exactly one registration, and step one
// is the map's own first text.
TEST_F(StepMapTest, InitMainStartsTheFrameworkAfreshAndRegistersTheMapOnce) {
  QZ_ESASTEP("Earlier", "left over", 1, 1);
  rt::call("INIT_MAIN$");
  const qz::State& st = qz::framework_state();
  EXPECT_TRUE(st.QZ_RESISTANCES.empty());
  EXPECT_EQ(st.QZ_ESRES.size(), 1u);
  EXPECT_EQ(st.QZ_ESGOAL.size(), 1u);
  ASSERT_EQ(st.QZ_ESSTEP.size(), 1016u);
  EXPECT_EQ(st.QZ_ESSTEP[0].step, "Open Database");
}

// This test runs without the fixture, so after reset_state every table is empty. Even the main
// routine at a mapped line then gets an empty text.
TEST(StepMapEmptyTablesTest, GiveEmptyLines) {
  qz::reset_state();
  EXPECT_EQ(QZ_ESMAP("R8555908324_1", 140), "");
}

}  // namespace
}  // namespace errsys
