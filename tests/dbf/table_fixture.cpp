/*
 * Gives each table test a freshly reset run-time and table engine, with the engine installed after
 * the reset and everything reset again on teardown. Helpers create tables through the engine and
 * move raw file bytes in and out. ErrorRecorder swaps in an error block for its own lifetime and
 * puts the previous one back when it is destroyed.
 */
#include "tests/dbf/table_fixture.h"

#include <fstream>
#include <sstream>

#include "platform/dbf/reset_for_tests.h"
#include "platform/dbf/table_header.h"
#include "platform/runtime/reset_for_tests.h"

namespace dbf_test {

void TableTest::SetUp() {
  // Resetting first keeps state left by an earlier test from reaching the install.
  reset_layers();
  dbf::install();
}

void TableTest::TearDown() {
  reset_layers();
}

void TableTest::reset_layers() {
  rt::reset_for_tests();
  dbf::reset_for_tests();
}

std::string TableTest::make_table(const std::string& name,
                                  const std::vector<dbf::FieldDef>& fields) {
  std::string p = path(name);
  std::string reason;
  // A failed create is reported with its reason, but the path is still returned.
  EXPECT_TRUE(dbf::Table::create(p, fields, &reason)) << reason;
  return p;
}

std::string TableTest::make_workers(const std::string& name) {
  return make_table(name, {{"F_CODE", 'N', 10, 0},
                           {"F_NAME", 'C', 20, 0},
                           {"F_GROUP", 'N', 3, 0},
                           {"F_CHECK1", 'L', 1, 0},
                           {"F_DAY", 'D', 8, 0},
                           {"F_RATE", 'N', 8, 2}});
}

std::string TableTest::bytes(const std::string& file) const {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void TableTest::write_bytes(const std::string& file, const std::string& content) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
}

ErrorRecorder::ErrorRecorder() {
  // Each error overwrites last, bumps calls and answers false.
  previous = rt::set_error_block([this](const rt::Error& e) {
    last = e;
    ++calls;
    return rt::Value(false);
  });
}

ErrorRecorder::~ErrorRecorder() {
  // Restoring the saved block lets recorders nest scope by scope.
  rt::set_error_block(previous);
}

}  // namespace dbf_test
