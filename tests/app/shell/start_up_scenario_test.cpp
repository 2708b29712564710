// The program started through MAIN in a fresh working folder, driven inside its real event loops:
// the main window exactly as tabled, the right-to-left switch before the controls, the status bar
// and clock, the tables and date format after start-up, and the exit item ending MAIN.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <regex>

#include "framework/core/state.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/forms.h"
#include "platform/gui/status_bar.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/variables.h"
#include "tests/app/lookup_texts.h"
#include "tests/app/scenario_support.h"
#include "tests/app/shell/program_fixture.h"

namespace {

using gui::test::MenuEntryKind;
using test::w;

// Both layout bits together. The main window's controls are created with them set; the other
// forms' controls are created with neither, and only the finished form gets them.
constexpr uint32_t kBothBits = gui::kExStyleLayoutRtl | gui::kExStyleNoInheritLayout;
// The menu path of the exit item: the first top-level popup and its only item, which are the first
// two entries of the menu tabled below.
const std::vector<gui::test::UserText> kExit = {u8"ملف", u8"خروج"};

// Adds one step that most tests here share: ending the run through the exit item and checking that
// it ended well.
class StartUpScenarioTest : public test::ProgramFixture {
 protected:
  // Ends the scenario with the exit item and runs it: the program must end normally.
  void run_to_exit_item(gui::test::Scenario& s, std::vector<std::string> words = {}) {
    // Queued after the test's own steps, so their checks see the main window while it is still up.
    s.choose_menu("win1", kExit);
    // The words are moved in because run_program prepends the program's name to its own copy; 0 is
    // the exit code of a normal end.
    EXPECT_EQ(run_program(s, std::move(words)), 0);
    test::expect_ended_well(s);
  }
};

TEST_F(StartUpScenarioTest, MainWindowIsAsTabled) {
  gui::test::Scenario s;
  s.check(
      [] {
        const gui::test::FormInfo f = gui::test::form_info("win1");
        // w turns the UTF-8 literal into the program's Windows-1256 text, so both sides are
        // compared in the program's encoding.
        EXPECT_EQ(f.title, w(u8"برنامج مهام عمال الفندق"));
        EXPECT_EQ(f.width, 300);
        EXPECT_EQ(f.height, 500);
        EXPECT_EQ(f.back, (gui::Colour{64, 128, 128}));
        EXPECT_TRUE(f.no_minimize);
        EXPECT_TRUE(f.no_maximize);
        EXPECT_TRUE(f.no_size);
        EXPECT_FALSE(f.no_sysmenu);
        EXPECT_FALSE(f.topmost);
        EXPECT_TRUE(f.main);
        EXPECT_TRUE(f.visible);
        EXPECT_EQ(f.icon, "ZELDICON");
        // The resource is the program's own drawing: a hotel on a teal tile with round corners.
        const QIcon icon = gui::test::form_widget("win1")->windowIcon();
        ASSERT_FALSE(icon.isNull());
        // Asked for at 32 by 32 and asserted at that size, so the pixel reads below stay inside
        // the image.
        const QImage picture = icon.pixmap(32, 32).toImage();
        ASSERT_EQ(picture.size(), QSize(32, 32));
        // A pixel on the left edge, halfway down, has the form's own background colour (64, 128,
        // 128); the corner pixel at (0, 0) is fully transparent because the corners are round.
        EXPECT_EQ(picture.pixelColor(1, 16), QColor(64, 128, 128));
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(picture.pixelColor(16, 25), QColor(0xE0, 0xB0, 0x30));  // the door

        struct Entry {
          int level;
          MenuEntryKind kind;
          std::string caption;
        };
        // Level 1 is the menu bar, and levels 2 and 3 are nested popups. Separators carry an empty
        // caption, and the list follows the order that menu_entries gives.
        const std::vector<Entry> expected = {
            {1, MenuEntryKind::Popup, w(u8"ملف")},
            {2, MenuEntryKind::Item, w(u8"خروج")},
            {1, MenuEntryKind::Popup, w(u8"تسجيل البيانات")},
            {2, MenuEntryKind::Popup, w(u8"الافراد العاملين فى الفندق")},
            {3, MenuEntryKind::Item, w(u8"تسجيل بيانات فرد جديد")},
            {3, MenuEntryKind::Separator, ""},
            {3, MenuEntryKind::Item, w(u8"البحث عن فرد")},
            {3, MenuEntryKind::Separator, ""},
            {2, MenuEntryKind::Item, w(u8"يومية مهام عمال الفندق")},
            {2, MenuEntryKind::Separator, ""},
        };
        const auto menu = gui::test::menu_entries("win1");
        // Asserted first so the indexed loop cannot read past expected.
        ASSERT_EQ(menu.size(), expected.size());
        for (size_t i = 0; i < menu.size(); ++i) {
          EXPECT_EQ(menu[i].level, expected[i].level) << i;
          EXPECT_EQ(menu[i].kind, expected[i].kind) << i;
          EXPECT_EQ(menu[i].caption, expected[i].caption) << i;
          EXPECT_TRUE(menu[i].enabled) << i;
          EXPECT_FALSE(menu[i].checked) << i;
        }

        // The picture fills the whole 300 by 500 form from its top-left corner.
        const auto image = gui::test::control_info("win1", "image1");
        EXPECT_EQ(image.kind, "PICTURE");
        EXPECT_EQ(image.x, 0);
        EXPECT_EQ(image.y, 0);
        EXPECT_EQ(image.width, 300);
        EXPECT_EQ(image.height, 500);

        EXPECT_EQ(gui::status_item_text("win1", "STATUSITEM"), w(u8"جاهز"));
        // The clock shows 24-hour HH:MM:SS: the hour part takes 00 to 23, minutes and seconds take
        // 00 to 59. So "09:05:30" matches and "24:00:00" does not.
        EXPECT_TRUE(std::regex_match(gui::status_item_text("win1", gui::kClockItemName),
                                     std::regex("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]")))
            << gui::status_item_text("win1", gui::kClockItemName);
      },
      "main window");
  // A picture of the window is kept only when HOTEL_PICTURE_DIR is set: "/tmp/p" gives
  // "/tmp/p/win1.png".
  if (const char* dir = std::getenv("HOTEL_PICTURE_DIR")) {
    s.save_picture("win1", std::string(dir) + "/win1.png");
  }
  run_to_exit_item(s);
}

TEST_F(StartUpScenarioTest, MainWindowIsRightToLeftBeforeItsFirstControl) {
  gui::test::Scenario s;
  s.check(
      [] {
        const auto controls = gui::test::controls("win1");
        ASSERT_FALSE(controls.empty());
        // image1 is the first control made, so the bits its style had at creation show that the
        // switch came before any control.
        EXPECT_EQ(controls.front().name, "image1");
        for (const auto& c : controls) {
          EXPECT_EQ(c.style_at_creation & kBothBits, kBothBits) << c.name;
          EXPECT_FALSE(c.right_to_left) << c.name;  // the children do not inherit the mirroring
        }
        EXPECT_TRUE(gui::test::form_info("win1").right_to_left);
      },
      "style bits");
  run_to_exit_item(s);
}

// The forms that the main menu opens get the switch only after all their controls exist.
struct OpenedForm {
  std::vector<gui::test::UserText> open;
  const char* form;
  std::vector<gui::test::UserText> close;
};

TEST_F(StartUpScenarioTest, OtherFormsAreSwitchedOnlyAfterTheirControls) {
  // Each entry opens one form through win1's menu captions and closes it through that form's own
  // menu.
  const OpenedForm forms[] = {
      {{u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"تسجيل بيانات فرد جديد"},
       "winafrad",
       {u8"ملف", u8"إغلاق"}},
      {{u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"البحث عن فرد"},
       "winbrowse",
       {u8"ملف", u8"إغلاق"}},
      {{u8"تسجيل البيانات", u8"يومية مهام عمال الفندق"}, "winday", {u8"ملف", u8"إغلاق"}},
  };
  gui::test::Scenario s;
  for (const OpenedForm& f : forms) {
    s.choose_menu("win1", f.open);
    s.check(
        [name = std::string(f.form)] {
          ASSERT_TRUE(gui::form_exists(name));
          const auto controls = gui::test::controls(name);
          EXPECT_FALSE(controls.empty()) << name;
          for (const auto& c : controls) {
            // No control was made with a layout bit, yet the form has both bits afterwards: the
            // switch came after the last control.
            EXPECT_EQ(c.style_at_creation & kBothBits, 0u) << name << " " << c.name;
          }
          EXPECT_EQ(gui::ex_style(gui::form_handle(name)) & kBothBits, kBothBits) << name;
        },
        f.form);
    // Closing the form first means the next menu choice is made on win1 again.
    s.choose_menu(f.form, f.close);
  }
  run_to_exit_item(s);
}

TEST_F(StartUpScenarioTest, StateWhileTheMainWindowRuns) {
  gui::test::Scenario s;
  s.check(
      [] {
        // The four tables in areas 1 to 4, thedetails current.
        const char* aliases[] = {"afrad", "theday", "thelist", "thedetails"};
        // Area n holds aliases[n - 1]: afrad in area 1 up to thedetails in area 4.
        for (int area = 1; area <= 4; ++area) {
          EXPECT_EQ(dbf::area_of(aliases[area - 1]), area) << aliases[area - 1];
        }
        EXPECT_EQ(dbf::current_area(), 4);
        EXPECT_EQ(dbf::alias(), "THEDETAILS");

        // Dates show with the century and slashes: 17 January 2010 reads "2010/01/17", not the
        // run-time default "mm/dd/yy".
        EXPECT_EQ(rt::dtoc(rt::make_date(2010, 1, 17)), "2010/01/17");
        EXPECT_TRUE(rt::century());

        EXPECT_TRUE(rt::public_var("TRUE").is_true());
        EXPECT_TRUE(rt::public_var("FALSE").is_logical());
        EXPECT_FALSE(rt::public_var("FALSE").logical());

        // The lookup lists, seen by name from an action, with their exact texts.
        for (const test::LookupTexts& l : test::lookup_texts()) {
          // Each list must exist under its name as a list of exactly as many items; slot counts
          // from 1, hence i + 1.
          const rt::Value* v = rt::find_var(l.name);
          ASSERT_TRUE(v && v->is_list()) << l.name;
          ASSERT_EQ(rt::length(*v), l.items.size()) << l.name;
          for (size_t i = 0; i < l.items.size(); ++i) {
            EXPECT_EQ(rt::slot(*v, i + 1).text(), w(l.items[i])) << l.name << " " << i + 1;
          }
        }
        EXPECT_EQ(rt::slot(*rt::find_var("BRANCHARR"), 4).text(), w(u8"ادارة الحجز"));
        const rt::Value& posts = *rt::find_var("SELAHARR");
        // In SELAHARR the first post starts with one space, posts 2 to 9 with two spaces and a
        // letter, and posts 10 to 18 with no space. substr(0, 3) is two spaces plus the one byte
        // the letter takes in Windows-1256.
        EXPECT_EQ(rt::slot(posts, 1).text(), w(u8" فرد اول مراقبة طابق 1"));
        for (size_t i = 2; i <= 9; ++i) {
          EXPECT_EQ(rt::slot(posts, i).text().substr(0, 3), "  " + w(u8"ف")) << i;
        }
        for (size_t i = 10; i <= 18; ++i) EXPECT_NE(rt::slot(posts, i).text()[0], ' ') << i;

        for (const char* obj : {"AFRADOBJ", "DAYOBJ"}) {
          ASSERT_NE(rt::find_var(obj), nullptr) << obj;
          EXPECT_TRUE(rt::find_var(obj)->is_object()) << obj;
        }

        // The program runs inside MAIN and the main circuit procedure, which waits at the
        // activation of "win1" (relative line 87).
        bool main_seen = false;
        bool procedure_seen = false;
        // Level 0 is the innermost; going outward, the main circuit procedure must come up before
        // MAIN does.
        for (size_t level = 0; level < rt::stack_depth(); ++level) {
          const rt::StackLevel l = rt::proc_level(level);
          if (l.name == "R8555908324_1") {
            procedure_seen = true;
            EXPECT_EQ(l.line, 140);
            EXPECT_FALSE(main_seen) << "MAIN must lie outside the main circuit procedure";
          }
          if (l.name == "MAIN") main_seen = true;
        }
        EXPECT_TRUE(procedure_seen);
        EXPECT_TRUE(main_seen);
      },
      "state");
  run_to_exit_item(s);
}

TEST_F(StartUpScenarioTest, MainMakesTheServerItsCircuitAndTheBindings) {
  gui::test::Scenario s;
  s.check(
      [] {
        const qz::State& st = qz::framework_state();
        // One record of each kind. circuit_id and branch_id are 1 with a single circuit and a
        // single branch, so these ids count from 1.
        ASSERT_EQ(st.QZ_SERVERS.size(), 1u);
        EXPECT_EQ(st.QZ_SERVERS[0].name, "Server1");
        EXPECT_EQ(st.QZ_SERVERS[0].type_keyword, "Slave");
        EXPECT_EQ(st.QZ_SERVERS[0].eigenvalue, "000");
        EXPECT_EQ(st.QZ_SERVERS[0].main_resistance, "");
        ASSERT_EQ(st.QZ_CIRCUITS.size(), 1u);
        EXPECT_EQ(st.QZ_CIRCUITS[0].name, "Main");
        EXPECT_EQ(st.QZ_CIRCUITS[0].switch_text, "OFF");
        EXPECT_EQ(st.QZ_CIRCUITS[0].main_resistance, "");
        ASSERT_EQ(st.QZ_BRANCHES.size(), 1u);
        EXPECT_EQ(st.QZ_BRANCHES[0].name, "Main");
        EXPECT_EQ(st.QZ_BRANCHES[0].circuit_id, 1);
        EXPECT_EQ(st.QZ_BRANCHES[0].switch_text, "OFF");
        ASSERT_EQ(st.QZ_RES.size(), 1u);
        EXPECT_EQ(st.QZ_RES[0].name, "Main");
        EXPECT_EQ(st.QZ_RES[0].branch_id, 1);
        const auto& b = st.QZ_RESISTANCES.entries();
        // Two bindings on server 1: WIN32EVENTS first, then the main circuit procedure under the
        // address Circuits\Main\Main\Main.
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[0].server, 1);
        EXPECT_EQ(b[0].call_text, "WIN32EVENTS()");
        EXPECT_EQ(b[0].address, "WIN32EVENTS");
        EXPECT_EQ(b[1].server, 1);
        EXPECT_EQ(b[1].call_text, "R8555908324_1()");
        EXPECT_EQ(b[1].address, "Circuits\\Main\\Main\\Main");
        ASSERT_EQ(st.QZ_IDLE.size(), 1u);
        EXPECT_EQ(st.QZ_IDLE[0].server, 1);
        EXPECT_EQ(st.QZ_IDLE[0].address, "WIN32EVENTS");
        // The definition modes stay as MAIN left them.
        EXPECT_EQ(rt::public_var("QZ_FLAG").number(), 4);
        EXPECT_EQ(rt::public_var("QZ_FLAG2").number(), 3);
        EXPECT_EQ(rt::public_var("QZ_FLAG3").number(), 3);
        // The command-line words, at most eight, as MAIN's privates; nothing reads them.
        ASSERT_NE(rt::find_var("SP1"), nullptr);
        EXPECT_EQ(rt::find_var("SP1")->text(), "one");
        EXPECT_EQ(rt::find_var("SP8")->text(), "eight");
        EXPECT_TRUE(rt::find_var("SP2")->is_text());
      },
      "framework state");
  run_to_exit_item(s, {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"});
}

TEST_F(StartUpScenarioTest, ExitItemEndsMainAndTheTablesAreClosed) {
  gui::test::Scenario s;
  // No check is queued; everything below is read after run_program has returned.
  run_to_exit_item(s);
  EXPECT_TRUE(s.messages().empty());  // no error box on the way out
  EXPECT_EQ(rt::stack_depth(), 0u);   // MAIN and the main circuit procedure have returned
  // Each of the four work areas is empty once the program has ended.
  for (int area = 1; area <= 4; ++area) EXPECT_EQ(dbf::table(area), nullptr) << area;
  EXPECT_FALSE(gui::form_exists("win1"));
}

TEST_F(StartUpScenarioTest, ClosingTheMainWindowEndsTheProgramTheSameWay) {
  gui::test::Scenario s;
  // Closing win1 takes the place of the exit item and must end the run the same way: code 0, no
  // message and an empty call stack.
  s.close_window("win1");
  EXPECT_EQ(run_program(s), 0);
  test::expect_ended_well(s);
  EXPECT_TRUE(s.messages().empty());
  EXPECT_EQ(rt::stack_depth(), 0u);
}

}  // namespace
