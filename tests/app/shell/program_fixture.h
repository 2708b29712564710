// A fixture that runs the whole program in this process, in a fresh working folder made by the
// set-up program, with the kit's test driver acting inside its event loops; every layer is reset
// for tests before and after each test. The process exit at
// the end comes back as the program's exit code instead of ending the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/routines.h"
#include "tests/support/temp_folder.h"

namespace test {

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the program with the scenario's steps and these command-line words; returns its exit
  // code.
  int run_program(gui::test::Scenario& s, std::vector<std::string> words = {});
  // A table of the working folder ("data/afrad.dbf") opened for exclusive use, null when it
  // cannot be.
  static std::unique_ptr<dbf::Table> open_table(const char* path);
  static rt::Value read(dbf::Table& t, int recno, const char* field);
  // Appends a record to a table of the working folder with these fields set, the others blank;
  // what cannot be done fails the test (wrap the call in ASSERT_NO_FATAL_FAILURE to stop there).
  static void add_record(const char* path,
                         const std::vector<std::pair<const char*, rt::Value>>& fields);

  TempFolder folder_{"hotel-program"};
  std::filesystem::path previous_folder_;

 private:
  rt::RoutineScope routines_;  // the program's modules are registered anew for every test
};

// UTF-8 literal to the program's Windows-1256 text.
std::string w(std::u8string_view utf8);

}  // namespace test
