// The rotation gathers the shown sheet's items once; these tests hold it to the plain order it
// stands for, one pass over every item for each worker of the group, kept here as the reference:
// on the same tables both must leave the table files byte for byte alike, the work areas on the
// same records and the working values the same.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/daysheet/table_access.h"
#include "app/daysheet/task_rotation.h"
#include "app/daysheet/working_value.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/variables.h"
#include "tests/app/daysheet/day_tables.h"

namespace {

using app::daysheet::next_post_index;
using app::daysheet::post_item_code;

// The plain order: each worker of the group in record order, and for each one a pass over every
// item of thedetails by record number, writing him into those of the shown sheet that carry his
// next post's code.
void reference_rotation() {
  using app::daysheet::working_value;
  rt::Value& mymax = working_value("MYMAX");
  rt::Value& x = working_value("X");
  rt::Value& mycode = working_value("MYCODE");
  rt::Value& mycode2 = working_value("MYCODE2");
  rt::Value& mymax2 = working_value("MYMAX2");
  rt::Value& x2 = working_value("X2");
  const rt::Value day_group = app::daysheet::alias_get("theday", "F_DAYSEL");
  const rt::Value day_key = app::daysheet::alias_get("theday", "F_DAYDATE");
  dbf::select_alias("afrad");
  const int afrad_area = dbf::current_area();
  mymax = dbf::record_count();
  mycode = 0;
  mycode2 = 0;
  for (int worker = 1; worker <= mymax.integer(); ++worker) {
    x = worker;
    dbf::go(worker);
    if (!rt::begins_with_equal(dbf::get("F_GROUP"), day_group)) continue;
    mycode = next_post_index(dbf::get("F_LASTS").number());
    mycode2 = post_item_code(mycode.number());
    if (mycode2.integer() == 0) continue;
    const rt::Value name = dbf::get("F_NAME");
    const rt::Value branch = dbf::get("F_BRANCHT");
    dbf::select_alias("thedetails");
    mymax2 = dbf::record_count();
    bool placed = false;
    rt::Value last_text;
    for (int item = 1; item <= mymax2.integer(); ++item) {
      x2 = item;
      dbf::go(item);
      if (dbf::get("F_BANCODE").number() != mycode2.number()) continue;
      if (!rt::begins_with_equal(dbf::get("F_DAYDATE"), day_key)) continue;
      dbf::put("F_MAN1T", name);
      dbf::put("F_MAN1B", branch);
      last_text = dbf::get("F_BANTEXT");
      placed = true;
    }
    dbf::select_area(afrad_area);
    if (placed) {
      dbf::put("F_LASTS", mycode);
      dbf::put("F_LASTST", last_text);
    }
  }
  dbf::select_area(afrad_area);
}

constexpr const char* kDays[] = {"2010/01/15", "2010/01/16", "2010/01/17"};
// Codes of posts, of no post, and the other tasks, so that items of every kind are mixed.
constexpr int kCodes[] = {55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67,
                          68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79};
// Posts now, including the values the program never stores.
constexpr double kPosts[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                             11, 12, 13, 14, 15, 16, 17, 18, 19, -1, 2.5};

struct TablesCase {
  const char* label;
  unsigned seed;
  int workers;
  int items;
  int shown_group;
  int groups;             // workers' groups are drawn from 0 to this
  bool changes;           // whether the runs write anything
  bool no_sheet = false;  // theday at its end-of-table position
};

// The afrad, thedetails and theday files as bytes, and where the run left the work areas.
struct Outcome {
  std::vector<std::string> unchanged;  // the files before the runs
  std::vector<std::string> files;
  std::string current_alias;
  std::vector<int> records;
  std::vector<double> working_values;
  bool operator==(const Outcome&) const = default;
};

std::vector<std::string> table_files(const daysheet_test::DayTables& tables) {
  std::vector<std::string> files;
  for (const char* file : {"afrad.dbf", "thedetails.dbf", "theday.dbf"}) {
    std::ifstream in(tables.folder() / "data" / file, std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// Makes the tables of `c` (the same ones for the same case), opens the shown sheet with the sheet
// filter on thedetails as the sheet form sets it, runs `rotation` twice and tells the outcome.
template <typename Rotation>
Outcome run_on_tables(const TablesCase& c, Rotation rotation) {
  daysheet_test::DayTables tables;
  std::mt19937 random(c.seed);
  const auto pick = [&random](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  for (int w = 0; w < c.workers; ++w)
    tables.add_worker("worker " + std::to_string(w), pick(c.groups + 1),
                      kPosts[pick(std::size(kPosts))], "branch " + std::to_string(w % 4),
                      "earlier text");
  for (int i = 0; i < c.items; ++i)
    tables.add_item(kDays[pick(std::size(kDays))], kCodes[pick(std::size(kCodes))],
                    "item " + std::to_string(i));
  for (const char* day : kDays) tables.add_day(day, pick(c.groups + 1));
  const int shown = tables.add_day(kDays[1], c.shown_group);
  // Deletion marks on a few workers and items: the rotation goes by record number regardless.
  for (const char* alias : {"afrad", "thedetails"}) {
    dbf::select_alias(alias);
    for (int r = 1; r <= dbf::record_count(); r += 7) {
      dbf::go(r);
      dbf::delete_record();
    }
  }
  dbf::select_alias("thedetails");
  dbf::set_filter(rt::compile_block("thedetails->f_daydate = theday->f_daydate"));
  dbf::select_alias("theday");
  dbf::go(c.no_sheet ? 0 : shown);

  Outcome outcome;
  outcome.unchanged = table_files(tables);
  for (int run = 0; run < 2; ++run) {
    rt::Frame frame("THEDAY_SETSELAH");
    rotation();
    for (const char* name : {"MYMAX", "X", "MYCODE", "MYCODE2", "MYMAX2", "X2"})
      outcome.working_values.push_back(rt::find_var(name)->number());
  }
  outcome.current_alias = dbf::alias();
  for (const char* alias : {"afrad", "thedetails", "theday"}) {
    dbf::select_alias(alias);
    outcome.records.push_back(dbf::recno());
  }
  outcome.files = table_files(tables);
  return outcome;
}

TEST(RotationOrder, StoresWhatOnePassPerWorkerStores) {
  const TablesCase cases[] = {
      {"many workers of the group on few items", 1, 120, 60, 2, 3, true},
      {"few workers of the group on many items", 2, 30, 900, 1, 6, true},
      {"every worker in group 0, a sheet of group 0", 3, 50, 300, 0, 0, true},
      {"no worker in the sheet's group", 4, 40, 200, 9, 3, false},
      {"no items at all", 5, 40, 0, 1, 2, false},
      {"no workers at all", 6, 0, 100, 1, 2, false},
      {"theday at its end: no sheet shown", 7, 40, 200, 0, 2, false, true},
  };
  for (const TablesCase& c : cases) {
    SCOPED_TRACE(c.label);
    const Outcome reference = run_on_tables(c, reference_rotation);
    const Outcome gathered = run_on_tables(c, app::daysheet::rotate_surveillance_posts);
    EXPECT_EQ(reference.files != reference.unchanged, c.changes);
    ASSERT_TRUE(reference.unchanged == gathered.unchanged) << "the runs began on other tables";
    ASSERT_EQ(reference.files.size(), gathered.files.size());
    for (size_t f = 0; f < reference.files.size(); ++f)
      EXPECT_TRUE(reference.files[f] == gathered.files[f]) << "table file " << f << " differs";
    EXPECT_EQ(gathered.current_alias, reference.current_alias);
    EXPECT_EQ(gathered.records, reference.records);
    EXPECT_EQ(gathered.working_values, reference.working_values);
  }
}

}  // namespace
