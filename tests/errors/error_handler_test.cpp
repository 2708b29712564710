// DEFERROR's answers: the three quiet errors leave the program running without a trace, every
// other error ends it; ERRORSYS's start-up of the kit and the default log path; the kit's own
// fatal errors.
#include "errors/error_handler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "error_road_fixture.h"
#include "errors/html_log.h"
#include "errors/register.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/register.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/files.h"
#include "platform/runtime/routines.h"

namespace errsys::testing {
namespace {

using HandlerTest = ErrorRoadTest;

struct QuietCase {
  const char* name;
  int gen_code;
  int os_code;
  bool sets_neterr;
  double answer_number;  // the answer when it is a number, else the answer is false
  bool answer_is_number;
};

class QuietErrorTest : public ErrorRoadTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietErrorTest, AnswersWithoutLogBoxOrExit) {
  const QuietCase& c = GetParam();
  rt::Error e = make_error(c.gen_code, c.os_code, "quiet");
  e.can_default = true;
  const rt::Value answer = rt::raise(e);
  if (c.answer_is_number) {
    ASSERT_TRUE(answer.is_number());
    EXPECT_EQ(answer.number(), c.answer_number);
  } else {
    ASSERT_TRUE(answer.is_logical());
    EXPECT_FALSE(answer.logical());
  }
  EXPECT_EQ(dbf::neterr(), c.sets_neterr);
  EXPECT_FALSE(rt::file_exists(log_path_));
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(exit_codes_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ThreeQuietErrors, QuietErrorTest,
    ::testing::Values(QuietCase{"ZeroDivisor", rt::kErrZeroDiv, 0, false, 0, true},
                      QuietCase{"SharingViolationOnOpen", rt::kErrOpen, rt::kOsSharing, true, 0,
                                false},
                      QuietCase{"AppendLock", rt::kErrAppendLock, 0, true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandlerTest, DivisionByZeroInAnExpressionYieldsZero) {
  EXPECT_EQ(rt::eval("10 / 0").number(), 0);
  EXPECT_EQ(rt::eval("7 % 0 + 3").number(), 3);
  EXPECT_FALSE(rt::file_exists(log_path_));
  EXPECT_TRUE(exit_codes_.empty());
}

// Near misses of the quiet errors are logged: an open error for a missing file, a sharing
// violation or append lock that cannot default.
struct LoudCase {
  const char* name;
  int gen_code;
  int os_code;
  bool can_default;
};

class NearMissTest : public ErrorRoadTest, public ::testing::WithParamInterface<LoudCase> {};

TEST_P(NearMissTest, IsLoggedAndEndsTheProcess) {
  const LoudCase& c = GetParam();
  rt::Error e = make_error(c.gen_code, c.os_code, "loud");
  e.can_default = c.can_default;
  try {
    rt::raise(e);
    FAIL() << "the error did not end the process";
  } catch (const rt::ProcessExit& exit) {
    EXPECT_EQ(exit.exit_code, 0);
  }
  EXPECT_FALSE(dbf::neterr());
  EXPECT_TRUE(rt::file_exists(log_path_));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].title, "Runtime Error");
}

INSTANTIATE_TEST_SUITE_P(
    Loud, NearMissTest,
    ::testing::Values(LoudCase{"MissingTable", rt::kErrOpen, rt::kOsNotFound, true},
                      LoudCase{"SharingThatCannotDefault", rt::kErrOpen, rt::kOsSharing, false},
                      LoudCase{"AppendLockThatCannotDefault", rt::kErrAppendLock, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandlerTest, MissingTableAtStartUpNamesTheOpenDbStep) {
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  std::filesystem::create_directory("data");
  std::optional<std::string> box_text;
  {
    rt::Frame main("R8555908324_1");
    main.line(54);
    rt::Frame opendb("OPENDB");
    opendb.line(8);
    dbf::select_free();
    try {
      dbf::use("data\\thedetails.dbf");
      ADD_FAILURE() << "the open of a missing table went on";
    } catch (const rt::ProcessExit& exit) {
      EXPECT_EQ(exit.exit_code, 0);
    }
  }
  std::filesystem::current_path(cwd);
  const std::string log = normalized_log();
  EXPECT_NE(log.find("thedetails.dbf (DOS Error 2)</p><BR>\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Error Details:\r\n<BR>\r\n<BR>\r\nCalled From:  Goal: Main Step: Call "
                     "Procedure OpenDB Resistance: Circuits\\Main\\Main\\Main Line: 1 ( "
                     "R8555908324_1() , 54 ) \r\n<BR>\r\n<HR>\r\n</BODY></HTML>"),
            std::string::npos)
      << log;
}

TEST_F(HandlerTest, ErrorSysInstallsTheBlockAndStartsTheKitWithTheDefaultLogPath) {
  rt::set_error_block(nullptr);
  ERRORSYS();
  EXPECT_TRUE(static_cast<bool>(rt::error_block()));
  EXPECT_TRUE(gui::kit_state(gui::kKitStateErrorLogSwitch).is_true());
  // The folder of the executable as it is, not upper-cased.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(gui::kit_state(gui::kKitStateErrorLogPath).text(),
            std::filesystem::path(exe).parent_path().string() + "/ErrorLog.htm");
}

TEST_F(HandlerTest, SetErrorLogFileTakesAnyOtherTextUnchanged) {
  rt::call("_SETERRORLOGFILE", {rt::Value("logs/My Log.htm")});
  EXPECT_EQ(gui::kit_state(gui::kKitStateErrorLogPath).text(), "logs/My Log.htm");
  rt::call("_SETERRORLOGFILE", {rt::Value("")});
  EXPECT_EQ(gui::kit_state(gui::kKitStateErrorLogPath).text(),
            default_log_path(gui::exe_file_name()));
}

struct PathCase {
  const char* exe;
  const char* log;
};

class DefaultPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DefaultPathTest, IsTheExecutablesFolderAndTheLogName) {
  EXPECT_EQ(default_log_path(GetParam().exe), GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DefaultPathTest,
    ::testing::Values(PathCase{"/opt/hotel/bin/hotel", "/opt/hotel/bin/ErrorLog.htm"},
                      PathCase{"/Home/Hotel Tasks/hotel", "/Home/Hotel Tasks/ErrorLog.htm"},
                      PathCase{"/hotel", "/ErrorLog.htm"}, PathCase{"hotel", "ho/ErrorLog.htm"}));

TEST_F(HandlerTest, KitFatalErrorIsLoggedWithItsCallersAndShown) {
  try {
    rt::Frame method("AFRAD:WINDOW");
    method.line(7);
    rt::Frame kit("DOMETHOD");
    kit.line(3);
    gui::kit_error("Window: winx is not defined.");
  } catch (const rt::ProcessExit& exit) {
    EXPECT_EQ(exit.exit_code, 0);
  }
  const std::string version = gui::kit_version();
  EXPECT_EQ(normalized_log(), log_head() +
                                  "Date: D  Time: T<BR>\r\n"
                                  "Error: " +
                                  version +
                                  "<BR>\r\n"
                                  "Window: winx is not defined. Program terminated.<BR>\r\n"
                                  "Called from DOMETHOD(3)\r\n<BR>\r\n"
                                  "Called from AFRAD:WINDOW(7)\r\n<BR>\r\n"
                                  "<HR>\r\n</BODY></HTML>");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].title, "Runtime Error");
  EXPECT_EQ(boxes()[0].text, version +
                                 "\r\nWindow: winx is not defined. Program terminated.\r\n\r\n"
                                 "Called from DOMETHOD(3)\r\n"
                                 "Called from AFRAD:WINDOW(7)\r\n");
  EXPECT_EQ(exit_codes_, std::vector<int>{0});
}

TEST_F(HandlerTest, KitFatalErrorWithFalseAddsNoTerminationNote) {
  try {
    rt::call("MSGKITERROR", {rt::Value("Control: x Of win1 Not defined."), rt::Value(false)});
  } catch (const rt::ProcessExit&) {
  }
  EXPECT_NE(normalized_log().find("Control: x Of win1 Not defined.<BR>\r\n<HR>"), std::string::npos)
      << normalized_log();
}

TEST_F(HandlerTest, ShowErrorWithoutErrorObjectShowsTheTextEvenWithoutDetails) {
  _LSHOWDETAILERROR(false);
  try {
    rt::call("SHOWERROR", {rt::Value("the whole text")});
  } catch (const rt::ProcessExit& exit) {
    EXPECT_EQ(exit.exit_code, 0);
  }
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "the whole text");
}

TEST_F(HandlerTest, ErrorRaisedWhileHandlingAnErrorEndsTheProcessWithoutASecondEntry) {
  // A stop box that itself fails: its error must not recurse into a second entry.
  rt::define_routine("FAILING_BOX", [](std::span<const rt::Value>) -> rt::Value {
    rt::fail(rt::kErrArg, 1099, "Argument error", "FAILING_BOX");
  });
  gui::set_kit_state(gui::kKitStateErrorLogSwitch, true);
  rt::set_file_fault([this](std::string_view op, std::string_view path) {
    if (op == "create" && path == log_path_) rt::call("FAILING_BOX");
    return false;
  });
  try {
    rt::raise(make_error(rt::kErrOpen, rt::kOsNotFound, "Open error", "x.dbf"));
    FAIL() << "the error did not end the process";
  } catch (const rt::ProcessExit& exit) {
    EXPECT_EQ(exit.exit_code, 0);
  }
  rt::set_file_fault(nullptr);
  EXPECT_FALSE(rt::file_exists(log_path_));
}

// A routine that calls itself without end stops in the depth error, which the handler takes as
// any other: at the deepest level it logs the error with one line for every call level and ends
// the process through the stop box, and the levels unwind to the process entry.
TEST_F(HandlerTest, CallsNestedTooDeepAreLoggedWithEveryLevelAndEndTheProcess) {
  rt::define_routine("ENDLESS",
                     [](std::span<const rt::Value>) -> rt::Value { return rt::eval("ENDLESS()"); });
  try {
    rt::eval("ENDLESS()");
    FAIL() << "the error did not end the process";
  } catch (const rt::ProcessExit& exit) {
    EXPECT_EQ(exit.exit_code, 0);
  }
  EXPECT_EQ(rt::stack_depth(), 0u);
  EXPECT_EQ(rt::call_depth(), 0u);
  const std::string headline =
      "Error BASE/1450  Calls nested too deep: ENDLESS: calls nested more than " +
      std::to_string(rt::kMaxCallDepth) + " levels deep";
  // The routine's levels have no step of the map, so each gives an empty line.
  const std::string log = normalized_log();
  EXPECT_NE(log.find(entry(headline, std::vector<std::string>(rt::kMaxCallDepth, ""))),
            std::string::npos)
      << log.substr(0, 1000);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].title, "Runtime Error");
  EXPECT_EQ(boxes()[0].text.substr(0, headline.size()), headline);
}

// Before the kit's start-up there is no log path and no log switch: the error still ends the
// process through the stop box, writing nothing. The layers' resets give the kit as a fresh
// process has it, though other tests of this process have run its start-up.
TEST(HandlerBeforeKitStartUpTest, ErrorEndsTheProcessThroughTheStopBoxWithoutALog) {
  reset_error_road_layers();
  rt::RoutineScope routines;
  register_routines();
  rt::set_error_block(error_block);
  std::vector<int> exit_codes;
  rt::set_exit_function([&](int code) { exit_codes.push_back(code); });
  try {
    rt::raise(make_error(rt::kErrOpen, rt::kOsNotFound, "Open error", "data/afrad.dbf"));
    ADD_FAILURE() << "the error did not end the process";
  } catch (const rt::ProcessExit&) {
  }
  EXPECT_EQ(exit_codes, std::vector<int>{0});
  const std::vector<gui::test::MessageRecord> boxes = gui::test::unscripted_messages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, "MSGSTOP");
  EXPECT_EQ(boxes[0].title, "Runtime Error");
  EXPECT_FALSE(gui::kit_state_ready());
  reset_error_road_layers();
}

}  // namespace
}  // namespace errsys::testing
