// The edit form "winafradedt" opened from the search form: the load, the save with a new code,
// the end-of-table case, the refresh and focus of the grid afterwards, and saves that must reach
// the loaded worker although the search form moved the table or renumbered it meanwhile.
#include <QMessageBox>
#include <QPixmap>
#include <string>
#include <vector>

#include "platform/dbf/work_areas.h"
#include "platform/gui/forms.h"
#include "platform/gui/properties.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "tests/app/workers/workers_scene.h"

namespace workers_test {
namespace {

class EditForm : public WorkersScene {
 protected:
  EditForm() {
    add_worker({.name = "first", .group = 1, .code = 11, .branch = 1});
    add_worker({.name = "second", .group = 2, .code = 12, .branch = 2});
    add_worker({.name = "third", .group = 3, .code = 13, .branch = 3});
  }
  static rt::Value value(const char* control) {
    return gui::get_property("winafradedt", control, "value");
  }
  std::vector<double> codes() {
    std::vector<double> out;
    for (int n = 1; n <= count(); ++n) out.push_back(field(n, "F_CODE").number());
    return out;
  }
  // Opens the edit form on a grid row (0: none selected).
  static void open_on_row(Scenario& s, int row) {
    s.choose_menu("win1", kSearch);
    if (row) s.select_row("winbrowse", "browse1", row);
    s.click("winbrowse", "btn3");
  }
};

TEST_F(EditForm, LoadsTheSelectedWorkerAndSavesItWithANewCode) {
  // Worker 2 with every field the form shows; its branch text as the grid might have changed it.
  dbf::select_alias("afrad");
  dbf::go(2);
  const std::vector<std::pair<const char*, rt::Value>> stored = {
      {"F_DARAGA", 1},
      {"F_VACATION", 2},
      {"F_CHECK2", true},
      {"F_CHECK15", true},
      {"F_TAMAM", "t"},
      {"F_TAMAMN", "tn"},
      {"F_OVER", "4"},
      {"F_OVERN", "on"},
      {"F_LASTS", 11},
      {"F_LASTH", 1},
      {"F_BRANCHT", "typed in the grid"}};
  for (const auto& [name, v] : stored) dbf::put(name, v);
  ASSERT_TRUE(rt::write_file_atomic("mycode.txt", "        41"));

  Scenario s;
  s.choose_menu("win1", kSearch)
      .select_row("winbrowse", "browse1", 2)
      .click("winbrowse", "textname")  // the keyboard away from the grid
      .check([] {
        // So the edit button's method must give it back.
        EXPECT_EQ(focus_in("winbrowse"), gui::test::control_widget("winbrowse", "textname"));
      })
      .click("winbrowse", "btn3");
  s.check([this] {
     EXPECT_TRUE(flag("VISIBLE3"));
     EXPECT_EQ(value("textname").text(), "second");
     EXPECT_EQ(value("list1").number(), 1);
     EXPECT_EQ(value("textgroup").number(), 2);
     EXPECT_EQ(value("list3").number(), 2);
     EXPECT_EQ(value("list2").number(), 2);
     for (int i = 1; i <= 15; ++i)
       EXPECT_EQ(value(("check" + std::to_string(i)).c_str()).is_true(), i == 2 || i == 15) << i;
     EXPECT_EQ(value("texttamam").text(), "t");
     EXPECT_EQ(value("texttamam2").text(), "tn");
     EXPECT_EQ(value("textover").text(), "4");
     EXPECT_EQ(value("textover2").text(), "on");
     EXPECT_EQ(value("list4").number(), 11);
     EXPECT_EQ(value("list5").number(), 1);
   })
      .type("winafradedt", "textname", "second changed")
      .pick("winafradedt", "list1", 2)
      .choose_menu("winafradedt", kSave)
      .check([] {}, "the edit form goes and the edit button's method ends")
      .check([this] {
        EXPECT_FALSE(gui::form_exists("winafradedt"));
        EXPECT_FALSE(flag("VISIBLE3"));
        // The grid shows the new values and has the focus.
        auto rows = gui::test::grid_rows("winbrowse", "browse1");
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rt::trim(rows[1][3]), "second changed");
        EXPECT_EQ(rt::trim(rows[1][4]), w(u8"موظف ثابت"));
        EXPECT_EQ(focus_in("winbrowse"), gui::test::control_widget("winbrowse", "browse1"));
      })
      .choose_menu("winbrowse", kClose);
  run(s);

  EXPECT_TRUE(s.messages().empty());  // the edit save shows no message
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second changed", "third"}));
  EXPECT_EQ(codes(), (std::vector<double>{11, 42, 13}));
  EXPECT_EQ(counter_file(), "        42");
  expect_record(*this, 2,
                {{"F_DARAGA", 2},
                 {"F_DARAGAT", w(u8"موظف ثابت")},
                 {"F_GROUP", 2},
                 {"F_VACATION", 2},
                 {"F_VACT", w(u8"راحة اسبوعية")},
                 {"F_BRANCH", 2},
                 {"F_BRANCHT", w(u8"المدخل")},  // rewritten from its index
                 {"F_TAMAM", "t"},
                 {"F_TAMAMN", "tn"},
                 {"F_OVER", "4"},
                 {"F_OVERN", "on"},
                 {"F_LASTS", 11},
                 {"F_LASTST", w(u8"فرد ثانى مراقبة طابق 2")},
                 {"F_LASTH", 1},
                 {"F_LASTHT", w(u8"مراقبة")}});
  expect_record(*this, 2, flags_ticked({2, 15}));
}

// With no row chosen the form opens on the end-of-table position, where no worker is: its save
// stores nothing and draws no code, and tells the operator so in the box a save for a deleted
// worker shows. A row chosen after the form opened does not become the worker it saves into.
TEST_F(EditForm, WithNoRowSelectedItOpensEmptyAndItsSaveStoresNothingAndSaysSo) {
  ASSERT_TRUE(rt::write_file_atomic("mycode.txt", "        41"));
  Scenario s;
  open_on_row(s, 0);
  s.check([] {
     EXPECT_EQ(value("textname").text(), "");
     EXPECT_EQ(gui::test::shown_text_utf8("winafradedt", "textgroup"), "0");
     EXPECT_EQ(value("list1").number(), 0);
     EXPECT_EQ(value("list4").number(), 0);
     EXPECT_FALSE(value("check1").is_true());
   })
      .type("winafradedt", "textname", "nobody")
      .select_row("winbrowse", "browse1", 2)
      .click("winbrowse", "btn3")
      .choose_menu("winafradedt", kSave)
      .answer(Answer::Ok,
              [](const QMessageBox& box) {
                // An OK box without icon, as for a deleted worker.
                EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
                EXPECT_EQ(box.buttons().size(), 1);
                EXPECT_TRUE(const_cast<QMessageBox&>(box).grab().save(
                    QString::fromStdString(picture_path("winafradedt-no-worker.png"))));
              })
      .check([this] {
        EXPECT_FALSE(gui::form_exists("winafradedt"));
        EXPECT_FALSE(flag("VISIBLE3"));
      })
      .choose_menu("winbrowse", kClose);
  run(s);

  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(codes(), (std::vector<double>{11, 12, 13}));
  EXPECT_EQ(counter_file(), "        41");
  ASSERT_EQ(s.messages().size(), 1u);
  EXPECT_EQ(s.messages()[0].kind, "MSGBOX");
  EXPECT_EQ(s.messages()[0].text, w(u8"لم يتم الحفظ لأنه لم يتم اختيار فرد"));
  EXPECT_EQ(s.messages()[0].title, w(u8"عفوا"));
}

// A lookup text whose index is 0 (a text typed into the grid, say) is kept by the save; one whose
// index is set is rewritten from the list.
TEST_F(EditForm, SaveKeepsTheTextOfAnIndexOfZero) {
  dbf::select_alias("afrad");
  dbf::go(1);
  const std::vector<std::pair<const char*, rt::Value>> stored = {{"F_DARAGA", 0},
                                                                 {"F_DARAGAT", "grade by hand"},
                                                                 {"F_VACATION", 0},
                                                                 {"F_VACT", "leave by hand"},
                                                                 {"F_LASTS", 0},
                                                                 {"F_LASTST", "post by hand"},
                                                                 {"F_LASTH", 0},
                                                                 {"F_LASTHT", "class by hand"},
                                                                 {"F_BRANCHT", "branch by hand"}};
  for (const auto& [name, v] : stored) dbf::put(name, v);
  Scenario s;
  open_on_row(s, 1);
  s.choose_menu("winafradedt", kSave).choose_menu("winbrowse", kClose);
  run(s);
  expect_record(*this, 1,
                {{"F_DARAGA", 0},
                 {"F_DARAGAT", "grade by hand"},
                 {"F_VACATION", 0},
                 {"F_VACT", "leave by hand"},
                 {"F_BRANCH", 1},
                 {"F_BRANCHT", w(u8"المخازن")},
                 {"F_LASTS", 0},
                 {"F_LASTST", "post by hand"},
                 {"F_LASTH", 0},
                 {"F_LASTHT", "class by hand"}});
  EXPECT_EQ(codes(), (std::vector<double>{1, 12, 13}));
}

TEST_F(EditForm, CloseLeavesTheRecordAndTheCounter) {
  Scenario s;
  open_on_row(s, 1);
  s.type("winafradedt", "textname", "changed")
      .choose_menu("winafradedt", kClose)
      .check([this] {
        EXPECT_FALSE(flag("VISIBLE3"));
        EXPECT_FALSE(gui::form_exists("winafradedt"));
      })
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(codes(), (std::vector<double>{11, 12, 13}));
  EXPECT_FALSE(rt::file_exists("mycode.txt"));
}

// While the edit form is open the search form moves the current record (the edit button again, a
// find); the save still goes to the worker the form was loaded from.
TEST_F(EditForm, SaveGoesToTheLoadedWorkerWhateverTheSearchFormDidMeanwhile) {
  Scenario s;
  open_on_row(s, 1);
  s.type("winafradedt", "textname", "first changed")
      .select_row("winbrowse", "browse1", 3)
      .click("winbrowse", "btn3")
      .check([] {
        // The button went to the selected worker; the open form keeps showing its own.
        dbf::select_alias("afrad");
        EXPECT_EQ(dbf::recno(), 3);
        EXPECT_EQ(value("textname").text(), "first changed");
      })
      .type("winbrowse", "textname", "second")
      .click("winbrowse", "btn1")
      .choose_menu("winafradedt", kSave)
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_EQ(names(), (std::vector<std::string>{"first changed", "second", "third"}));
  EXPECT_EQ(codes(), (std::vector<double>{1, 12, 13}));
}

// A delete and its pack renumber the workers behind the deleted one.
TEST_F(EditForm, SaveFollowsTheWorkerThatAPackMovedUp) {
  Scenario s;
  open_on_row(s, 3);
  s.type("winafradedt", "textname", "third changed")
      .select_row("winbrowse", "browse1", 1)
      .click("winbrowse", "btn4")
      .answer(Answer::Yes)
      .choose_menu("winafradedt", kSave)
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_EQ(names(), (std::vector<std::string>{"second", "third changed"}));
  EXPECT_EQ(codes(), (std::vector<double>{12, 1}));
}

// The worker being edited was deleted: the save writes nothing, draws no code and says so.
TEST_F(EditForm, SaveOfADeletedWorkerWritesNothingAndTellsTheOperator) {
  Scenario s;
  open_on_row(s, 2);
  s.type("winafradedt", "textname", "second changed")
      .select_row("winbrowse", "browse1", 2)
      .click("winbrowse", "btn4")
      .answer(Answer::Yes)
      .choose_menu("winafradedt", kSave)
      .answer(Answer::Ok)
      .check([this] {
        EXPECT_FALSE(gui::form_exists("winafradedt"));
        EXPECT_FALSE(flag("VISIBLE3"));
      })
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(codes(), (std::vector<double>{11, 13}));
  EXPECT_FALSE(rt::file_exists("mycode.txt"));
  ASSERT_EQ(s.messages().size(), 2u);  // the delete's question, then the notice
  EXPECT_EQ(s.messages()[1].kind, "MSGBOX");
  EXPECT_EQ(s.messages()[1].text, w(u8"لم يتم الحفظ لأن هذا الفرد قد حذف"));
  EXPECT_EQ(s.messages()[1].title, w(u8"عفوا"));
}

// The edit form may outlive the search form; its save then refreshes no grid.
TEST_F(EditForm, SearchFormClosedFirst) {
  Scenario s;
  open_on_row(s, 2);
  s.choose_menu("winbrowse", kClose)
      .type("winafradedt", "textname", "second changed")
      .choose_menu("winafradedt", kSave)
      .check([] { EXPECT_FALSE(gui::form_exists("winafradedt")); });
  run(s);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second changed", "third"}));
}

// Arabic typed into a form is stored as its Windows-1256 bytes and comes back into the edit form
// as the same text, and an unchanged save keeps the bytes.
TEST_F(EditForm, ArabicTextRoundTripsThroughFormsAndTable) {
  const std::u8string_view name = u8"عبد الرحمن إبراهيم الأحمدي";
  const std::u8string_view notes = u8"مؤقت، ثم ثابت؟ «نعم»";
  Scenario s;
  s.choose_menu("win1", kNewWorker)
      .type("winafrad", "textname", name)
      .type("winafrad", "textover2", notes)
      .choose_menu("winafrad", kSave)
      .answer(Answer::Ok)
      .check([this, &name, &notes] {
        EXPECT_EQ(text(4, "F_NAME"), w(name));
        EXPECT_EQ(text(4, "F_OVERN"), w(notes));
        EXPECT_EQ(rt::to_utf8(text(4, "F_NAME")), std::string(name.begin(), name.end()));
      });
  open_on_row(s, 4);
  s.check([&name, &notes] {
     EXPECT_EQ(gui::test::shown_text_utf8("winafradedt", "textname"),
               std::string(name.begin(), name.end()));
     EXPECT_EQ(gui::test::shown_text_utf8("winafradedt", "textover2"),
               std::string(notes.begin(), notes.end()));
   })
      .choose_menu("winafradedt", kSave)
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_EQ(text(4, "F_NAME"), w(name));
  EXPECT_EQ(text(4, "F_OVERN"), w(notes));
}

class RefusedEditSave : public EditForm, public ::testing::WithParamInterface<RefusedSave> {
 protected:
  // Every field of record `recno`, as stored.
  std::vector<std::string> record(int recno) {
    std::vector<std::string> out;
    dbf::select_alias("afrad");
    for (int i = 1; i <= dbf::field_count(); ++i) {
      const std::string name = dbf::field_name(i);
      out.push_back(name + "=" + rt::trim(rt::str(field(recno, name).number())) + "/" +
                    text(recno, name));
    }
    return out;
  }
};

// A refused edit save leaves the worker as it was before it (code included), and the error comes
// out as the run-time error.
TEST_P(RefusedEditSave, LeavesTheWorkerAsItWas) {
  const std::vector<std::string> before = record(2);
  Scenario s;
  open_on_row(s, 2);
  s.type("winafradedt", "textname", "changed").pick("winafradedt", "list1", 2);
  run_refused_save(s, "winafradedt", GetParam());
  EXPECT_EQ(record(2), before);
  EXPECT_EQ(codes(), (std::vector<double>{11, 12, 13}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedEditSave,
                         ::testing::Values(RefusedSave{"ten nines", "9999999999", false,
                                                       rt::kErrDataWidth, "mycode.txt", true},
                                           RefusedSave{"a grade beyond the list", "        41",
                                                       true, rt::kErrBound, "DARAGAARR", false}));

}  // namespace
}  // namespace workers_test
