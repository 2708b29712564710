// The day task sheet through the whole program: the real start-up and working folder (with the
// default task template), the main window's menu, a sheet opened, its group set, the rotation run
// (and the day list opened again after it) and the exit item; the tables are read back from the
// files once the program has ended.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dbf/table.h"
#include "platform/gui/forms.h"
#include "platform/gui/properties.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"
#include "tests/app/scenario_support.h"
#include "tests/app/shell/program_fixture.h"
#include "tools/workfolder/task_template.h"

namespace {

using gui::test::Answer;
using Path = std::vector<gui::test::UserText>;

const Path kDayList = {u8"تسجيل البيانات", u8"يومية مهام عمال الفندق"};
const Path kOpenDay = {u8"ملف", u8"فتح اليومية"};
const Path kRotate = {u8"عمليات على اليومية", u8"َضبط المهام من خلال مجموعة المراقبة"};
const Path kClose = {u8"ملف", u8"إغلاق"};
const Path kExit = {u8"ملف", u8"خروج"};

// Where the pictures of the forms go: $DAYSHEET_PICTURES, else the test's temporary folder.
std::string picture_path(const std::string& name) {
  const char* dir = std::getenv("DAYSHEET_PICTURES");
  return (dir ? std::string(dir) + "/" : ::testing::TempDir()) + name;
}

class DaySheetEndToEnd : public test::ProgramFixture {};

TEST_F(DaySheetEndToEnd, SheetOpenedGroupSetAndPostsRotatedThroughTheMainMenu) {
  ASSERT_NO_FATAL_FAILURE(
      add_record("data/afrad.dbf",
                 {{"F_NAME", "Salem"}, {"F_GROUP", 2}, {"F_LASTS", 15}, {"F_BRANCHT", "stores"}}));
  gui::test::Scenario s;
  s.choose_menu("win1", kDayList)
      .pick_date("winday", "datepicker", rt::make_date(2010, 1, 17))
      .choose_menu("winday", kOpenDay)
      .type("winset", "text1", "2")
      .choose_menu("winset", kRotate)
      .answer(Answer::Ok)
      .save_picture("winset", picture_path("winset_program.png"))
      .choose_menu("winset", kClose)
      .save_picture("winday", picture_path("winday_program.png"))
      .choose_menu("winday", kClose)
      .choose_menu("win1", kExit);
  EXPECT_EQ(run_program(s), 0);
  test::expect_ended_well(s);

  auto theday = open_table("data/theday.dbf");
  auto details = open_table("data/thedetails.dbf");
  auto afrad = open_table("data/afrad.dbf");
  ASSERT_TRUE(theday && details && afrad);
  ASSERT_EQ(theday->record_count(), 1);
  EXPECT_EQ(rt::rtrim(read(*theday, 1, "F_DAYDATE").text()), "2010/01/17");
  EXPECT_EQ(read(*theday, 1, "F_DAYSEL").number(), 2);

  const auto items = workfolder::task_template();
  ASSERT_EQ(details->record_count(), static_cast<int>(items.size()));
  const int post_1_code = workfolder::post_codes().front();
  for (int n = 1; n <= details->record_count(); ++n) {
    SCOPED_TRACE(n);
    const bool post_1 = read(*details, n, "F_BANCODE").number() == post_1_code;
    EXPECT_EQ(rt::rtrim(read(*details, n, "F_MAN1T").text()), post_1 ? "Salem" : "");
    EXPECT_EQ(rt::rtrim(read(*details, n, "F_BANTEXT").text()), items[n - 1].text);
  }
  // Post 15 is followed by post 1.
  EXPECT_EQ(read(*afrad, 1, "F_LASTS").number(), 1);
}

// The rotation's box is answered, the day list is closed through its menu while the sheet it
// opened is still up, then the sheet; the day list opens again and shows the same sheet: the
// program goes on after the rotation.
TEST_F(DaySheetEndToEnd, RotationThenTheDayListOpensAgain) {
  ASSERT_NO_FATAL_FAILURE(
      add_record("data/afrad.dbf", {{"F_NAME", "Salem"}, {"F_GROUP", 3}, {"F_LASTS", 4}}));
  const rt::Date day = rt::make_date(2010, 1, 18);
  gui::test::Scenario s;
  s.choose_menu("win1", kDayList)
      .pick_date("winday", "datepicker", day)
      .choose_menu("winday", kOpenDay)
      .type("winset", "text1", "3")
      .choose_menu("winset", kRotate)
      .answer(Answer::Ok)
      .choose_menu("winday", kClose)  // while the sheet it opened is still up
      .choose_menu("winset", kClose)
      .check([] {
        EXPECT_FALSE(gui::form_exists("winday") || gui::form_exists("winset"));
        EXPECT_EQ(gui::test::closed_forms_waiting(), 0u);
      })
      .choose_menu("win1", kDayList, gui::test::MenuInput::Keys)
      .pick_date("winday", "datepicker", day)
      .choose_menu("winday", kOpenDay, gui::test::MenuInput::Keys)
      .check([] {
        EXPECT_EQ(gui::get_property("winset", "text1", "value").number(), 3);
        EXPECT_EQ(gui::test::grid_rows("winday", "browse1").size(), 1u);
      })
      .choose_menu("winset", kClose)
      .choose_menu("winday", kClose)
      .choose_menu("win1", kExit);
  EXPECT_EQ(run_program(s), 0);
  test::expect_ended_well(s);

  auto theday = open_table("data/theday.dbf");
  auto afrad = open_table("data/afrad.dbf");
  ASSERT_TRUE(theday && afrad);
  ASSERT_EQ(theday->record_count(), 1);  // opened twice, made once
  EXPECT_EQ(rt::rtrim(read(*theday, 1, "F_DAYDATE").text()), "2010/01/18");
  EXPECT_EQ(read(*theday, 1, "F_DAYSEL").number(), 3);
  EXPECT_EQ(read(*afrad, 1, "F_LASTS").number(), 5);  // post 4 is followed by post 5
}

}  // namespace
