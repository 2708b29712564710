// The day task sheet through the whole program: the real start-up and working folder (with the
// default task template), the main window's menu, a sheet opened, its group set, the rotation run
// (and the day list opened again after it), another day opened while a sheet is up, and the exit
// item; the tables are read back from the files once the program has ended.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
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

// The texts of a column of a form's grid (1-based), without their trailing blanks.
std::vector<std::string> grid_column(const char* form, int column) {
  std::vector<std::string> out;
  for (const auto& row : gui::test::grid_rows(form, "browse1"))
    out.push_back(rt::rtrim(row.at(static_cast<size_t>(column - 1))));
  return out;
}

// A field of a record of theday, read while the program runs without moving anything.
rt::Value theday_field(int recno, const char* field) {
  dbf::Table* theday = dbf::table(dbf::area_of("theday"));
  return theday == nullptr ? rt::Value() : theday->read(recno, theday->field_index(field));
}

using Texts = std::vector<std::string>;
constexpr int kWorkerColumn = 4;  // "الفرد"
constexpr int kItemColumn = 5;    // "البيان"

// Two existing sheets, 2026/11/15 (groups 7, 15, 3) and 2026/11/16 (groups 7, 0, 0), each with
// its own items, a third one, 2026/11/17 of group 4, and one worker of each of those two groups,
// both without a post yet.
class SheetBoundToItsDay : public DaySheetEndToEnd {
 protected:
  void SetUp() override {
    DaySheetEndToEnd::SetUp();
    struct Day {
      const char* key;
      int sel, har, vac;
    };
    for (const Day& d :
         {Day{"2026/11/15", 7, 15, 3}, Day{"2026/11/16", 7, 0, 0}, Day{"2026/11/17", 4, 0, 0}})
      ASSERT_NO_FATAL_FAILURE(add_record(
          "data/theday.dbf",
          {{"F_DAYDATE", d.key}, {"F_DAYSEL", d.sel}, {"F_DAYHAR", d.har}, {"F_DAYVAC", d.vac}}));
    const int post_1 = workfolder::post_codes().front();
    struct Item {
      const char* key;
      int code;
      const char* text;
    };
    for (const Item& i :
         {Item{"2026/11/15", post_1, "floor 1 A"}, Item{"2026/11/15", 61, "kitchen A"},
          Item{"2026/11/16", post_1, "floor 1 B"}, Item{"2026/11/16", 61, "kitchen B"},
          Item{"2026/11/16", 65, "stores B"}, Item{"2026/11/17", post_1, "floor 1 C"}})
      ASSERT_NO_FATAL_FAILURE(
          add_record("data/thedetails.dbf",
                     {{"F_DAYDATE", i.key}, {"F_BANCODE", i.code}, {"F_BANTEXT", i.text}}));
    ASSERT_NO_FATAL_FAILURE(add_record(
        "data/afrad.dbf", {{"F_NAME", "Salem"}, {"F_GROUP", 7}, {"F_BRANCHT", "stores"}}));
    ASSERT_NO_FATAL_FAILURE(add_record("data/afrad.dbf", {{"F_NAME", "Hadi"}, {"F_GROUP", 4}}));
  }

  // The groups of each day in theday, read from the file once the program has ended.
  static std::vector<Texts> day_groups() {
    std::vector<Texts> out;
    auto theday = open_table("data/theday.dbf");
    if (!theday) return out;
    for (int n = 1; n <= theday->record_count(); ++n) {
      Texts day{rt::rtrim(read(*theday, n, "F_DAYDATE").text())};
      for (const char* f : {"F_DAYSEL", "F_DAYHAR", "F_DAYVAC"})
        day.push_back(rt::str(read(*theday, n, f).number()));
      for (std::string& t : day) t = rt::trim(t);
      out.push_back(day);
    }
    return out;
  }

  // What the files hold once the program has ended: the groups of each day, the worker of each
  // item (the items' texts unchanged), and the post Salem was moved to, Hadi (group 4) left as he
  // was.
  static void expect_files(const std::vector<Texts>& groups, const Texts& item_workers,
                           const char* salem_post_text) {
    EXPECT_EQ(day_groups(), groups);
    auto details = open_table("data/thedetails.dbf");
    ASSERT_TRUE(details);
    Texts texts, workers;
    for (int n = 1; n <= details->record_count(); ++n) {
      texts.push_back(rt::rtrim(read(*details, n, "F_BANTEXT").text()));
      workers.push_back(rt::rtrim(read(*details, n, "F_MAN1T").text()));
    }
    EXPECT_EQ(texts,
              (Texts{"floor 1 A", "kitchen A", "floor 1 B", "kitchen B", "stores B", "floor 1 C"}));
    EXPECT_EQ(workers, item_workers);
    auto afrad = open_table("data/afrad.dbf");
    ASSERT_TRUE(afrad);
    EXPECT_EQ(read(*afrad, 1, "F_LASTS").number(), 1);
    EXPECT_EQ(rt::rtrim(read(*afrad, 1, "F_LASTST").text()), salem_post_text);
    EXPECT_EQ(read(*afrad, 2, "F_LASTS").number(), 0);
  }

  static void expect_sheet(const char* key, const char* sel, const char* har, const char* vac,
                           const Texts& item_texts) {
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text4"), key);
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text1"), sel);
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text2"), har);
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text3"), vac);
    EXPECT_EQ(grid_column("winset", kItemColumn), item_texts);
  }
};

// The operator opens 11/15, leaves its sheet up, goes back to the day list and opens 11/16: the
// one sheet form now shows 11/16, and all it does concerns 11/16.
TEST_F(SheetBoundToItsDay, AnotherDayOpenedWhileTheSheetIsUpIsShownInItsForm) {
  gui::test::Scenario s;
  s.choose_menu("win1", kDayList)
      .pick_date("winday", "datepicker", rt::make_date(2026, 11, 15))
      .choose_menu("winday", kOpenDay)
      .check([] {
        expect_sheet("2026/11/15", "7", "15", "3", {"floor 1 A", "kitchen A"});
      })
      .select_row("winset", "browse1", 2)
      .pick_date("winday", "datepicker", rt::make_date(2026, 11, 16))
      .choose_menu("winday", kOpenDay)
      .check([] {
        EXPECT_EQ(gui::form_names().size(), 3u);  // win1, winday and the one sheet form
        expect_sheet("2026/11/16", "7", "0", "0", {"floor 1 B", "kitchen B", "stores B"});
        // The row chosen was the other day's: none is chosen now.
        EXPECT_EQ(gui::get_property("winset", "browse1", "value").number(), 0);
        // The boxes taking the new day's groups wrote into neither day.
        EXPECT_EQ(theday_field(1, "F_DAYHAR").number(), 15);
        EXPECT_EQ(theday_field(1, "F_DAYVAC").number(), 3);
        EXPECT_EQ(theday_field(2, "F_DAYHAR").number(), 0);
        EXPECT_EQ(theday_field(2, "F_DAYVAC").number(), 0);
      })
      .type("winset", "text3", "9")
      // With no row chosen, the update button writes into no item of either day.
      .type("winset", "text5", "Omar")
      .click("winset", "btnupdate")
      .choose_menu("winset", kRotate)
      .answer(Answer::Ok)
      .check([] {
        EXPECT_EQ(grid_column("winset", kItemColumn),
                  (Texts{"floor 1 B", "kitchen B", "stores B"}));
        EXPECT_EQ(grid_column("winset", kWorkerColumn), (Texts{"Salem", "", ""}));
      })
      .save_picture("winset", picture_path("winset_second_day.png"))
      .choose_menu("winset", kClose)
      .check([] {
        EXPECT_EQ(grid_column("winday", 3), (Texts{"3", "9", "0"}));
      })
      .choose_menu("winday", kClose)
      .choose_menu("win1", kExit);
  EXPECT_EQ(run_program(s), 0);
  test::expect_ended_well(s);

  expect_files({{"2026/11/15", "7", "15", "3"},
                {"2026/11/16", "7", "0", "9"},
                {"2026/11/17", "4", "0", "0"}},
               {"", "", "Salem", "", "", ""}, "floor 1 B");
}

// theday's current record is moved to 11/17 (group 4) by other code of the program while the
// sheet of 11/15 is up (a check stands in for it: the one form input that moves it, opening a day
// from the day list, brings that day into the sheet): the boxes, the grid and the rotation still
// concern 11/15.
TEST_F(SheetBoundToItsDay, SheetKeepsItsDayWhenThedaysCurrentRecordMoves) {
  gui::test::Scenario s;
  s.choose_menu("win1", kDayList)
      .pick_date("winday", "datepicker", rt::make_date(2026, 11, 15))
      .choose_menu("winday", kOpenDay)
      .check([] {
        dbf::select_alias("theday");
        dbf::go(3);
        dbf::select_alias("afrad");
      })
      .type("winset", "text2", "8")
      .choose_menu("winset", kRotate)
      .answer(Answer::Ok)
      .check([] {
        EXPECT_EQ(grid_column("winset", kItemColumn), (Texts{"floor 1 A", "kitchen A"}));
        EXPECT_EQ(grid_column("winset", kWorkerColumn), (Texts{"Salem", ""}));
        // The sheet's writes leave theday where the other code put it.
        dbf::select_alias("theday");
        EXPECT_EQ(dbf::recno(), 3);
      })
      .choose_menu("winset", kClose)
      .choose_menu("winday", kClose)
      .choose_menu("win1", kExit);
  EXPECT_EQ(run_program(s), 0);
  test::expect_ended_well(s);

  expect_files(
      {{"2026/11/15", "7", "8", "3"}, {"2026/11/16", "7", "0", "0"}, {"2026/11/17", "4", "0", "0"}},
      {"Salem", "", "", "", "", ""}, "floor 1 A");
}

}  // namespace
