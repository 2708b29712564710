// The search form "winbrowse": find and find next with the condition the work area remembers,
// their not-found branches, the guard, the grid's in-place editing, and delete with its four
// outcomes.
#include <string>
#include <vector>

#include "platform/dbf/work_areas.h"
#include "platform/gui/forms.h"
#include "platform/gui/properties.h"
#include "platform/runtime/text.h"
#include "tests/app/workers/workers_scene.h"

namespace workers_test {
namespace {

constexpr const char8_t* kNotFound = u8"الاسم المطلوب البحث عنه غير موجود";
constexpr const char8_t* kNoMore = u8"لايوجد نتائج اخرى";

class SearchForm : public WorkersScene {
 protected:
  SearchForm() {
    for (const char* name : {"ahmed ali", "mohamed ali", "ali hassan", "omar"}) add_worker({name});
  }
  // The grid's selected record.
  static long long selected() {
    return gui::get_property("winbrowse", "browse1", "value").integer();
  }
  // The current record of afrad, as find and find next leave it.
  static int current() {
    dbf::select_alias("afrad");
    return dbf::recno();
  }
  static void expect_box(const gui::test::MessageRecord& m, const char8_t* text) {
    EXPECT_EQ(m.kind, "MSGBOX");
    EXPECT_EQ(m.text, w(text));
    EXPECT_EQ(m.title, w(u8"عفوا"));
  }
};

TEST_F(SearchForm, FindThenFindNextWalkTheMatchesAndStartAgainAfterTheLast) {
  Scenario s;
  s.choose_menu("win1", kSearch)
      .type("winbrowse", "textname", "ali")
      .click("winbrowse", "btn1")
      .check([] {
        EXPECT_EQ(selected(), 1);
        EXPECT_EQ(current(), 1);
      })
      .click("winbrowse", "btn2")
      .check([] {
        EXPECT_EQ(selected(), 2);
        EXPECT_EQ(current(), 2);
      })
      .click("winbrowse", "btn2")
      .check([] { EXPECT_EQ(selected(), 3); })
      .click("winbrowse", "btn2")
      .answer(Answer::Ok)
      .check([] {
        EXPECT_EQ(current(), 1);   // back on the first record
        EXPECT_EQ(selected(), 3);  // the grid is not changed
      })
      // The first worker is tested only by find: find next goes on after it.
      .click("winbrowse", "btn2")
      .check([] { EXPECT_EQ(selected(), 2); })
      .choose_menu("winbrowse", kClose);
  run(s);
  ASSERT_EQ(s.messages().size(), 1u);
  expect_box(s.messages()[0], kNoMore);
}

TEST_F(SearchForm, FindNextReadsTheSearchBoxAnew) {
  Scenario s;
  s.choose_menu("win1", kSearch)
      .type("winbrowse", "textname", "ali")
      .click("winbrowse", "btn1")
      .type("winbrowse", "textname", "hassan")
      .click("winbrowse", "btn2")
      .check([] { EXPECT_EQ(selected(), 3); })
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_TRUE(s.messages().empty());
}

// Find next goes on after the last match, not after a row picked by hand.
TEST_F(SearchForm, FindNextContinuesAfterTheLastMatchNotTheSelectedRow) {
  Scenario s;
  s.choose_menu("win1", kSearch)
      .type("winbrowse", "textname", "ali")
      .click("winbrowse", "btn1")
      .select_row("winbrowse", "browse1", 3)
      .click("winbrowse", "btn2")
      .check([] { EXPECT_EQ(selected(), 2); })
      .choose_menu("winbrowse", kClose);
  run(s);
}

// Both not-found branches go to the first record, leave the grid and say so. Find next comes
// first: before any find in the work area there is no condition to continue.
TEST_F(SearchForm, NotFoundGoesToTheFirstRecordAndLeavesTheGrid) {
  struct Case {
    const char* label;
    const char* button;
    const char* search;
    const char8_t* message;
  };
  const Case cases[] = {{"find next before any find", "btn2", "ali", kNoMore},
                        {"find without a match", "btn1", "zaid", kNotFound}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Scenario s;
    s.choose_menu("win1", kSearch)
        .check([] { dbf::go(3); })
        .type("winbrowse", "textname", c.search)
        .click("winbrowse", c.button)
        .answer(Answer::Ok)
        .check([] {
          EXPECT_EQ(current(), 1);
          EXPECT_EQ(selected(), 0);
        })
        .choose_menu("winbrowse", kClose);
    run(s);
    ASSERT_EQ(s.messages().size(), 1u);
    expect_box(s.messages()[0], c.message);
  }
}

TEST_F(SearchForm, EmptySearchTextFindsEveryWorkerInTurn) {
  Scenario s;
  s.choose_menu("win1", kSearch).click("winbrowse", "btn1");
  for (int n = 2; n <= 4; ++n)
    s.click("winbrowse", "btn2").check([n] { EXPECT_EQ(selected(), n); });
  s.click("winbrowse", "btn2").answer(Answer::Ok).choose_menu("winbrowse", kClose);
  run(s);
  ASSERT_EQ(s.messages().size(), 1u);
  expect_box(s.messages()[0], kNoMore);
}

// The work area keeps the condition of the last find when the form goes, and the condition reads
// the box of the form that is open when it runs.
TEST_F(SearchForm, TheRememberedConditionOutlivesTheForm) {
  Scenario s;
  s.choose_menu("win1", kSearch)
      .type("winbrowse", "textname", "ali")
      .click("winbrowse", "btn1")
      .choose_menu("winbrowse", kClose)
      .choose_menu("win1", kSearch)
      .type("winbrowse", "textname", "ali")
      .click("winbrowse", "btn2")
      .check([] { EXPECT_EQ(selected(), 2); })
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_TRUE(s.messages().empty());
}

TEST_F(SearchForm, SecondChoiceWhileOpenOnlySelectsTheWorkArea) {
  const int afrad_area = dbf::area_of("afrad");
  Scenario s;
  s.choose_menu("win1", kSearch)
      .type("winbrowse", "textname", "omar")
      .check([afrad_area] { dbf::select_area(afrad_area + 1); })
      .choose_menu("win1", kSearch)
      .check([this, afrad_area] {
        EXPECT_EQ(dbf::current_area(), afrad_area);
        EXPECT_TRUE(flag("VISIBLE2"));
        EXPECT_EQ(gui::get_property("winbrowse", "textname", "value").text(), "omar");
        int forms = 0;
        for (const std::string& name : gui::form_names()) forms += name == "winbrowse" ? 1 : 0;
        EXPECT_EQ(forms, 1);
      })
      .choose_menu("winbrowse", kClose)
      .check([this] {
        EXPECT_FALSE(flag("VISIBLE2"));
        EXPECT_FALSE(gui::form_exists("winbrowse"));
      });
  run(s);
}

TEST_F(SearchForm, AnEditedCellIsInTheTableAtOnce) {
  Scenario s;
  s.choose_menu("win1", kSearch)
      .edit_cell("winbrowse", "browse1", 2, 4, u8"محمد علي")
      .edit_cell("winbrowse", "browse1", 3, 2, "7")
      .check([this] {
        EXPECT_EQ(text(2, "F_NAME"), w(u8"محمد علي"));
        EXPECT_EQ(field(3, "F_GROUP").number(), 7);
      })
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"ahmed ali", w(u8"محمد علي"), "ali hassan", "omar"}));
}

struct DeleteCase {
  const char* label;
  int workers;
  int row;  // selected before the delete, 0 for none
  Answer answer;
  std::vector<std::string> remaining;
  long long selected_after;
};

class DeleteWorker : public WorkersScene, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteWorker, AsksThenRemovesTheSelectedWorkerAndPacks) {
  const DeleteCase& c = GetParam();
  const char* all[] = {"w1", "w2", "w3"};
  for (int i = 0; i < c.workers; ++i) add_worker({all[i]});
  Scenario s;
  s.choose_menu("win1", kSearch);
  if (c.row) s.select_row("winbrowse", "browse1", c.row);
  s.click("winbrowse", "textname")  // the keyboard away from the grid
      .click("winbrowse", "btn4")
      .answer(c.answer)
      .check([&c] {
        EXPECT_EQ(gui::get_property("winbrowse", "browse1", "value").integer(), c.selected_after);
        EXPECT_EQ(gui::test::grid_rows("winbrowse", "browse1").size(), c.remaining.size());
        if (c.answer == Answer::Yes) {
          EXPECT_EQ(focus_in("winbrowse"), gui::test::control_widget("winbrowse", "browse1"));
        }
      })
      .choose_menu("winbrowse", kClose);
  run(s);

  EXPECT_EQ(names(), c.remaining);
  ASSERT_EQ(s.messages().size(), 1u);
  EXPECT_EQ(s.messages()[0].kind, "MSGYESNO");
  EXPECT_EQ(s.messages()[0].text, w(u8"هل انت متاكد انك تريد حذف السجل ؟"));
  EXPECT_EQ(s.messages()[0].title, w(u8"تحذير قبل اجراء عملية الحذف"));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, DeleteWorker,
    ::testing::Values(
        DeleteCase{"a_later_worker_selects_the_one_before", 3, 3, Answer::Yes, {"w1", "w2"}, 2},
        DeleteCase{"the_first_worker_keeps_the_first_row", 3, 1, Answer::Yes, {"w2", "w3"}, 1},
        DeleteCase{"no_row_deletes_nothing_and_selects_the_first",
                   3,
                   0,
                   Answer::Yes,
                   {"w1", "w2", "w3"},
                   1},
        DeleteCase{"the_only_worker_leaves_an_empty_grid", 1, 1, Answer::Yes, {}, 0},
        DeleteCase{"no_changes_nothing", 3, 2, Answer::No, {"w1", "w2", "w3"}, 2}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return info.param.label; });

}  // namespace
}  // namespace workers_test
