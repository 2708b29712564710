// DayTables starts from a fresh run-time and table engine (their resets for tests), then makes the
// program's four tables (afrad, theday, thelist, thedetails) empty in a fresh
// temporary working folder and opens them the way start-up does: in that order, each in the
// lowest free work area under its base name, exclusively. Everything is closed and removed again
// when it goes away.
#pragma once

#include <filesystem>
#include <string>

#include "platform/runtime/value.h"
#include "tests/support/temp_folder.h"

namespace daysheet_test {

class DayTables {
 public:
  DayTables();
  ~DayTables();
  DayTables(const DayTables&) = delete;
  DayTables& operator=(const DayTables&) = delete;

  const std::filesystem::path& folder() const { return folder_.path(); }

  // Each appends one record and returns its number; the current work area is left as it was.
  int add_template_item(int code, const std::string& text, int type = 1, bool deleted = false);
  int add_worker(const std::string& name, int group, double lasts, const std::string& branch = {},
                 const std::string& last_text = {});
  int add_item(const std::string& day_key, int code, const std::string& text);
  int add_day(const std::string& day_key, int surveillance_group = 0);

 private:
  test::TempFolder folder_{"daysheet"};
  std::filesystem::path previous_;
};

// Reads a field of a record of a table by alias; the current work area and records are kept.
rt::Value field(const std::string& alias, int recno, const std::string& name);
// Sets a field of a record of a table by alias; the current work area and records are kept.
void set_field(const std::string& alias, int recno, const std::string& name, const rt::Value& v);
int count(const std::string& alias);
// The text of a field without its trailing blanks.
std::string text(const std::string& alias, int recno, const std::string& name);

}  // namespace daysheet_test
