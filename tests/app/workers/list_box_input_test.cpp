// The list boxes of the two worker forms under the operator's keys and clicks, and what the save
// stores from them: the first Down in a list with nothing chosen chooses its first item, and a
// Ctrl+click or Ctrl+Space on the chosen item keeps it chosen, so the save stores that index with
// its text and never 0 beside an old text.
#include <ostream>
#include <string>
#include <vector>

#include "platform/dbf/work_areas.h"
#include "platform/gui/properties.h"
#include "platform/runtime/files.h"
#include "tests/app/lookup_texts.h"
#include "tests/app/workers/workers_scene.h"

namespace workers_test {
namespace {

// A list box of the worker forms, in the forms' keyboard order, with the fields its save writes.
struct ListBox {
  const char* control;
  const char* index_field;
  const char* text_field;
  const char* items;  // the lookup list it shows
};

const std::vector<ListBox>& list_boxes() {
  static const std::vector<ListBox> boxes = {
      {"list1", "F_DARAGA", "F_DARAGAT", "DARAGAARR"},
      {"list2", "F_BRANCH", "F_BRANCHT", "BRANCHARR"},
      {"list3", "F_VACATION", "F_VACT", "VACATIONARR"},
      {"list4", "F_LASTS", "F_LASTST", "SELAHARR"},
      {"list5", "F_LASTH", "F_LASTHT", "HARARR"},
  };
  return boxes;
}

std::string item(const ListBox& box, int index) {
  return test::lookup_items(box.items).at(static_cast<size_t>(index - 1));
}

class ListBoxInput : public WorkersScene {
 protected:
  // A worker whose record holds, for each list box, the index given (0: nothing chosen) and that
  // item's text, or an old text beside index 0.
  void add_listed_worker(const std::vector<int>& indexes) {
    add_worker({.name = "listed", .group = 4, .code = 9});
    dbf::select_alias("afrad");
    dbf::go(count());
    for (size_t i = 0; i < list_boxes().size(); ++i) {
      const ListBox& box = list_boxes()[i];
      dbf::put(box.index_field, indexes[i]);
      dbf::put(box.text_field, indexes[i] > 0 ? item(box, indexes[i]) : std::string("old text"));
    }
  }

  // Each list box in turn gets the keyboard by Tab from the control before it, from the name box
  // on, and takes `key` once; its value is then `expected`.
  static void key_in_every_list(Scenario& s, const char* form, int key,
                                const std::vector<int>& expected) {
    s.click(form, "textname");
    for (size_t i = 0; i < list_boxes().size(); ++i) {
      const char* control = list_boxes()[i].control;
      s.tab_to(form, control).press(form, control, key).check([form, control, want = expected[i]] {
        EXPECT_EQ(gui::get_property(form, control, "value").number(), want) << control;
      });
    }
  }

  void expect_stored(int recno, const std::vector<int>& indexes) {
    for (size_t i = 0; i < list_boxes().size(); ++i) {
      const ListBox& box = list_boxes()[i];
      SCOPED_TRACE(box.control);
      EXPECT_EQ(field(recno, box.index_field).number(), indexes[i]);
      EXPECT_EQ(text(recno, box.text_field), item(box, indexes[i]));
    }
  }
};

// One key pressed once in every list box of a form, and what it chooses and the save stores.
struct KeyCase {
  const char* what;
  int key;
  std::vector<int> loaded;  // the edited worker's indexes; empty: the new-worker form
  std::vector<int> chosen;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }
};

class ListBoxKeys : public ListBoxInput, public ::testing::WithParamInterface<KeyCase> {};

// The keys start from what the form chose at first: the first Down or Up in a list with nothing
// chosen chooses its first item; from a chosen item Down chooses the next one (the last stays)
// and Up the one before (the first stays).
TEST_P(ListBoxKeys, TheFirstKeyInEveryListChoosesFromTheLoadedChoice) {
  const KeyCase& c = GetParam();
  const bool new_worker = c.loaded.empty();
  const char* form = new_worker ? "winafrad" : "winafradedt";
  Scenario s;
  if (new_worker) {
    s.choose_menu("win1", kNewWorker);
  } else {
    add_listed_worker(c.loaded);
    s.choose_menu("win1", kSearch).select_row("winbrowse", "browse1", 1).click("winbrowse", "btn3");
  }
  key_in_every_list(s, form, c.key, c.chosen);
  if (new_worker) {
    s.choose_menu(form, kSave).answer(Answer::Ok);
  } else {
    s.choose_menu(form, kSave).choose_menu("winbrowse", kClose);
  }
  run(s);
  ASSERT_EQ(count(), 1);
  expect_stored(1, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    WorkerForms, ListBoxKeys,
    ::testing::Values(KeyCase{"NewWorkerDown", Qt::Key_Down, {}, {1, 1, 1, 1, 1}},
                      KeyCase{"NewWorkerUp", Qt::Key_Up, {}, {1, 1, 1, 1, 1}},
                      KeyCase{"EditDown", Qt::Key_Down, {0, 3, 0, 17, 2}, {1, 4, 1, 18, 2}},
                      KeyCase{"EditUp", Qt::Key_Up, {0, 3, 2, 1, 0}, {1, 2, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.what); });

// A Ctrl+click on the chosen item of every list box of the edit form, and Ctrl+Space in the
// first, leave each choice as loaded: the save stores each index with its item's text.
TEST_F(ListBoxInput, CtrlClickOnTheChosenItemKeepsItChosenForTheEditSave) {
  const std::vector<int> loaded = {2, 3, 1, 11, 2};
  add_listed_worker(loaded);
  Scenario s;
  s.choose_menu("win1", kSearch).select_row("winbrowse", "browse1", 1).click("winbrowse", "btn3");
  for (size_t i = 0; i < list_boxes().size(); ++i) {
    s.pick("winafradedt", list_boxes()[i].control, loaded[i], Qt::ControlModifier);
  }
  s.click("winafradedt", "textname")
      .tab_to("winafradedt", "list1")
      .press("winafradedt", "list1", Qt::Key_Space, Qt::ControlModifier)
      .check([&loaded] {
        for (size_t i = 0; i < list_boxes().size(); ++i) {
          const char* control = list_boxes()[i].control;
          EXPECT_EQ(gui::get_property("winafradedt", control, "value").number(), loaded[i])
              << control;
        }
      })
      .choose_menu("winafradedt", kSave)
      .choose_menu("winbrowse", kClose);
  run(s);
  ASSERT_EQ(count(), 1);
  expect_stored(1, loaded);
}

TEST_F(ListBoxInput, CtrlClickOnTheChosenItemOfTheNewWorkerFormKeepsIt) {
  const std::vector<int> picked = {2, 4, 2, 18, 1};
  Scenario s;
  s.choose_menu("win1", kNewWorker);
  for (size_t i = 0; i < list_boxes().size(); ++i) {
    s.pick("winafrad", list_boxes()[i].control, picked[i])
        .pick("winafrad", list_boxes()[i].control, picked[i], Qt::ControlModifier);
  }
  s.choose_menu("winafrad", kSave).answer(Answer::Ok);
  run(s);
  ASSERT_EQ(count(), 1);
  expect_stored(1, picked);
}

}  // namespace
}  // namespace workers_test
