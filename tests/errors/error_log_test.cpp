// The error log and the stop box of a logged error: the bytes of a new log and of a second entry,
// a log that cannot be created or opened, the switch off, and what the stop box shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "error_road_fixture.h"
#include "errors/error_handler.h"
#include "errors/html_log.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/kit_state.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace errsys::testing {
namespace {

// LogTest adds one helper to the shared fixture, which raises an error from below three frames so
// that the detail lines show both unmapped and mapped levels.
class LogTest : public ErrorRoadTest {
 protected:
  // An error raised in an event action while the main window is open: the action runs inside the
  // main circuit procedure's activation of "win1" (line 140), below the kit's loop and a method.
  std::optional<int> raise_in_event_action(rt::Error e) {
    rt::Frame main("R8555908324_1");
    main.line(140);
    rt::Frame activate("_ACTIVATEWINDOW");
    activate.line(12);
    rt::Frame method("AFRAD:SAVENEW");
    method.line(4);
    return raise_fatal(std::move(e));
  }
};

// Built from variable_error() as "Error", subsystem/sub code, two blanks, description, a colon and
// the operation. The operation appears because the error has no filename.
const char* const kEventHeadline = "Error BASE/1003  Variable does not exist: MYOUT";

// The error has no filename and no OS code, so its headline ends with the operation and carries no
// "(DOS Error n)" part.
rt::Error variable_error() {
  rt::Error e;
  e.gen_code = rt::kErrNoVar;
  e.sub_code = 1003;
  e.subsystem = "BASE";
  e.description = "Variable does not exist";
  e.operation = "MYOUT";
  return e;
}

// The log is absent beforehand, so this first write creates it and puts log_head() ahead of the
// entry.
TEST_F(LogTest, FirstErrorCreatesTheLogWithHeadThenItsEntry) {
  ASSERT_FALSE(rt::file_exists(log_path_));
  EXPECT_EQ(raise_in_event_action(variable_error()), 0);

  // Levels 2 and 3 (the method and the kit's loop) map to nothing and give empty lines.
  EXPECT_EQ(normalized_log(), log_head() + entry(kEventHeadline, {"", "", kMainLine140}));
}

TEST_F(LogTest, StyleSheetIsOneLineOf402Characters) {
  ASSERT_EQ(raise_fatal(variable_error()), 0);
  const std::string bytes = *rt::read_file(log_path_);
  const size_t begin = bytes.find("<style>");
  const size_t end = bytes.find("</style>");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The sum counts every byte from the start of "<style>" through the end of "</style>", both tags
  // included.
  EXPECT_EQ(end + std::string("</style>").size() - begin, 402u);
  EXPECT_EQ(bytes.substr(begin, end - begin).find('\n'), std::string::npos);
}

// The fixture's exit function only records the code, so two fatal errors can run in one test. The
// new entry follows the first entry's closing tags directly, because the expected log is plain
// concatenation.
TEST_F(LogTest, SecondErrorAppendsRightAfterTheFirstEndTag) {
  ASSERT_EQ(raise_in_event_action(variable_error()), 0);
  const std::string first = normalized_log();

  // make_error sets the sub code to 1000 + gen_code, which gives the 1021 in the expected
  // headline. The OS code is printed in that headline as "(DOS Error 2)".
  rt::Error open = make_error(rt::kErrOpen, rt::kOsNotFound, "Open error", "data/thedetails.dbf");
  {
    rt::Frame main("R8555908324_1");
    main.line(54);
    rt::Frame opendb("OPENDB");
    opendb.line(9);
    ASSERT_EQ(raise_fatal(open), 0);
  }
  const std::string second =
      entry("Error DBFNTX/1021  Open error: data/thedetails.dbf (DOS Error 2)",
            {"",
             "Called From:  Goal: Main Step: Call Procedure OpenDB Resistance: "
             "Circuits\\Main\\Main\\Main Line: 1 ( R8555908324_1() , 54 ) \r\n"});
  EXPECT_EQ(normalized_log(), first + second);
  EXPECT_EQ(exit_codes_, (std::vector<int>{0, 0}));
}

// Details are on after set-up. The box shows the headline, a blank line, "Error Details:" and only
// the mapped line; the empty detail lines seen in the log do not appear here.
TEST_F(LogTest, StopBoxShowsTheDetailedText) {
  ASSERT_EQ(raise_in_event_action(variable_error()), 0);
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, "MSGSTOP");
  EXPECT_EQ(shown[0].title, "Runtime Error");
  EXPECT_EQ(shown[0].text,
            std::string(kEventHeadline) + "\r\n\r\nError Details:\r\n" + kMainLine140);
}

TEST_F(LogTest, WithoutShowDetailsTheStopBoxShowsTheShortText) {
  // Setting returns the earlier value (true). The call without an argument then returns the
  // current value (false).
  EXPECT_TRUE(_LSHOWDETAILERROR(false));
  EXPECT_FALSE(_LSHOWDETAILERROR());  // no argument: only reads
  rt::Error e = make_error(rt::kErrOpen, rt::kOsNotFound, "Open error", "data/afrad.dbf");
  ASSERT_EQ(raise_fatal(e), 0);
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  // The short text has no "(DOS Error 2)" part even though the error carries an OS code.
  EXPECT_EQ(shown[0].text, "Error DBFNTX/1021  Open error: data/afrad.dbf");
}

TEST_F(LogTest, LogThatCannotBeCreatedShowsItsBoxFirstThenTheStopBox) {
  // Only creating the log fails; every other file operation goes through unchanged.
  rt::set_file_fault([this](std::string_view op, std::string_view path) {
    return op == "create" && path == log_path_;
  });
  ASSERT_EQ(raise_fatal(variable_error()), 0);
  EXPECT_FALSE(rt::file_exists(log_path_));
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, "MSGSTOP");
  EXPECT_EQ(shown[0].title, "Error");
  EXPECT_EQ(shown[0].text, "Can`t open errorlog file " + log_path_);
  EXPECT_EQ(shown[1].title, "Runtime Error");
  // rfind at position 0 equal to 0 checks that the box text starts with the headline.
  EXPECT_EQ(shown[1].text.rfind(kEventHeadline, 0), 0u);
}

// An existing log whose open fails keeps its bytes, and only the runtime error box is shown.
TEST_F(LogTest, LogThatExistsButCannotBeOpenedStaysAsItWasWithoutAMessage) {
  ASSERT_TRUE(rt::write_file_atomic(log_path_, "earlier entries"));
  rt::set_file_fault([this](std::string_view op, std::string_view path) {
    return op == "open" && path == log_path_;
  });
  ASSERT_EQ(raise_fatal(variable_error()), 0);
  rt::set_file_fault(nullptr);
  EXPECT_EQ(*rt::read_file(log_path_), "earlier entries");
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Runtime Error");
}

TEST_F(LogTest, SwitchOffWritesNothingButStillShowsTheBoxAndEnds) {
  gui::set_kit_state(gui::kKitStateErrorLogSwitch, false);
  // With the switch off, both ways of getting a log handle answer -1.
  EXPECT_EQ(HTML_ERRORLOG(), -1);
  EXPECT_EQ(HTML_INI(log_path_, kLogTitle), -1);
  ASSERT_EQ(raise_fatal(variable_error()), 0);
  EXPECT_FALSE(rt::file_exists(log_path_));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].title, "Runtime Error");
}

// The handle is taken while the switch is on. Writes and HTML_END while it is off are dropped, so
// the handle stays open, the later line lands, and the second HTML_END writes the closing tags.
TEST_F(LogTest, SwitchOffSilencesTheLineRoutinesOnAnOpenHandle) {
  const int handle = HTML_ERRORLOG();
  ASSERT_GT(handle, 0);
  gui::set_kit_state(gui::kKitStateErrorLogSwitch, false);
  HTML_LINETEXT(handle, "not written");
  HTML_LINE(handle);
  HTML_END(handle);  // closes nothing either
  gui::set_kit_state(gui::kKitStateErrorLogSwitch, true);
  HTML_LINETEXT(handle, "written");
  HTML_END(handle);
  EXPECT_EQ(normalized_log(), log_head() + "written<BR>\r\n</BODY></HTML>");
}

TEST_F(LogTest, LineTextDropsTrailingBlanksButKeepsALineEnd) {
  const int handle = HTML_ERRORLOG();
  ASSERT_GT(handle, 0);
  HTML_LINETEXT(handle, "two blanks  ");
  HTML_LINETEXT(handle, "line end\r\n");
  HTML_LINETEXT(handle, "tab\t ");
  HTML_LINETEXT(handle, "");
  HTML_END(handle);
  // Trailing spaces are dropped but the tab before them is kept. A text ending in CR LF keeps it
  // before its own <BR>, and an empty text gives a bare <BR> line.
  EXPECT_EQ(normalized_log(), log_head() +
                                  "two blanks<BR>\r\n"
                                  "line end\r\n<BR>\r\n"
                                  "tab\t<BR>\r\n"
                                  "<BR>\r\n"
                                  "</BODY></HTML>");
}

TEST_F(LogTest, LogInAFolderWithAnArabicNameIsWrittenThere) {
  // The folder is created under its UTF-8 name, while _SETERRORLOGFILE gets the from_utf8 form.
  // The log must still be readable at the UTF-8 path.
  const std::string folder = dir_ + "/" + reinterpret_cast<const char*>(u8"سجل الأخطاء");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  _SETERRORLOGFILE(rt::from_utf8(folder) + "/ErrorLog.htm");
  ASSERT_EQ(raise_fatal(variable_error()), 0);
  const std::optional<std::string> bytes = rt::read_file(folder + "/ErrorLog.htm");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->rfind(log_head(), 0), 0u);
  ASSERT_EQ(boxes().size(), 1u);  // no "Can`t open errorlog file " box
}

TEST_F(LogTest, LoggedErrorReleasesTheKitsFontsAndClosesEveryTable) {
  // This call creates at least one kit resource. The two tables then open in free work areas, so
  // after the fatal error both area numbers and the resource count can be checked at zero.
  gui::detail::kit_font("Arial", 12, true);
  ASSERT_GT(gui::kit_resource_count(), 0u);
  for (const char* name : {"afrad", "theday"}) {
    const std::string table = dir_ + "/" + name + ".dbf";
    ASSERT_TRUE(dbf::Table::create(table, {{.name = "F_NAME", .type = 'C', .length = 10}}));
    dbf::select_free();
    ASSERT_TRUE(dbf::use(table));
  }
  ASSERT_NE(dbf::area_of("afrad"), 0);
  ASSERT_NE(dbf::area_of("theday"), 0);
  ASSERT_EQ(raise_fatal(variable_error()), 0);
  EXPECT_EQ(dbf::area_of("afrad"), 0);
  EXPECT_EQ(dbf::area_of("theday"), 0);
  EXPECT_EQ(gui::kit_resource_count(), 0u);
}

}  // namespace
}  // namespace errsys::testing
