// Scenarios of the day task sheet on the offscreen platform: a stand-in main window opens the day
// list, the test driver picks dates and drives both forms, and the tables are read directly.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cstdlib>
#include <fstream>

#include "app/daysheet/dayobj_action.h"
#include "app/daysheet/register.h"
#include "app/daysheet/theday_class.h"
#include "app/shell/calldll32.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/kit.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"
#include "tests/app/daysheet/day_tables.h"
#include "tests/app/every_layer_reset.h"
#include "tests/app/scenario_support.h"

namespace {

using daysheet_test::count;
using daysheet_test::field;
using daysheet_test::text;
using gui::test::Answer;
using gui::test::Scenario;

const std::vector<gui::test::UserText> kOpenDayList = {u8"تسجيل البيانات",
                                                       u8"يومية مهام عمال الفندق"};
const std::vector<gui::test::UserText> kOpenDay = {u8"ملف", u8"فتح اليومية"};
const std::vector<gui::test::UserText> kClose = {u8"ملف", u8"إغلاق"};
const std::vector<gui::test::UserText> kRotate = {u8"عمليات على اليومية",
                                                  u8"َضبط المهام من خلال مجموعة المراقبة"};
const rt::Date kJan17 = rt::make_date(2010, 1, 17);
const rt::Date kJan18 = rt::make_date(2010, 1, 18);

// Where the pictures of the forms go: $DAYSHEET_PICTURES, else the test's temporary folder.
std::string picture_path(const std::string& name) {
  const char* dir = std::getenv("DAYSHEET_PICTURES");
  return (dir ? std::string(dir) + "/" : ::testing::TempDir()) + name;
}

bool is_png(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, sizeof magic);
  return in && std::string(magic + 1, 3) == "PNG";
}

// The program's set-up as the main circuit procedure makes it: TRUE and FALSE, the date format,
// DAYOBJ as its private, and a main window whose menu item sends window to DAYOBJ.
class DaySheetForms : public ::testing::Test {
 protected:
  DaySheetForms() {
    gui::register_routines();
    hdll::register_routines();
    app::register_daysheet_routines();
    rt::declare_public("TRUE");
    rt::declare_public("FALSE");
    rt::public_var("TRUE") = true;
    rt::public_var("FALSE") = false;
    rt::set_century(true);
    rt::set_date_format("yyyy/mm/dd");
    gui::kit_init();
    tables_.add_template_item(55, "floor 1");
    tables_.add_template_item(61, "kitchen");
    tables_.add_template_item(62, "floor 7");
    worker_ = tables_.add_worker("Ali", 0, 0, "stores");
  }

  // Runs the scenario inside the stand-in main window, whose one item sends window to a new
  // DAYOBJ; the last step closes the window through the window system.
  static void run(Scenario& s) {
    rt::Frame frame("R8555908324_1");
    rt::declare_private("DAYOBJ", rt::call("THEDAY"));
    test::run_in_stand_in_main_window(s, [] {
      gui::define_menu_popup(rt::ar(u8"تسجيل البيانات"));
      gui::define_menu_item(rt::ar(u8"يومية مهام عمال الفندق"),
                            app::daysheet::send_to_dayobj("window"));
      gui::end_menu_popup();
    });
  }

  // Opens the day list and the sheet of `date`.
  static Scenario& open_sheet(Scenario& s, rt::Date date, bool open_list = true) {
    if (open_list) s.choose_menu("win1", kOpenDayList);
    return s.pick_date("winday", "datepicker", date).choose_menu("winday", kOpenDay);
  }

  static std::vector<std::string> grid_column(const char* form, int column) {
    std::vector<std::string> out;
    for (const auto& row : gui::test::grid_rows(form, "browse1"))
      out.push_back(rt::trim(row.at(static_cast<size_t>(column - 1))));
    return out;
  }

  // The rotation's one message: the OK box "تم الانتهاء" titled "حسنا".
  static void expect_only_the_done_box(const Scenario& s) {
    ASSERT_EQ(s.messages().size(), 1u);
    EXPECT_EQ(s.messages()[0].kind, "MSGBOX");
    EXPECT_EQ(s.messages()[0].text, rt::ar(u8"تم الانتهاء"));
    EXPECT_EQ(s.messages()[0].title, rt::ar(u8"حسنا"));
  }

  test::EveryLayerReset reset_;  // made first and gone last: the tables come after the reset
  rt::RoutineScope routines_;    // the routines go with the test
  daysheet_test::DayTables tables_;
  int worker_ = 0;
};

TEST_F(DaySheetForms, NewDateMakesOneSheetAndOpeningItAgainMakesNothing) {
  Scenario s;
  open_sheet(s, kJan17);
  s.check([] {
    EXPECT_EQ(count("theday"), 1);
    EXPECT_EQ(text("theday", 1, "F_DAYDATE"), "2010/01/17");
    ASSERT_EQ(count("thedetails"), 3);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(text("thedetails", n, "F_MAN1T"), "");
    EXPECT_EQ(grid_column("winset", 5),
              (std::vector<std::string>{"floor 1", "kitchen", "floor 7"}));
    EXPECT_EQ(gui::get_property("winset", "text1", "value").number(), 0);
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text4"), "2010/01/17");
    // Both forms are laid out right to left, switched only once all their controls existed.
    for (const char* form : {"winday", "winset"}) {
      EXPECT_TRUE(gui::test::form_info(form).right_to_left) << form;
      for (const auto& c : gui::test::controls(form))
        EXPECT_EQ(c.style_at_creation & gui::kExStyleLayoutRtl, 0u) << form << " " << c.name;
    }
  });
  s.choose_menu("winset", kClose);
  open_sheet(s, kJan17, /*open_list=*/false);
  s.check([] {
    EXPECT_EQ(count("theday"), 1);
    EXPECT_EQ(count("thedetails"), 3);
    EXPECT_EQ(grid_column("winset", 5).size(), 3u);
  });
  s.choose_menu("winset", kClose).choose_menu("winday", kClose);
  run(s);
}

// The group boxes show the groups of the sheet opened, not those of a new one.
TEST_F(DaySheetForms, GroupBoxesShowTheSheetsGroups) {
  const int day = tables_.add_day("2010/01/17", 5);
  daysheet_test::set_field("theday", day, "F_DAYHAR", 6);
  daysheet_test::set_field("theday", day, "F_DAYVAC", 7);
  Scenario s;
  open_sheet(s, kJan17);
  s.check([] {
    EXPECT_EQ(count("theday"), 1);
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text1"), "5");
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text2"), "6");
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text3"), "7");
  });
  s.choose_menu("winset", kClose).choose_menu("winday", kClose);
  run(s);
}

TEST_F(DaySheetForms, SheetListsOnlyItsOwnItems) {
  tables_.add_day("2010/01/16");
  tables_.add_item("2010/01/16", 55, "old floor 1");
  Scenario s;
  open_sheet(s, kJan17);
  s.check([] {
    EXPECT_EQ(grid_column("winset", 5),
              (std::vector<std::string>{"floor 1", "kitchen", "floor 7"}));
    dbf::select_alias("thedetails");
    EXPECT_EQ(dbf::filter_text(), "thedetails->f_daydate = theday->f_daydate");
  });
  s.choose_menu("winset", kClose).check([] {
    dbf::select_alias("thedetails");
    EXPECT_EQ(dbf::filter_text(), "1=1");
  });
  s.choose_menu("winday", kClose);
  run(s);
}

TEST_F(DaySheetForms, EveryKeystrokeInAGroupBoxSavesAllThreeBoxes) {
  Scenario s;
  open_sheet(s, kJan17);
  // Behind the boxes' back: the boxes still show 0, so a save of all three writes 0 here.
  s.check([] { daysheet_test::set_field("theday", 1, "F_DAYHAR", 9); });
  s.type("winset", "text1", "1").check([] {
    EXPECT_EQ(field("theday", 1, "F_DAYSEL").number(), 1);
    EXPECT_EQ(field("theday", 1, "F_DAYHAR").number(), 0);
    daysheet_test::set_field("theday", 1, "F_DAYVAC", 9);
  });
  s.type("winset", "text1", "2", /*clear=*/false).check([] {
    EXPECT_EQ(field("theday", 1, "F_DAYSEL").number(), 12);
    EXPECT_EQ(field("theday", 1, "F_DAYVAC").number(), 0);
  });
  s.type("winset", "text3", "5").check([] {
    EXPECT_EQ(field("theday", 1, "F_DAYSEL").number(), 12);
    EXPECT_EQ(field("theday", 1, "F_DAYVAC").number(), 5);
  });
  s.type("winset", "text1", "").check([] {
    EXPECT_EQ(field("theday", 1, "F_DAYSEL").number(), 0);
    EXPECT_EQ(field("theday", 1, "F_DAYVAC").number(), 5);
  });
  s.type("winset", "text2", "7");
  s.choose_menu("winset", kClose).check([] {
    // The day list shows the groups typed in the sheet form.
    EXPECT_EQ(grid_column("winday", 1), std::vector<std::string>{"7"});
    EXPECT_EQ(grid_column("winday", 3), std::vector<std::string>{"5"});
  });
  s.save_picture("winday", picture_path("winday.png"));
  s.choose_menu("winday", kClose);
  run(s);
  EXPECT_TRUE(is_png(picture_path("winday.png")));
}

// The width of a field of the open table `alias`.
int width_of(const char* alias, const char* name) {
  const dbf::Table* t = dbf::table(dbf::area_of(alias));
  return t == nullptr ? 0 : t->fields().at(static_cast<size_t>(t->field_index(name))).length;
}

// Fifteen digits typed into each group box: each box stops at the digits its field holds, every
// keystroke's save goes through, and the sheet keeps the typed numbers.
TEST_F(DaySheetForms, GroupNumbersStopAtTheirFieldsWidth) {
  const std::string typed = "987654321098765";
  struct Box {
    const char* name;
    const char* field;
  };
  const Box boxes[] = {{"text1", "F_DAYSEL"}, {"text2", "F_DAYHAR"}, {"text3", "F_DAYVAC"}};
  Scenario s;
  open_sheet(s, kJan17);
  for (const Box& b : boxes) {
    s.type("winset", b.name, typed)
        .check(
            [b, typed] {
              const std::string kept =
                  typed.substr(0, static_cast<size_t>(width_of("theday", b.field)));
              ASSERT_LT(kept.size(), typed.size());
              EXPECT_EQ(gui::test::shown_text_utf8("winset", b.name), kept);
              EXPECT_EQ(field("theday", 1, b.field).number(), std::stod(kept));
            },
            b.name);
  }
  s.choose_menu("winset", kClose).choose_menu("winday", kClose);
  run(s);
  for (const Box& b : boxes) EXPECT_GT(field("theday", 1, b.field).number(), 0) << b.field;
}

// The day list's group cells stop at the digits their fields hold: a number of 11 or 12 digits
// goes in as the digits the cell shows, and letters leave the field as it was.
TEST_F(DaySheetForms, GroupCellsOfTheDayListStopAtTheirFieldsWidth) {
  tables_.add_day("2010/01/16", 7);
  struct CellCase {
    int column;  // 1 "مجموعة الادارة", 2 "مجموعة المراقبة", 3 "مجموعة الاجازة"
    const char* field;
    std::string typed;
    std::string kept;  // the field's digits afterwards, as the cell shows them
  };
  const std::string eleven = "98765432101", twelve = "123456789012";
  const size_t width = static_cast<size_t>(width_of("theday", "F_DAYSEL"));
  ASSERT_LT(width, eleven.size());
  const CellCase cases[] = {
      {2, "F_DAYSEL", "xyz", "7"},
      {2, "F_DAYSEL", eleven, eleven.substr(0, width)},
      {2, "F_DAYSEL", twelve, twelve.substr(0, width)},
      {1, "F_DAYHAR", twelve, twelve.substr(0, width)},
      {3, "F_DAYVAC", eleven, eleven.substr(0, width)},
  };
  Scenario s;
  s.choose_menu("win1", kOpenDayList);
  for (const CellCase& c : cases) {
    ASSERT_EQ(static_cast<size_t>(width_of("theday", c.field)), width);
    s.edit_cell("winday", "browse1", 1, c.column, c.typed)
        .check(
            [&c] {
              EXPECT_EQ(field("theday", 1, c.field).number(), std::stod(c.kept));
              EXPECT_EQ(grid_column("winday", c.column), std::vector<std::string>{c.kept});
            },
            c.typed);
  }
  s.choose_menu("winday", kClose);
  run(s);
}

// Arabic with its vowel marks typed past the width of every field of a task item: the four boxes
// of the update button ("الفرد" first) and the grid's cell editors stop at their field's width,
// and what they show is what the item stores, byte for byte (one byte a character in
// Windows-1256).
TEST_F(DaySheetForms, RowBoxesAndCellEditorsStopAtTheirFieldsWidth) {
  std::string typed;
  for (int i = 0; i < 8; ++i) typed += rt::ar(u8"مُحَمَّد ");
  const std::string typed_utf8 = rt::to_utf8(typed);
  struct Into {
    const char* box;
    const char* field;
  };
  // The boxes, and the grid's columns 1 to 4 in the same fields' reverse order.
  const Into boxes[] = {
      {"text5", "F_MAN1T"}, {"text6", "F_MAN1B"}, {"text7", "F_MAN2T"}, {"text8", "F_MAN2B"}};
  const char* const columns[] = {"F_MAN2B", "F_MAN2T", "F_MAN1B", "F_MAN1T"};
  const auto expect_first_characters = [&typed](const std::string& shown, const char* name) {
    const size_t width = static_cast<size_t>(width_of("thedetails", name));
    ASSERT_LT(width, typed.size());
    EXPECT_EQ(rt::from_utf8(shown), typed.substr(0, width)) << name;
  };
  const auto expect_stored = [](int recno, const char* name, const std::string& shown) {
    const std::string stored = field("thedetails", recno, name).text();
    EXPECT_EQ(stored.size(), static_cast<size_t>(width_of("thedetails", name))) << name;
    EXPECT_EQ(rt::to_utf8(stored), shown) << name;
  };
  std::vector<std::string> shown_in_boxes(std::size(boxes)), shown_in_cells(std::size(columns));
  Scenario s;
  open_sheet(s, kJan17);
  for (const Into& b : boxes) s.type("winset", b.box, typed_utf8);
  s.check([&] {
    for (size_t i = 0; i < std::size(boxes); ++i) {
      shown_in_boxes[i] = gui::test::shown_text_utf8("winset", boxes[i].box);
      expect_first_characters(shown_in_boxes[i], boxes[i].field);
    }
  });
  s.select_row("winset", "browse1", 2).click("winset", "btnupdate").check([&] {
    for (size_t i = 0; i < std::size(boxes); ++i)
      expect_stored(2, boxes[i].field, shown_in_boxes[i]);
  });
  // Enter on row 3 edits its cells one after another; the fifth, the item's text, is left.
  s.select_row("winset", "browse1", 3).press("winset", "browse1", Qt::Key_Return);
  for (size_t i = 0; i < std::size(columns); ++i) {
    test::type_in_cell_editor(s, "winset", typed_utf8, [&, i](const std::string& now) {
      expect_first_characters(now, columns[i]);
      shown_in_cells[i] = now;
    });
  }
  s.type_focused("winset", "", Qt::Key_Escape).check([&] {
    for (size_t i = 0; i < std::size(columns); ++i) expect_stored(3, columns[i], shown_in_cells[i]);
    EXPECT_EQ(text("thedetails", 3, "F_BANTEXT"), "floor 7");
  });
  s.choose_menu("winset", kClose).choose_menu("winday", kClose);
  run(s);
}

// A confirmed cell edit goes at once into that field of the record the row shows: the sheet's
// rows are its own items (here behind an earlier sheet's item), the day list's rows every day.
TEST_F(DaySheetForms, EditedCellsGoIntoTheRecordsTheirRowsShow) {
  tables_.add_day("2010/01/16");
  const int earlier_item = tables_.add_item("2010/01/16", 55, "old floor 1");
  Scenario s;
  open_sheet(s, kJan17);
  s.edit_cell("winset", "browse1", 2, 4, "Omar").edit_cell("winset", "browse1", 1, 5, "gate");
  s.check([earlier_item] {
    EXPECT_EQ(text("thedetails", 3, "F_MAN1T"), "Omar");  // the sheet's second item
    EXPECT_EQ(text("thedetails", 2, "F_BANTEXT"), "gate");
    EXPECT_EQ(text("thedetails", earlier_item, "F_BANTEXT"), "old floor 1");
    EXPECT_EQ(text("thedetails", earlier_item, "F_MAN1T"), "");
  });
  s.choose_menu("winset", kClose);
  s.edit_cell("winday", "browse1", 2, 2, "4").check([] {
    EXPECT_EQ(field("theday", 2, "F_DAYSEL").number(), 4);
    EXPECT_EQ(field("theday", 1, "F_DAYSEL").number(), 0);
  });
  // A day key changed in the day list leaves its items behind: the sheet then shows none.
  s.edit_cell("winday", "browse1", 2, 4, "2010/01/19");
  s.pick_date("winday", "datepicker", rt::make_date(2010, 1, 19)).choose_menu("winday", kOpenDay);
  s.check([] {
    EXPECT_EQ(count("theday"), 2);
    EXPECT_TRUE(grid_column("winset", 5).empty());
  });
  s.choose_menu("winset", kClose).choose_menu("winday", kClose);
  run(s);
}

TEST_F(DaySheetForms, UpdateWritesTheFourBoxesIntoTheSelectedItemOnly) {
  Scenario s;
  open_sheet(s, kJan17);
  s.type("winset", "text5", "Omar")
      .type("winset", "text6", "kitchen")
      .type("winset", "text7", "Hadi");
  s.check([] { daysheet_test::set_field("thedetails", 2, "F_MAN2B", "old"); });
  s.click("winset", "btnupdate").check([] {
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(text("thedetails", n, "F_MAN1T"), "") << n;
    EXPECT_EQ(text("thedetails", 2, "F_MAN2B"), "old");
  });
  s.select_row("winset", "browse1", 2).click("winset", "btnupdate").check([] {
    EXPECT_EQ(text("thedetails", 2, "F_MAN1T"), "Omar");
    EXPECT_EQ(text("thedetails", 2, "F_MAN1B"), "kitchen");
    EXPECT_EQ(text("thedetails", 2, "F_MAN2T"), "Hadi");
    EXPECT_EQ(text("thedetails", 2, "F_MAN2B"), "");  // the empty box writes an empty text
    EXPECT_EQ(text("thedetails", 1, "F_MAN1T"), "");
    EXPECT_EQ(text("thedetails", 3, "F_MAN1T"), "");
    EXPECT_EQ(grid_column("winset", 4), (std::vector<std::string>{"", "Omar", ""}));
    EXPECT_EQ(gui::get_property("winset", "text5", "value").text(), "Omar");
  });
  s.save_picture("winset", picture_path("winset.png"));
  s.choose_menu("winset", kClose).choose_menu("winday", kClose);
  run(s);
  EXPECT_TRUE(is_png(picture_path("winset.png")));
}

TEST_F(DaySheetForms, RotationFromTheMenuFillsTheSheetAndSaysDone) {
  Scenario s;
  open_sheet(s, kJan17);
  s.choose_menu("winset", kRotate).answer(Answer::Ok).check([this] {
    EXPECT_EQ(field("afrad", worker_, "F_LASTS").number(), 1);
    EXPECT_EQ(text("thedetails", 1, "F_MAN1T"), "Ali");
    EXPECT_EQ(grid_column("winset", 4), (std::vector<std::string>{"Ali", "", ""}));
  });
  s.choose_menu("winset", kClose).choose_menu("winday", kClose);
  run(s);
  expect_only_the_done_box(s);
}

TEST_F(DaySheetForms, RotationWithNoWorkerOfTheGroupChangesNothingAndStillSaysDone) {
  Scenario s;
  open_sheet(s, kJan17);
  // The group typed into the sheet is the one the rotation takes; Ali is of group 0.
  s.type("winset", "text1", "5");
  s.choose_menu("winset", kRotate).answer(Answer::Ok).check([this] {
    EXPECT_EQ(field("afrad", worker_, "F_LASTS").number(), 0);
    for (int n = 1; n <= count("thedetails"); ++n) EXPECT_EQ(text("thedetails", n, "F_MAN1T"), "");
  });
  s.choose_menu("winset", kClose).choose_menu("winday", kClose);
  run(s);
  expect_only_the_done_box(s);
}

// A date without a sheet, opened while the form shows another: the sheet is made and the one
// form shows it, its boxes at 0 and its grid listing its new items, and writes into it alone.
// Opening the date shown again changes nothing.
TEST_F(DaySheetForms, NewDateOpenedWhileTheSheetIsUpIsMadeAndShownInTheForm) {
  Scenario s;
  open_sheet(s, kJan17);
  s.type("winset", "text1", "3");
  open_sheet(s, kJan18, /*open_list=*/false);
  s.check([] {
    EXPECT_EQ(count("theday"), 2);
    EXPECT_EQ(count("thedetails"), 6);
    EXPECT_EQ(gui::form_names().size(), 3u);  // win1, winday and one winset
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text4"), "2010/01/18");
    for (const char* box : {"text1", "text2", "text3"})
      EXPECT_EQ(gui::test::shown_text_utf8("winset", box), "0") << box;
    EXPECT_EQ(gui::test::grid_rows("winset", "browse1").size(), 3u);
    dbf::select_alias("thedetails");
    EXPECT_EQ(dbf::filter_text(), "thedetails->f_daydate = theday->f_daydate");
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(dbf::passes_filter(dbf::current_area(), n), n > 3) << n;
  });
  s.type("winset", "text2", "4").check([] {
    EXPECT_EQ(field("theday", 2, "F_DAYSEL").number(), 0);
    EXPECT_EQ(field("theday", 2, "F_DAYHAR").number(), 4);
    EXPECT_EQ(field("theday", 1, "F_DAYSEL").number(), 3);
    EXPECT_EQ(field("theday", 1, "F_DAYHAR").number(), 0);
  });
  open_sheet(s, kJan18, /*open_list=*/false);
  s.check([] {
    EXPECT_EQ(count("theday"), 2);
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text2"), "4");
    EXPECT_EQ(field("theday", 2, "F_DAYHAR").number(), 4);
  });
  s.choose_menu("winset", kClose).check([] {
    dbf::select_alias("thedetails");
    EXPECT_EQ(dbf::filter_text(), "1=1");
    EXPECT_EQ(grid_column("winday", 1), (std::vector<std::string>{"0", "4"}));
  });
  s.choose_menu("winday", kClose);
  run(s);
}

TEST_F(DaySheetForms, ClosingTheSheetAfterTheDayListIsGoneRefreshesNothing) {
  Scenario s;
  open_sheet(s, kJan17);
  s.choose_menu("winday", kClose);
  s.check([] { EXPECT_FALSE(gui::form_exists("winday")); });
  s.choose_menu("winset", kClose).check([] { EXPECT_FALSE(gui::form_exists("winset")); });
  // The day list opens again afterwards: both open flags were cleared.
  s.choose_menu("win1", kOpenDayList).check([] { EXPECT_TRUE(gui::form_exists("winday")); });
  s.choose_menu("winday", kClose);
  run(s);
}

TEST_F(DaySheetForms, DayListChosenTwiceStaysOneForm) {
  Scenario s;
  s.choose_menu("win1", kOpenDayList).choose_menu("win1", kOpenDayList).check([] {
    EXPECT_EQ(gui::form_names().size(), 2u);
  });
  s.choose_menu("winday", kClose);
  run(s);
}

// The two forms as the user sees them: window, menus, every control in creation order with its
// kind, place, size, caption, font and colours, and the grids' columns.
struct ControlRow {
  const char* name;
  const char* kind;
  int x, y, width, height;
  const char8_t* caption;
  gui::Colour back, fore;
  const char* font;  // nullptr: the kit's own font, not checked
  int font_size;
};

constexpr gui::Colour kWhite{255, 255, 255};
constexpr gui::Colour kBlack{0, 0, 0};
constexpr gui::Colour kGroupLabel{244, 208, 241};
constexpr gui::Colour kRowLabel{232, 244, 253};
constexpr gui::Colour kGroupBox{0, 255, 128};

void expect_day_form(const char* form, std::u8string_view title, int width, int height) {
  SCOPED_TRACE(form);
  const gui::test::FormInfo f = gui::test::form_info(form);
  EXPECT_EQ(f.title, rt::ar(title));
  EXPECT_EQ(f.width, width);
  EXPECT_EQ(f.height, height);
  EXPECT_EQ(f.back, kWhite);
  EXPECT_TRUE(f.no_minimize);
  EXPECT_TRUE(f.no_maximize);
  EXPECT_TRUE(f.no_size);
  EXPECT_TRUE(f.no_sysmenu);
  EXPECT_FALSE(f.topmost);
  EXPECT_FALSE(f.main);
  EXPECT_EQ(f.parent, "win1");
  EXPECT_EQ(f.icon, "");
}

void expect_day_controls(const char* form, const std::vector<ControlRow>& rows) {
  const std::vector<gui::test::ControlInfo> got = gui::test::controls(form);
  ASSERT_EQ(got.size(), rows.size()) << form;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ControlRow& r = rows[i];
    const gui::test::ControlInfo& c = got[i];
    SCOPED_TRACE(std::string(form) + "." + r.name);
    EXPECT_EQ(c.name, r.name);
    EXPECT_EQ(c.kind, r.kind);
    EXPECT_EQ(c.x, r.x);
    EXPECT_EQ(c.y, r.y);
    EXPECT_EQ(c.width, r.width);
    EXPECT_EQ(c.height, r.height);
    EXPECT_EQ(c.caption, rt::ar(r.caption));
    if (std::string(r.kind) == "PICTURE" || r.font == nullptr) continue;
    EXPECT_EQ(c.back, r.back);
    EXPECT_EQ(c.fore, r.fore);
    EXPECT_EQ(c.font_name, r.font);
    EXPECT_EQ(c.font_size, r.font_size);
  }
}

void expect_menu(const char* form, const std::vector<gui::test::MenuEntry>& want) {
  const std::vector<gui::test::MenuEntry> got = gui::test::menu_entries(form);
  ASSERT_EQ(got.size(), want.size()) << form;
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(std::string(form) + " menu entry " + std::to_string(i));
    EXPECT_EQ(got[i].level, want[i].level);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].caption, want[i].caption);
  }
}

QLineEdit* line_edit(const char* form, const char* box) {
  auto* edit = qobject_cast<QLineEdit*>(gui::test::control_widget(form, box));
  if (edit == nullptr) throw std::runtime_error(std::string("no text box ") + box);
  return edit;
}

std::vector<std::string> headers(std::initializer_list<std::u8string_view> texts) {
  std::vector<std::string> out;
  for (std::u8string_view t : texts) out.push_back(rt::ar(t));
  return out;
}

TEST_F(DaySheetForms, BothFormsAreLaidOutAsTabled) {
  using gui::test::MenuEntryKind;
  const std::vector<ControlRow> winday = {
      {"image1", "PICTURE", 0, 0, 800, 600, u8"Image\\back.jpg", {}, {}, nullptr, 0},
      {"lbl1", "LABEL", 429, 54, 130, 30, u8"تاريخ اليومية", {253, 153, 142}, kWhite, "Arial", 18},
      {"datepicker", "DATEPICKER", 262, 58, 160, 24, u8"", kWhite, kBlack, "Arial", 14},
      {"browse1", "BROWSE", 2, 112, 670, 200, u8"", kWhite, kBlack, "Arial", 14},
  };
  const std::vector<ControlRow> winset = {
      {"image1", "PICTURE", 0, 0, 800, 600, u8"Image\\back.jpg", {}, {}, nullptr, 0},
      {"browse1", "BROWSE", 0, 83, 760, 300, u8"", kWhite, kBlack, "Arial", 14},
      {"lbl1", "LABEL", 517, 13, 110, 30, u8" مجموعة المراقبة", kGroupLabel, kBlack, "Arial", 14},
      {"text1", "TEXTBOX", 542, 47, 60, 30, u8"", kGroupBox, kBlack, "Arial", 14},
      {"lbl2", "LABEL", 410, 13, 100, 30, u8"مجموعة الادارة", kGroupLabel, kBlack, "Arial", 14},
      {"text2", "TEXTBOX", 430, 47, 60, 30, u8"", kGroupBox, kBlack, "Arial", 14},
      {"lbl3", "LABEL", 304, 13, 100, 30, u8"مجموعة الاجازة", kGroupLabel, kBlack, "Arial", 14},
      {"text3", "TEXTBOX", 326, 47, 60, 30, u8"", kGroupBox, kBlack, "Arial", 14},
      {"lbl4", "LABEL", 644, 12, 100, 30, u8"تاريخ اليومية", kGroupLabel, kBlack, "Arial", 14},
      {"text4", "TEXTBOX", 635, 44, 120, 30, u8"", {0, 255, 64}, {64, 0, 64}, "Arial", 14},
      {"lbl5", "LABEL", 689, 396, 50, 30, u8"الفرد", kRowLabel, kBlack, "Arial", 14},
      {"lbl6", "LABEL", 687, 430, 50, 30, u8"الفرع", kRowLabel, kBlack, "Arial", 14},
      {"text5", "TEXTBOX", 471, 396, 200, 30, u8"", kWhite, kBlack, "Arial", 14},
      {"text6", "TEXTBOX", 470, 430, 200, 30, u8"", kWhite, kBlack, "Arial", 14},
      {"lbl7", "LABEL", 403, 394, 50, 30, u8"البديل", kRowLabel, kBlack, "Arial", 14},
      {"lbl8", "LABEL", 402, 435, 50, 30, u8"الفرع", kRowLabel, kBlack, "Arial", 14},
      {"text7", "TEXTBOX", 188, 393, 200, 30, u8"", kWhite, kBlack, "Arial", 14},
      {"text8", "TEXTBOX", 189, 431, 200, 30, u8"", kWhite, kBlack, "Arial", 14},
      // The update button keeps the kit's own font and colours.
      {"btnupdate", "BUTTON", 16, 391, 100, 70, u8"تحديث البيانات", {}, {}, nullptr, 0},
  };
  Scenario s;
  // Before a date is picked, the date picker shows today.
  s.choose_menu("win1", kOpenDayList).check([] {
    EXPECT_EQ(gui::get_property("winday", "datepicker", "value").date(), rt::today());
  });
  open_sheet(s, kJan17, /*open_list=*/false);
  s.check([&] {
    expect_day_form("winday", u8"اليومية", 685, 384);
    expect_day_controls("winday", winday);
    expect_menu("winday", {{1, MenuEntryKind::Popup, rt::ar(u8"ملف")},
                           {2, MenuEntryKind::Item, rt::ar(u8"فتح اليومية")},
                           {2, MenuEntryKind::Item, rt::ar(u8"إغلاق")}});
    EXPECT_EQ(gui::test::grid_headers("winday", "browse1"),
              headers({u8"مجموعة الادارة", u8"مجموعة المراقبة", u8"مجموعة الاجازة", u8"اليوم"}));

    expect_day_form("winset", u8" محتويات اليومية", 770, 532);
    expect_day_controls("winset", winset);
    expect_menu("winset", {{1, MenuEntryKind::Popup, rt::ar(u8"ملف")},
                           {2, MenuEntryKind::Item, rt::ar(u8"إغلاق")},
                           {1, MenuEntryKind::Popup, rt::ar(u8"عمليات على اليومية")},
                           {2, MenuEntryKind::Item, rt::ar(u8"َضبط المهام من خلال مجموعة المراقبة")},
                           {2, MenuEntryKind::Separator, ""}});
    EXPECT_EQ(gui::test::grid_headers("winset", "browse1"),
              headers({u8"فرع البديل", u8"اسم البديل", u8"الفرع", u8"الفرد", u8"البيان"}));
    // The day key box shows the sheet's key and cannot be typed into.
    EXPECT_EQ(gui::test::shown_text_utf8("winset", "text4"), "2010/01/17");
    EXPECT_TRUE(line_edit("winset", "text4")->isReadOnly());
    for (const char* box : {"text5", "text6", "text7", "text8"})
      EXPECT_TRUE(line_edit("winset", box)->alignment() & Qt::AlignRight) << box;
  });
  s.choose_menu("winset", kClose).choose_menu("winday", kClose);
  run(s);
}

}  // namespace
