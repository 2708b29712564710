// The new-worker form "winafrad" driven through the stand-in main window: its guard, its close
// and its save, with the stored record read back field by field.
#include <QLineEdit>
#include <string>
#include <vector>

#include "app/workers/worker_record.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/forms.h"
#include "platform/gui/properties.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "tests/app/workers/workers_scene.h"

namespace workers_test {
namespace {

using NewWorkerForm = WorkersScene;

// Fills every control of the form, picks included, then reads the record back: each picked index
// must be stored with its item's text beside it.
TEST_F(NewWorkerForm, SaveStoresEveryControlInItsFieldAndTheLookupTexts) {
  Scenario s;
  s.choose_menu("win1", kNewWorker)
      .type("winafrad", "textname", u8"أحمد عبد الله")
      .pick("winafrad", "list1", 2)
      .type("winafrad", "textgroup", "12")
      .pick("winafrad", "list3", 1)
      .pick("winafrad", "list2", 4)
      .tick("winafrad", "check1")
      .tick("winafrad", "check5")
      .tick("winafrad", "check13")
      .tick("winafrad", "check14")
      .type("winafrad", "texttamam", u8"الساعة 8")
      .type("winafrad", "texttamam2", u8"ملاحظة الحضور")
      .type("winafrad", "textover", "3")
      .type("winafrad", "textover2", u8"مهام المساء")
      .pick("winafrad", "list4", 10)
      .pick("winafrad", "list5", 2)
      .choose_menu("winafrad", kSave)
      .answer(Answer::Ok)
      .check([this] {
        // Once the saved box is answered, the form is gone and its VISIBLE flag is cleared.
        EXPECT_FALSE(gui::form_exists("winafrad"));
        EXPECT_FALSE(flag("VISIBLE"));
      });
  run(s);

  // Exactly one record is appended by one save.
  ASSERT_EQ(count(), 1);
  expect_record(*this, 1,
                {{"F_CODE", 1},
                 {"F_NAME", w(u8"أحمد عبد الله")},
                 {"F_DARAGA", 2},
                 {"F_DARAGAT", w(u8"موظف ثابت")},
                 {"F_GROUP", 12},
                 {"F_VACATION", 1},
                 {"F_VACT", w(u8"راحة يومية")},
                 {"F_BRANCH", 4},
                 {"F_BRANCHT", w(u8"ادارة الحجز")},
                 {"F_TAMAM", w(u8"الساعة 8")},
                 {"F_TAMAMN", w(u8"ملاحظة الحضور")},
                 {"F_OVER", "3"},
                 {"F_LASTS", 10},
                 {"F_LASTST", w(u8"فرد ثانى مراقبة طابق 1")},
                 {"F_LASTH", 2},
                 {"F_LASTHT", w(u8"إدارة")},
                 {"F_OVERN", w(u8"مهام المساء")}});
  // The four check boxes ticked above, and no other.
  expect_record(*this, 1, flags_ticked({1, 5, 13, 14}));
  // The counter file did not exist before the save; the first code drawn is 1, written
  // right-aligned in ten characters.
  EXPECT_EQ(counter_file(), "         1");

  // The save's only box is the "saved" message with its title.
  ASSERT_EQ(s.messages().size(), 1u);
  EXPECT_EQ(s.messages()[0].kind, "MSGBOX");
  EXPECT_EQ(s.messages()[0].text, w(u8"تم حفظ البيانات"));
  EXPECT_EQ(s.messages()[0].title, w(u8"الحمد لله"));
}

TEST_F(NewWorkerForm, SecondChoiceWhileOpenDoesNothingAndCloseStoresNothing) {
  Scenario s;
  s.choose_menu("win1", kNewWorker)
      .type("winafrad", "textname", "first")
      .choose_menu("win1", kNewWorker)
      .check([this] {
        // Counts the forms named "winafrad", so that a second instance opened by the repeated menu
        // choice would show.
        int forms = 0;
        for (const std::string& name : gui::form_names()) forms += name == "winafrad" ? 1 : 0;
        EXPECT_EQ(forms, 1);
        EXPECT_TRUE(flag("VISIBLE"));
        // The name typed before the second choice is still there, so the open form was not
        // reloaded.
        EXPECT_EQ(gui::get_property("winafrad", "textname", "value").text(), "first");
      })
      .choose_menu("winafrad", kClose)
      .check([this] {
        EXPECT_FALSE(gui::form_exists("winafrad"));
        EXPECT_FALSE(flag("VISIBLE"));
      })
      .choose_menu("win1", kNewWorker)
      .check([] { EXPECT_EQ(gui::get_property("winafrad", "textname", "value").text(), ""); })
      .choose_menu("winafrad", kClose);
  run(s);

  EXPECT_EQ(count(), 0);
  // A close never draws a code, so the counter file is never created.
  EXPECT_FALSE(rt::file_exists("mycode.txt"));
  EXPECT_TRUE(s.messages().empty());
}

// Closing through the window system goes the way of the form's own close item, so the form can be
// opened again.
TEST_F(NewWorkerForm, CloseThroughTheWindowSystemClearsTheFlag) {
  // The close comes from the window system, not from the form's menu.
  Scenario s;
  s.choose_menu("win1", kNewWorker)
      .close_window("winafrad")
      .check([this] { EXPECT_FALSE(flag("VISIBLE")); })
      .choose_menu("win1", kNewWorker)
      .check([] { EXPECT_TRUE(gui::form_exists("winafrad")); })
      .choose_menu("winafrad", kClose);
  run(s);
  EXPECT_EQ(count(), 0);
}

TEST_F(NewWorkerForm, EmptyFormGivesABlankRecordWithTheNextCodeEachSave) {
  // The counter holds "41" without padding; each save draws the next code and writes the counter
  // back padded, as the check below shows.
  ASSERT_TRUE(rt::write_file_atomic("mycode.txt", "41"));
  Scenario s;
  for (int i = 0; i < 2; ++i)
    s.choose_menu("win1", kNewWorker).choose_menu("winafrad", kSave).answer(Answer::Ok);
  run(s);

  ASSERT_EQ(count(), 2);
  for (int recno : {1, 2}) {
    SCOPED_TRACE(recno);
    // recno 1 gets 41 + 1 = 42 and recno 2 gets 43, so the counter ends at 43.
    expect_record(*this, recno,
                  {{"F_CODE", 41 + recno},
                   {"F_NAME", ""},
                   {"F_DARAGA", 0},
                   {"F_DARAGAT", ""},
                   {"F_GROUP", 0},
                   {"F_VACATION", 0},
                   {"F_VACT", ""},
                   {"F_BRANCH", 0},
                   {"F_BRANCHT", ""},
                   {"F_TAMAM", ""},
                   {"F_TAMAMN", ""},
                   {"F_OVER", ""},
                   {"F_LASTS", 0},
                   {"F_LASTST", ""},
                   {"F_LASTH", 0},
                   {"F_LASTHT", ""},
                   {"F_OVERN", ""}});
    expect_record(*this, recno, flags_ticked({}));
  }
  EXPECT_EQ(counter_file(), "        43");
}

// The widths come from the table itself; the texts are 10 and 5 characters longer than their
// fields.
TEST_F(NewWorkerForm, TextsLongerThanTheirFieldsAreStoredCut) {
  const int name_width = field_width("F_NAME");
  const int notes_width = field_width("F_OVERN");
  const std::string long_name(static_cast<size_t>(name_width + 10), 'n');
  const std::string long_notes(static_cast<size_t>(notes_width + 5), 'o');
  Scenario s;
  s.choose_menu("win1", kNewWorker)
      .type("winafrad", "textname", long_name)
      .type("winafrad", "textover2", long_notes)
      .choose_menu("winafrad", kSave)
      .answer(Answer::Ok);
  run(s);

  ASSERT_EQ(count(), 1);
  // What is kept is the leading characters, up to the field's width.
  EXPECT_EQ(field(1, "F_NAME").text(), long_name.substr(0, static_cast<size_t>(name_width)));
  EXPECT_EQ(field(1, "F_OVERN").text(), long_notes.substr(0, static_cast<size_t>(notes_width)));
}

// What the boxes let the operator type: digits only in the group box (the widths are
// text_widths_test's); every box is right-aligned.
TEST_F(NewWorkerForm, TextBoxesAreRightAlignedAndTheGroupBoxTakesDigitsOnly) {
  Scenario s;
  s.choose_menu("win1", kNewWorker);
  // Letters and the minus sign are dropped, leaving the digits 1, 2 and 3.
  s.type("winafrad", "textgroup", "1a2-b3");
  s.check([&] {
    EXPECT_EQ(gui::get_property("winafrad", "textgroup", "value").number(), 123);
    for (const char* box :
         {"textname", "texttamam", "texttamam2", "textgroup", "textover", "textover2"}) {
      SCOPED_TRACE(box);
      // qobject_cast gives null if the control is not a QLineEdit, which the ASSERT catches before
      // the alignment is read.
      auto* edit = qobject_cast<QLineEdit*>(gui::test::control_widget("winafrad", box));
      ASSERT_NE(edit, nullptr);
      // alignment() is a set of flags, so only the right-alignment bit is tested.
      EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    }
  });
  s.choose_menu("winafrad", kSave).answer(Answer::Ok);
  run(s);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(field(1, "F_GROUP").number(), 123);
}

// Below the forms: a value a field refuses (a group wider than F_GROUP, which the group box does
// not let the operator type) writes nothing of the worker, neither as a new record nor into the
// worker being edited.
TEST_F(NewWorkerForm, AValueAFieldRefusesWritesNothingOfTheWorker) {
  // The worker that both refused writes must leave untouched.
  add_worker({.name = "kept", .group = 7, .code = 5});
  dbf::select_alias("afrad");
  // Eleven digits for F_GROUP, more than the field holds; F_CODE and F_NAME, which hold fine
  // values, must not be written either.
  const app::WorkerValues values = {
      {"F_CODE", 6}, {"F_NAME", "new"}, {"F_BRANCH", 1}, {"F_GROUP", 12345678901.0}};
  // The refused append throws the run-time error, and the count stays 1: no blank or half-filled
  // record is left.
  EXPECT_THROW(app::append_worker(values), rt::ErrorThrown);
  EXPECT_EQ(count(), 1);
  dbf::go(1);
  // The same values are refused when written over record 1.
  EXPECT_THROW(app::rewrite_worker(values), rt::ErrorThrown);
  // Record 1 still holds its old code, name, branch and group, so not even the fields that fit
  // were written.
  expect_record(*this, 1, {{"F_CODE", 5}, {"F_NAME", "kept"}, {"F_BRANCH", 0}, {"F_GROUP", 7}});
}

// One case per refused save, given as a RefusedSave parameter.
class RefusedNewWorker : public WorkersScene, public ::testing::WithParamInterface<RefusedSave> {};

// The register is left as it was (no blank or half-written worker) and the refusal comes out as
// the run-time error. Worker 1 has code 1, the code a counter read as 0 would give again.
TEST_P(RefusedNewWorker, LeavesTheRegisterAsItWas) {
  // This worker already holds code 1, so a save drawing code 1 again would show up as a second
  // worker with that code.
  add_worker({.name = "kept", .group = 1, .code = 1});
  Scenario s;
  s.choose_menu("win1", kNewWorker)
      .type("winafrad", "textname", "refused")
      .pick("winafrad", "list1", 2);
  // The save is refused as the parameter sets up, and the test then checks the register.
  run_refused_save(s, "winafrad", GetParam());
  // Only the worker added before is left: no record was appended for "refused".
  EXPECT_EQ(names(), std::vector<std::string>{"kept"});
  EXPECT_TRUE(s.messages().empty());  // no "saved" box
}

// Three cases put a counter text whose next code (from 9999999999, say, the next is 10000000000)
// cannot be stored and expect the data-width error pointing at mycode.txt. The fourth keeps the
// counter at 41 and expects the bound error on DARAGAARR.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedNewWorker,
    ::testing::Values(
        RefusedSave{"digits past the code field", "99999999999999999999999", false,
                    rt::kErrDataWidth, "mycode.txt", true},
        RefusedSave{"ten nines", "9999999999", false, rt::kErrDataWidth, "mycode.txt", true},
        RefusedSave{"below 0 past the code field", "-1000000001", false, rt::kErrDataWidth,
                    "mycode.txt", true},
        RefusedSave{"a grade beyond the list", "        41", true, rt::kErrBound, "DARAGAARR",
                    false}));

}  // namespace
}  // namespace workers_test
