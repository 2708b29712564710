// The workers register through the whole program, on the operator's main road: workers registered
// one after the other, a save followed by the search form, a worker found and edited, and an edit
// whose worker was deleted meanwhile followed by the edit form opened again; each ends through the
// exit item, and the table is read back from the file once the program has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/forms.h"
#include "platform/gui/properties.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "tests/app/scenario_support.h"
#include "tests/app/shell/program_fixture.h"

namespace {

using gui::test::Answer;
using gui::test::MenuInput;
using gui::test::Scenario;
using Path = std::vector<gui::test::UserText>;

const Path kNewWorker = {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق",
                         u8"تسجيل بيانات فرد جديد"};
const Path kSearch = {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"البحث عن فرد"};
const Path kSave = {u8"ملف", u8"حفظ"};
const Path kClose = {u8"ملف", u8"إغلاق"};
const Path kExit = {u8"ملف", u8"خروج"};

std::string utf8(std::u8string_view s) {
  return {s.begin(), s.end()};
}

class WorkersEndToEnd : public test::ProgramFixture {
 protected:
  // The new-worker form opened from the main menu, a name and a group typed, saved, the box
  // answered.
  static void register_worker(Scenario& s, std::u8string_view name, const char* group,
                              MenuInput input = MenuInput::Mouse) {
    s.choose_menu("win1", kNewWorker, input)
        .type("winafrad", "textname", name)
        .type("winafrad", "textgroup", group)
        .choose_menu("winafrad", kSave, input)
        .answer(Answer::Ok);
  }
  // Runs the program to its exit item and expects it to have ended well.
  void run_to_exit(Scenario& s) {
    s.choose_menu("win1", kExit);
    EXPECT_EQ(run_program(s), 0);
    test::expect_ended_well(s);
  }
  // F_NAME, F_GROUP and F_CODE of every record of afrad.
  struct Row {
    std::string name;
    double group;
    double code;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> workers() {
    auto afrad = open_table("data/afrad.dbf");
    std::vector<Row> rows;
    if (!afrad) {
      ADD_FAILURE() << "afrad cannot be opened";
      return rows;
    }
    for (int n = 1; n <= afrad->record_count(); ++n) {
      rows.push_back({rt::rtrim(read(*afrad, n, "F_NAME").text()),
                      read(*afrad, n, "F_GROUP").number(), read(*afrad, n, "F_CODE").number()});
    }
    return rows;
  }
  void add_worker(const std::string& name, int group, int code) {
    add_record("data/afrad.dbf", {{"F_NAME", name}, {"F_GROUP", group}, {"F_CODE", code}});
  }
};

// Two workers one after the other, the second through the keyboard, then the form a third time:
// the first save's form is gone, and nothing of it waits, before the next opens.
TEST_F(WorkersEndToEnd, TwoWorkersRegisteredOneAfterTheOther) {
  Scenario s;
  register_worker(s, u8"سالم", "1");
  s.check([] {
    EXPECT_FALSE(gui::form_exists("winafrad"));
    EXPECT_EQ(gui::test::closed_forms_waiting(), 0u);
  });
  register_worker(s, u8"عمر", "2", MenuInput::Keys);
  s.choose_menu("win1", kNewWorker)
      .check([] { EXPECT_EQ(gui::test::shown_text_utf8("winafrad", "textname"), ""); })
      .choose_menu("winafrad", kClose);
  run_to_exit(s);
  EXPECT_EQ(workers(), (std::vector<Row>{{rt::ar(u8"سالم"), 1, 1}, {rt::ar(u8"عمر"), 2, 2}}));
  EXPECT_EQ(rt::read_file("mycode.txt"), "         2");
  ASSERT_EQ(s.messages().size(), 2u);
  for (const gui::test::MessageRecord& m : s.messages()) {
    EXPECT_EQ(m.text, rt::ar(u8"تم حفظ البيانات"));
    EXPECT_EQ(m.answer, Answer::Ok);
  }
}

// A save, then the search form: it opens on the table with the new worker and finds it.
TEST_F(WorkersEndToEnd, SaveFollowedByTheSearchForm) {
  Scenario s;
  register_worker(s, u8"سالم عبد الله", "4");
  s.choose_menu("win1", kSearch)
      .check([] {
        auto rows = gui::test::grid_rows("winbrowse", "browse1");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][3], rt::ar(u8"سالم عبد الله"));
      })
      .type("winbrowse", "textname", u8"عبد")
      .click("winbrowse", "btn1")
      .check([] { EXPECT_EQ(gui::get_property("winbrowse", "browse1", "value").number(), 1); })
      .choose_menu("winbrowse", kClose);
  run_to_exit(s);
  EXPECT_EQ(workers(), (std::vector<Row>{{rt::ar(u8"سالم عبد الله"), 4, 1}}));
}

TEST_F(WorkersEndToEnd, RegisterFindAndEditAWorkerThroughTheMainMenu) {
  const std::u8string_view name = u8"سالم عبد الله";
  Scenario s;
  s.choose_menu("win1", kNewWorker)
      .type("winafrad", "textname", name)
      .type("winafrad", "textgroup", "4")
      .pick("winafrad", "list2", 3)
      .choose_menu("winafrad", kSave)
      .answer(Answer::Ok)
      .choose_menu("win1", kSearch)
      .type("winbrowse", "textname", u8"عبد")
      .click("winbrowse", "btn1")
      .click("winbrowse", "btn3")
      .check([name] {
        EXPECT_EQ(gui::test::shown_text_utf8("winafradedt", "textname"), utf8(name));
        EXPECT_EQ(gui::get_property("winafradedt", "list2", "value").number(), 3);
      })
      .type("winafradedt", "textgroup", "5")
      .choose_menu("winafradedt", kSave)
      .choose_menu("winbrowse", kClose);
  run_to_exit(s);

  auto afrad = open_table("data/afrad.dbf");
  ASSERT_TRUE(afrad);
  ASSERT_EQ(afrad->record_count(), 1);
  EXPECT_EQ(rt::rtrim(read(*afrad, 1, "F_NAME").text()), rt::ar(name));
  EXPECT_EQ(read(*afrad, 1, "F_GROUP").number(), 5);
  EXPECT_EQ(read(*afrad, 1, "F_BRANCH").number(), 3);
  EXPECT_EQ(rt::rtrim(read(*afrad, 1, "F_BRANCHT").text()), rt::ar(u8"المطبخ"));
  EXPECT_EQ(read(*afrad, 1, "F_CODE").number(), 2);  // the edit save drew the second code
  EXPECT_EQ(rt::read_file("mycode.txt"), "         2");
}

// The edit form's worker is deleted from the search form; its save says so (release, then the
// box), and the edit form opens again on the worker now shown first and saves it.
TEST_F(WorkersEndToEnd, DeletedMeanwhileSaveThenTheEditFormAgain) {
  add_worker("first", 1, 11);
  add_worker("second", 2, 12);
  Scenario s;
  s.choose_menu("win1", kSearch)
      .select_row("winbrowse", "browse1", 1)
      .click("winbrowse", "btn3")
      .select_row("winbrowse", "browse1", 1)
      .click("winbrowse", "btn4")
      .answer(Answer::Yes)
      .choose_menu("winafradedt", kSave)
      .answer(Answer::Ok)
      .check([] {
        EXPECT_FALSE(gui::form_exists("winafradedt"));
        EXPECT_EQ(gui::test::closed_forms_waiting(), 0u);
      })
      .select_row("winbrowse", "browse1", 1)
      .click("winbrowse", "btn3")
      .check([] { EXPECT_EQ(gui::test::shown_text_utf8("winafradedt", "textname"), "second"); })
      .type("winafradedt", "textgroup", "7")
      .choose_menu("winafradedt", kSave)
      .choose_menu("winbrowse", kClose);
  run_to_exit(s);
  EXPECT_EQ(workers(), (std::vector<Row>{{"second", 7, 1}}));
  ASSERT_EQ(s.messages().size(), 2u);
  EXPECT_EQ(s.messages()[1].text, rt::ar(u8"لم يتم الحفظ لأن هذا الفرد قد حذف"));
}

}  // namespace
