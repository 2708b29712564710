/*
 * Gives each error test a fresh process-like start: it resets every layer, installs tables and
 * routines, runs ERRORSYS, points the log into the test folder, and records exit codes instead of
 * ending. ERRORSYS must run before _SETERRORLOGFILE, since start-up sets the default log path.
 * raise_fatal expects an error to end in the exit exception. normalized_log masks date and time so
 * logs compare byte for byte with log_head() and entry().
 */
#include "error_road_fixture.h"

#include <regex>

#include "errors/error_handler.h"
#include "errors/html_log.h"
#include "errors/register.h"
#include "errors/reset_for_tests.h"
#include "errors/step_map.h"
#include "framework/core/reset_for_tests.h"
#include "framework/core/state.h"
#include "platform/dbf/reset_for_tests.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/reset_for_tests.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/files.h"
#include "platform/runtime/reset_for_tests.h"

namespace errsys::testing {

const char* const kMainLine140 =
    "Called From:  Goal: Main Step: Activate window Resistance: Circuits\\Main\\Main\\Main Line: "
    "87 "
    "( R8555908324_1() , 140 ) \r\n";

void ErrorRoadTest::SetUp() {
  log_path_ = dir_ + "/ErrorLog.htm";

  reset_error_road_layers();
  dbf::install();
  register_routines();
  ERRORSYS();
  _SETERRORLOGFILE(log_path_);
  // Recording the code lets one test raise several fatal errors. raise_fatal checks that each adds
  // exactly one code.
  rt::set_exit_function([this](int code) { exit_codes_.push_back(code); });

  // After start-up: the program's bindings, the step map and the date format.
  qz::framework_state().QZ_RESISTANCES.add({1, "WIN32EVENTS()", "WIN32EVENTS"});
  // Binds the main procedure's call name to the resistance path shown in its detail lines.
  qz::framework_state().QZ_RESISTANCES.add({1, "R8555908324_1()", "Circuits\\Main\\Main\\Main"});
  register_step_map();
  // A four-digit year and yyyy/mm/dd give dates of the form the regex in normalized_log matches.
  rt::set_century(true);
  rt::set_date_format("yyyy/mm/dd");
}

void ErrorRoadTest::TearDown() {
  reset_error_road_layers();  // every table and the log closed before the folder goes
}

// Resets all six layers. The fixture-less test also calls this, so it sees the kit before
// start-up.
void reset_error_road_layers() {
  rt::reset_for_tests();
  dbf::reset_for_tests();
  gui::reset_for_tests();
  gui::test::reset_for_tests();
  qz::reset_for_tests();
  errsys::reset_for_tests();
}

// Returns the exit code when the exit exception arrives. Returns nullopt when the error is thrown
// back to the caller or raise simply returns.
std::optional<int> ErrorRoadTest::raise_fatal(rt::Error e) {
  const size_t exits_before = exit_codes_.size();
  try {
    rt::raise(std::move(e));
  } catch (const rt::ProcessExit& exit) {
    EXPECT_EQ(exit_codes_.size(), exits_before + 1) << "the exit function was not called once";
    return exit.exit_code;
  } catch (const rt::ErrorThrown&) {
    return std::nullopt;
  }
  return std::nullopt;
}

std::string ErrorRoadTest::normalized_log() const {
  const std::optional<std::string> bytes = rt::read_file(log_path_);
  // This text never matches an expected log, so a missing file fails the comparison readably.
  if (!bytes) return "(no log file)";
  static const std::regex stamp(
      R"((<p class="updated">)?Date:( ?)\d{4}/\d{2}/\d{2}  Time: \d{2}:\d{2}:\d{2})");
  // The handler's date line has a blank after "Date:", the kit's own entry none.
  for (auto it = std::sregex_iterator(bytes->begin(), bytes->end(), stamp);
       it != std::sregex_iterator(); ++it) {
    // Group 1 is the entry's paragraph prefix and group 2 the optional blank after "Date:". The
    // replacement keeps group 1 and drops the blank, so both forms mask to "Date: D  Time: T".
    const bool handler_line = (*it)[1].matched;
    const bool blank = (*it)[2].length() == 1;
    EXPECT_EQ(blank, handler_line) << "date line of the wrong form: " << it->str();
  }
  return std::regex_replace(*bytes, stamp, "$1Date: D  Time: T");
}

std::vector<gui::test::MessageRecord> ErrorRoadTest::boxes() const {
  return gui::test::unscripted_messages();
}

rt::Error make_error(int gen_code, int os_code, std::string description, std::string filename,
                     std::string operation) {
  rt::Error e;
  e.gen_code = gen_code;
  e.os_code = os_code;
  // For example, gen_code 21 gives sub code 1021. The subsystem is always DBFNTX.
  e.sub_code = 1000 + gen_code;
  e.subsystem = "DBFNTX";
  e.description = std::move(description);
  e.filename = std::move(filename);
  e.operation = std::move(operation);
  return e;
}

// These must be the exact bytes the log writes when it creates a new file, the style element
// included.
std::string log_head() {
  return "<HTML><HEAD><TITLE>Runtime Errorlog File<br></TITLE></HEAD>"
         "<style> body{ font-family: sans-serif;background-color: #ffffff;font-size: 75%;color: "
         "#000000;}h1{font-family: sans-serif;font-size: 150%;color: #0000cc;font-weight: "
         "bold;background-color: #f0f0f0;}.updated{font-family: sans-serif;color: "
         "#cc0000;font-size: 110%;}.normaltext{font-family: sans-serif;font-size: 100%;color: "
         "#000000;font-weight: normal;text-transform: none;text-decoration: none;}</style>"
         "<BODY>\r\n"
         "<H1 Align=Center>Runtime Errorlog File<br></H1><BR>\r\n"
         "<HR>\r\n";
}

// Each stack line gets its own <BR> line, so an empty one gives a bare <BR>. The entry closes the
// body and document again.
std::string entry(const std::string& headline, const std::vector<std::string>& stack_lines) {
  std::string out = "<p class=\"updated\">Date: D  Time: T<BR>\r\n";
  out += headline + "</p><BR>\r\n";
  out += "Error Details:\r\n<BR>\r\n";
  for (const std::string& line : stack_lines) out += line + "<BR>\r\n";
  out += "<HR>\r\n</BODY></HTML>";
  return out;
}

}  // namespace errsys::testing
