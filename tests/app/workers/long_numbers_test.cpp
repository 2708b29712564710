// Numbers longer than their fields, typed by the operator: the group box of both worker forms and
// the search grid's group cell stop at the digits F_GROUP holds, and what they show is stored.
#include <string>

#include "platform/gui/forms.h"
#include "platform/gui/properties.h"
#include "tests/app/workers/workers_scene.h"

namespace workers_test {
namespace {

using LongNumbers = WorkersScene;

// Fifteen digits typed; as many as F_GROUP is wide are kept.
const std::string kTyped = "123456789012345";

TEST_F(LongNumbers, GroupBoxOfTheNewWorkerFormStopsAtTheFieldsWidth) {
  const size_t width = static_cast<size_t>(field_width("F_GROUP"));
  ASSERT_LT(width, kTyped.size());
  const std::string kept = kTyped.substr(0, width);
  Scenario s;
  s.choose_menu("win1", kNewWorker)
      .type("winafrad", "textname", "long group")
      .type("winafrad", "textgroup", kTyped)
      .check([&kept] { EXPECT_EQ(gui::test::shown_text_utf8("winafrad", "textgroup"), kept); })
      .pick("winafrad", "list4", 3)
      .type("winafrad", "textover2", "notes")
      .choose_menu("winafrad", kSave)
      .answer(Answer::Ok)
      // The program goes on: the form opens again.
      .choose_menu("win1", kNewWorker)
      .check([] { EXPECT_TRUE(gui::form_exists("winafrad")); })
      .choose_menu("winafrad", kClose);
  run(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
  ASSERT_EQ(count(), 1);
  // Every field, those after F_GROUP too, holds what was typed.
  expect_record(*this, 1,
                {{"F_CODE", 1},
                 {"F_NAME", "long group"},
                 {"F_GROUP", std::stod(kept)},
                 {"F_LASTS", 3},
                 {"F_OVERN", "notes"}});
}

TEST_F(LongNumbers, GroupBoxOfTheEditFormStopsAtTheFieldsWidth) {
  add_worker({.name = "edited", .group = 4, .code = 7, .branch = 1});
  const std::string kept = kTyped.substr(0, static_cast<size_t>(field_width("F_GROUP")));
  Scenario s;
  s.choose_menu("win1", kSearch)
      .select_row("winbrowse", "browse1", 1)
      .click("winbrowse", "btn3")
      .type("winafradedt", "textgroup", kTyped)
      .type("winafradedt", "textover2", "after the group")
      .choose_menu("winafradedt", kSave)
      .check([] {}, "the edit form goes")
      .check([&kept] { EXPECT_EQ(gui::test::grid_rows("winbrowse", "browse1")[0][1], kept); })
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
  expect_record(
      *this, 1,
      {{"F_NAME", "edited"}, {"F_GROUP", std::stod(kept)}, {"F_OVERN", "after the group"}});
}

// Column 2 of the search grid is "المجموعة", F_GROUP. Its editor stops at the digits the field
// holds, so a longer number goes in as the digits the cell shows; letters leave the field.
TEST_F(LongNumbers, GroupCellOfTheSearchGridStopsAtTheFieldsWidth) {
  add_worker({.name = "cell", .group = 4, .code = 7, .branch = 1});
  const size_t width = static_cast<size_t>(field_width("F_GROUP"));
  struct CellCase {
    std::string typed;
    std::string kept;  // what the cell shows and the field holds afterwards
  };
  const std::string eleven = "98765432101", twelve = "123456789012";
  ASSERT_LT(width, eleven.size());
  const CellCase cases[] = {{"abc", "4"},
                            {eleven, eleven.substr(0, width)},
                            {twelve, twelve.substr(0, width)},
                            {"55", "55"}};
  Scenario s;
  s.choose_menu("win1", kSearch);
  for (const CellCase& c : cases) {
    s.edit_cell("winbrowse", "browse1", 1, 2, c.typed)
        .check(
            [this, &c] {
              EXPECT_EQ(field(1, "F_GROUP").number(), std::stod(c.kept));
              EXPECT_EQ(gui::test::grid_rows("winbrowse", "browse1")[0][1], c.kept);
            },
            c.typed);
  }
  s.choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

}  // namespace
}  // namespace workers_test
