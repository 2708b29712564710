// TableTest gives each test a fresh temporary folder and a fresh run-time and table engine (their
// resets for tests, again after the test) with the engine installed into the run-time; helpers
// make small tables and read files back as bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/error.h"
#include "tests/dbf/hand_table.h"
#include "tests/support/temp_folder.h"

namespace dbf_test {

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  static void reset_layers();

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  // A table with the fields given, created through the engine.
  std::string make_table(const std::string& name, const std::vector<dbf::FieldDef>& fields);
  // The workers-like table used by several tests: F_CODE N(10), F_NAME C(20), F_GROUP N(3),
  // F_CHECK1 L, F_DAY D, F_RATE N(8,2).
  std::string make_workers(const std::string& name = "afrad.dbf");
  std::string bytes(const std::string& file) const;
  void write_bytes(const std::string& file, const std::string& content) const;

  test::TempFolder folder_{"dbf_test"};
  const std::string dir_ = folder_.string();
};

// The error block that answers false and records the last error, like the system's handler does
// for the quiet errors.
struct ErrorRecorder {
  ErrorRecorder();
  ~ErrorRecorder();
  rt::Error last;
  int calls = 0;
  rt::ErrorBlock previous;
};

}  // namespace dbf_test
