// ErrorRoadTest gives each test a fresh error road: every layer it uses reset for tests (before and
// after the test), the error module registered, ERRORSYS run
// (error block and kit start-up), the log redirected into a temporary folder, the framework state
// bound like the program's (main circuit procedure and WIN32EVENTS) with the step map registered,
// and the process exit caught so that a logged error returns to the test as rt::ProcessExit.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/gui/test_driver.h"
#include "platform/runtime/error.h"
#include "platform/runtime/routines.h"
#include "tests/support/temp_folder.h"

namespace errsys::testing {

class ErrorRoadTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Raises `e` (it must not default) and returns the code the process ended with; nullopt when
  // the error did not end the process.
  std::optional<int> raise_fatal(rt::Error e);
  // The log file's bytes with every "Date: yyyy/mm/dd  Time: hh:mm:ss" (and the kit's "Date:...")
  // replaced by "Date: D  Time: T" once their form has been checked.
  std::string normalized_log() const;
  std::vector<gui::test::MessageRecord> boxes() const;

  test::TempFolder folder_{"errors_test"};
  const std::string dir_ = folder_.string();
  std::string log_path_;  // dir_ + "/ErrorLog.htm"
  std::vector<int> exit_codes_;

 private:
  rt::RoutineScope routines_;  // every routine a test defines is gone after it
};

// The resets for tests of every layer the error road runs on, bottom up.
void reset_error_road_layers();

// An error of the given codes that cannot default.
rt::Error make_error(int gen_code, int os_code, std::string description, std::string filename = {},
                     std::string operation = {});

// What an error log looks like, piece by piece, for expected texts.
std::string log_head();  // head, title and rule line of a new log
std::string entry(const std::string& headline, const std::vector<std::string>& stack_lines);
extern const char* const kMainLine140;  // the mapped line of an event action

}  // namespace errsys::testing
