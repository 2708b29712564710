// The surveillance rotation over real tables: next posts and item codes, workers who cannot move,
// two workers on one post, repeated runs, and the sheets that are not shown.
#include "app/daysheet/task_rotation.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/dbf/work_areas.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/variables.h"
#include "tests/app/daysheet/day_tables.h"

namespace {

using daysheet_test::DayTables;
using daysheet_test::field;
using daysheet_test::text;

// Group stored in the shown sheet's F_DAYSEL; workers added with this group are the ones the
// rotation takes, while kGroup + 1 gives a worker it must skip.
constexpr int kGroup = 3;
// Only items dated kShown match theday's current record; items dated kEarlier carry the same codes
// and must stay blank.
constexpr const char* kShown = "2010/01/17";
constexpr const char* kEarlier = "2010/01/16";
// Post index -> item code, as the hotel's template numbers its surveillance posts.
const std::map<int, int> kCodes = {{1, 55},  {2, 56},  {3, 57},  {4, 58},  {5, 59},  {6, 60},
                                   {7, 66},  {8, 67},  {9, 68},  {10, 69}, {11, 70}, {12, 71},
                                   {13, 73}, {14, 74}, {15, 75}, {16, 62}, {17, 63}, {18, 64}};

// Each shown item's text names its post, so F_LASTST tells which item a worker was last written
// into; a worker moved to post 5 must read "post 5".
std::string post_text(int post) {
  return "post " + std::to_string(post);
}

// Every test starts from one shown sheet of kGroup, the earlier sheet's 18 items, then the shown
// sheet's 18 items, then one kitchen item; workers are added by each test.
class Rotation : public ::testing::Test {
 protected:
  Rotation() {
    shown_ = tables_.add_day(kShown, kGroup);
    // The earlier sheet comes first in both tables, as older sheets do.
    for (const auto& [post, code] : kCodes)
      earlier_items_[code] = tables_.add_item(kEarlier, code, "old");
    for (const auto& [post, code] : kCodes)
      items_[code] = tables_.add_item(kShown, code, post_text(post));
    // Code 61 is the code of no post in kCodes, so this item must never receive a worker.
    unrelated_item_ = tables_.add_item(kShown, 61, "kitchen");
    // The rotation takes the sheet's group and date from theday's current record, so theday has to
    // stand on the shown sheet.
    dbf::select_alias("theday");
    dbf::go(shown_);
  }

  void rotate() {
    // The frame is held only while the rotation runs and goes when rotate returns.
    rt::Frame frame("THEDAY_SETSELAH");
    app::daysheet::rotate_surveillance_posts();
  }

  DayTables tables_;
  int shown_ = 0;
  std::map<int, int> items_;          // code -> record of the shown sheet
  std::map<int, int> earlier_items_;  // code -> record of the earlier sheet
  int unrelated_item_ = 0;
};

// lasts is F_LASTS before the run, next the expected F_LASTS after it, and code the item code
// kCodes gives next; the cases cover both cycles, 0 to 15 then back to 1, and 16, 17, 18 then back
// to 16.
struct PostCase {
  double lasts;
  int next;
  int code;
};

class RotationStep : public Rotation, public ::testing::WithParamInterface<PostCase> {};

TEST_P(RotationStep, WorkerMovesToNextPostAndIsWrittenIntoItsItem) {
  const PostCase c = GetParam();
  int worker = tables_.add_worker("Ali", kGroup, c.lasts, "stores", "before");
  // The second-man field set beforehand must survive, showing the rotation writes only F_MAN1T and
  // F_MAN1B.
  daysheet_test::set_field("thedetails", items_[c.code], "F_MAN2T", "substitute");
  rotate();

  EXPECT_EQ(field("afrad", worker, "F_LASTS").number(), c.next);
  EXPECT_EQ(text("afrad", worker, "F_LASTST"), post_text(c.next));
  EXPECT_EQ(text("thedetails", items_[c.code], "F_MAN1T"), "Ali");
  EXPECT_EQ(text("thedetails", items_[c.code], "F_MAN1B"), "stores");
  EXPECT_EQ(text("thedetails", items_[c.code], "F_MAN2T"), "substitute");
  for (const auto& [code, recno] : items_) {
    if (code == c.code) continue;
    EXPECT_EQ(text("thedetails", recno, "F_MAN1T"), "") << "code " << code;
  }
  EXPECT_EQ(text("thedetails", unrelated_item_, "F_MAN1T"), "");
  // The rotation must leave afrad selected.
  EXPECT_EQ(dbf::alias(), "AFRAD");
}

// Every post index the program stores, so a wrong code anywhere in the table shows.
INSTANTIATE_TEST_SUITE_P(
    PostCycles, RotationStep,
    ::testing::Values(PostCase{0, 1, 55}, PostCase{1, 2, 56}, PostCase{2, 3, 57},
                      PostCase{3, 4, 58}, PostCase{4, 5, 59}, PostCase{5, 6, 60},
                      PostCase{6, 7, 66}, PostCase{7, 8, 67}, PostCase{8, 9, 68},
                      PostCase{9, 10, 69}, PostCase{10, 11, 70}, PostCase{11, 12, 71},
                      PostCase{12, 13, 73}, PostCase{13, 14, 74}, PostCase{14, 15, 75},
                      PostCase{15, 1, 55}, PostCase{16, 17, 63}, PostCase{17, 18, 64},
                      PostCase{18, 16, 62}),
    [](const ::testing::TestParamInfo<PostCase>& info) {
      // Names use the whole part of lasts; every case has a different one, so names stay unique,
      // such as from_post_15.
      return "from_post_" + std::to_string(static_cast<int>(info.param.lasts));
    });

// A worker at 0 goes to post 1, code 55, whose item exists on both sheets; the date match alone
// keeps the earlier sheet's item blank.
TEST_F(Rotation, OnlyTheShownSheetGetsTheWorker) {
  int worker = tables_.add_worker("Ali", kGroup, 0);
  rotate();
  EXPECT_EQ(text("thedetails", items_[55], "F_MAN1T"), "Ali");
  for (const auto& [code, recno] : earlier_items_)
    EXPECT_EQ(text("thedetails", recno, "F_MAN1T"), "") << "code " << code;
  EXPECT_EQ(field("afrad", worker, "F_LASTS").number(), 1);
}

// With item 58 recoded to 99, post 4 has no item on the shown sheet, so the worker at 3 keeps both
// F_LASTS and F_LASTST: he moves only if written into an item.
TEST_F(Rotation, WorkerWhoseNextPostHasNoItemOnTheSheetKeepsHisPost) {
  // The next post's item exists only on the earlier sheet.
  daysheet_test::set_field("thedetails", items_[58], "F_BANCODE", 99);
  int worker = tables_.add_worker("Ali", kGroup, 3, "", "post 3");
  rotate();
  EXPECT_EQ(field("afrad", worker, "F_LASTS").number(), 3);
  EXPECT_EQ(text("afrad", worker, "F_LASTST"), "post 3");
  EXPECT_EQ(text("thedetails", earlier_items_[58], "F_MAN1T"), "");
  EXPECT_EQ(text("thedetails", items_[58], "F_MAN1T"), "");
}

// 19 and -1 lead to no post of the list, so nothing is written into any item of either sheet.
TEST_F(Rotation, PostOutsideTheListLeavesTheWorkerAndEveryItemAsTheyAre) {
  int high = tables_.add_worker("High", kGroup, 19, "", "kept");
  int low = tables_.add_worker("Low", kGroup, -1, "", "kept");
  rotate();
  EXPECT_EQ(field("afrad", high, "F_LASTS").number(), 19);
  EXPECT_EQ(field("afrad", low, "F_LASTS").number(), -1);
  for (int w : {high, low}) EXPECT_EQ(text("afrad", w, "F_LASTST"), "kept");
  for (int recno = 1; recno <= daysheet_test::count("thedetails"); ++recno)
    EXPECT_EQ(text("thedetails", recno, "F_MAN1T"), "") << "record " << recno;
}

// Both move from 4 to 5 (code 59); the later worker in record order overwrites the item.
TEST_F(Rotation, TwoWorkersReachingOnePostBothTakeItAndTheLaterOneIsShown) {
  int first = tables_.add_worker("First", kGroup, 4, "a");
  int second = tables_.add_worker("Second", kGroup, 4, "b");
  rotate();
  EXPECT_EQ(field("afrad", first, "F_LASTS").number(), 5);
  EXPECT_EQ(field("afrad", second, "F_LASTS").number(), 5);
  EXPECT_EQ(text("thedetails", items_[59], "F_MAN1T"), "Second");
  EXPECT_EQ(text("thedetails", items_[59], "F_MAN1B"), "b");
}

// A second shown item of code 55 is added last; both items get the worker, and F_LASTST comes from
// the later record.
TEST_F(Rotation, LastMatchingItemInRecordOrderGivesTheText) {
  tables_.add_item(kShown, 55, "floor 1 night");
  int worker = tables_.add_worker("Ali", kGroup, 0);
  rotate();
  EXPECT_EQ(text("afrad", worker, "F_LASTST"), "floor 1 night");
  EXPECT_EQ(text("thedetails", items_[55], "F_MAN1T"), "Ali");
  EXPECT_EQ(text("thedetails", daysheet_test::count("thedetails"), "F_MAN1T"), "Ali");
}

// A goes 14 to 15 to 1 and B 17 to 18 to 16; the second run does not clear what the first run
// wrote.
TEST_F(Rotation, RunningTwiceMovesTheGroupTwoPosts) {
  int a = tables_.add_worker("A", kGroup, 14);
  int b = tables_.add_worker("B", kGroup, 17);
  rotate();
  rotate();
  EXPECT_EQ(field("afrad", a, "F_LASTS").number(), 1);        // 15, then 1
  EXPECT_EQ(field("afrad", b, "F_LASTS").number(), 16);       // 18, then 16
  EXPECT_EQ(text("thedetails", items_[75], "F_MAN1T"), "A");  // the first run's post keeps him
  EXPECT_EQ(text("thedetails", items_[55], "F_MAN1T"), "A");
  EXPECT_EQ(text("thedetails", items_[62], "F_MAN1T"), "B");
}

TEST_F(Rotation, WorkersOutsideTheGroupAreUntouched) {
  int other = tables_.add_worker("Other", kGroup + 1, 2, "", "post 2");
  rotate();
  EXPECT_EQ(field("afrad", other, "F_LASTS").number(), 2);
  EXPECT_EQ(text("afrad", other, "F_LASTST"), "post 2");
  for (int recno = 1; recno <= daysheet_test::count("thedetails"); ++recno)
    EXPECT_EQ(text("thedetails", recno, "F_MAN1T"), "") << "record " << recno;
}

// With F_DAYSEL set to 0, the group-0 worker moves and the group-3 worker stays at 0.
TEST_F(Rotation, NewSheetWithGroupZeroRotatesTheWorkersOfGroupZero) {
  daysheet_test::set_field("theday", shown_, "F_DAYSEL", 0);
  int zero = tables_.add_worker("Zero", 0, 0);
  int three = tables_.add_worker("Three", kGroup, 0);
  rotate();
  EXPECT_EQ(field("afrad", zero, "F_LASTS").number(), 1);
  EXPECT_EQ(field("afrad", three, "F_LASTS").number(), 0);
  EXPECT_EQ(text("thedetails", items_[55], "F_MAN1T"), "Zero");
}

}  // namespace
