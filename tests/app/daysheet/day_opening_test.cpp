// Opening a day sheet by its key: found when it exists, otherwise made from the template.
#include "app/daysheet/day_opening.h"

#include <gtest/gtest.h>

#include "platform/dbf/work_areas.h"
#include "platform/runtime/call_stack.h"
#include "tests/app/daysheet/day_tables.h"

namespace {

using daysheet_test::count;
using daysheet_test::DayTables;
using daysheet_test::field;
using daysheet_test::text;

// Each test gets a fresh DayTables, so all four tables start empty in a temporary folder.
class DayOpening : public ::testing::Test {
 protected:
  bool open(const std::string& key) {
    // Gives the routine a call frame of its own, as private variables are written into the
    // innermost frame.
    rt::Frame frame("THEDAY_OPENDAY");
    return app::daysheet::find_or_create_day(key);
  }
  // Selects theday, so the current work area is left changed.
  int theday_recno() {
    dbf::select_alias("theday");
    return dbf::recno();
  }
  DayTables tables_;
};

// Three template items, the second marked deleted, plus an unrelated day. Opening a new date adds
// the second theday record and stands on it. All three items are copied in template order, the
// deleted one included but not marked deleted, and their worker fields are left blank.
TEST_F(DayOpening, NewDateCopiesEveryTemplateRecordInOrderWithBlankWorkers) {
  tables_.add_template_item(55, "floor 1", 1);
  tables_.add_template_item(61, "kitchen", 2, /*deleted=*/true);
  tables_.add_template_item(62, "floor 7", 3);
  tables_.add_day("2010/01/16");

  EXPECT_TRUE(open("2010/01/17"));

  ASSERT_EQ(count("theday"), 2);
  EXPECT_EQ(theday_recno(), 2);
  EXPECT_EQ(text("theday", 2, "F_DAYDATE"), "2010/01/17");
  for (const char* group : {"F_DAYSEL", "F_DAYHAR", "F_DAYVAC"})
    EXPECT_EQ(field("theday", 2, group).number(), 0) << group;

  ASSERT_EQ(count("thedetails"), 3);
  const int codes[] = {55, 61, 62};
  const char* texts[] = {"floor 1", "kitchen", "floor 7"};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(text("thedetails", n, "F_DAYDATE"), "2010/01/17");
    EXPECT_EQ(field("thedetails", n, "F_BANCODE").number(), codes[n - 1]);
    EXPECT_EQ(text("thedetails", n, "F_BANTEXT"), texts[n - 1]);
    EXPECT_EQ(field("thedetails", n, "F_BANTYPE").number(), n);
    EXPECT_FALSE(dbf::table(dbf::area_of("thedetails"))->is_deleted(n));
    for (const char* worker : {"F_MAN1T", "F_MAN1B", "F_MAN2T", "F_MAN2B"})
      EXPECT_EQ(text("thedetails", n, worker), "") << worker;
  }
}

// The first two opens create a sheet (true); the third finds 2010/01/17 (false), stands on record
// 1 and adds nothing, so each sheet holds the one template item.
TEST_F(DayOpening, DateWithASheetCreatesNothingAndStandsOnIt) {
  tables_.add_template_item(55, "floor 1");
  EXPECT_TRUE(open("2010/01/17"));
  EXPECT_TRUE(open("2010/01/18"));
  EXPECT_FALSE(open("2010/01/17"));
  EXPECT_EQ(theday_recno(), 1);
  EXPECT_EQ(count("theday"), 2);
  EXPECT_EQ(count("thedetails"), 2);
}

// Records 2 and 3 both hold the key; record 2 is expected to become current.
TEST_F(DayOpening, TwoSheetsWithOneKeyOpenTheLowerRecord) {
  tables_.add_day("2010/01/15");
  tables_.add_day("2010/01/17");
  tables_.add_day("2010/01/17");
  EXPECT_FALSE(open("2010/01/17"));
  EXPECT_EQ(theday_recno(), 2);
}

TEST_F(DayOpening, EmptyTemplateGivesASheetWithoutItems) {
  EXPECT_TRUE(open("2010/01/17"));
  EXPECT_EQ(count("theday"), 1);
  EXPECT_EQ(count("thedetails"), 0);
}

}  // namespace
