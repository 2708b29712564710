// What the operator's keys and clicks choose in a list box: with nothing chosen, the first Down
// (or Up, or Home) chooses the first item; from a chosen item the keys move as usual; and once an
// item is chosen, no input leaves the list without one (Ctrl+click, Ctrl+Space, a click or a drag
// into the empty room below the rows). Only the program clears a choice, by writing 0.
#include <QListWidget>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tests/gui/kit_fixture.h"

namespace gui_test {
namespace {

using gui::test::Scenario;

// One input of the operator's in the list "list1".
enum class Input {
  TabIn,  // Tab from the text box before the list
  Down,
  Up,
  Home,
  End,
  CtrlSpace,
  CtrlDown,
  Click,       // on item `item`
  CtrlClick,   // on item `item`
  ClickBelow,  // on the empty room below the last row
  DragBelow,   // from the first item into the empty room below the last row
};

struct Step {
  Input input;
  int item = 0;
};

struct ChoiceCase {
  const char* what;
  int chosen_at_first;  // written by the program before the operator's input, 0 for none
  std::vector<Step> inputs;
  int chosen;  // the list's "value" afterwards
  friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }
};

class ListChoice : public KitTest, public ::testing::WithParamInterface<ChoiceCase> {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    define_main();
    gui::define_window({.name = "winlist", .title = "l", .width = 400, .height = 300});
    gui::define_text_box("winlist",
                         {.name = "text1", .x = 10, .y = 10, .width = 100, .height = 24});
    // Taller than its three rows, so there is room below them to click into.
    gui::define_list_box(
        "winlist", {.name = "list1",
                    .x = 150,
                    .y = 10,
                    .width = 180,
                    .height = 200,
                    .items = rt::make_list({ar(u8"موظف مؤقت"), ar(u8"موظف ثابت"), ar(u8"متعاقد")}),
                    .font_name = "Arial",
                    .font_size = 14});
    gui::end_window();
  }
};

QListWidget* the_list() {
  return qobject_cast<QListWidget*>(gui::test::control_widget("winlist", "list1"));
}

// Points of the list in its own pixels: on its first row, and in the room below its last row.
const QPoint kOnFirstRow(90, 8);
const QPoint kBelowRows(90, 180);

// Whether the points stand where they are meant to, in the list as it is shown.
void expect_points_in_place() {
  QListWidget* list = the_list();
  ASSERT_NE(list, nullptr);
  QWidget* port = list->viewport();
  EXPECT_EQ(list->indexAt(port->mapFrom(list, kOnFirstRow)).row(), 0);
  const QRect last = list->visualItemRect(list->item(list->count() - 1));
  EXPECT_GT(port->mapFrom(list, kBelowRows).y(), last.bottom());
  EXPECT_TRUE(port->rect().contains(port->mapFrom(list, kBelowRows)));
}

void add_input(Scenario& s, const Step& step) {
  switch (step.input) {
    case Input::TabIn:
      s.click("winlist", "text1").tab_to("winlist", "list1");
      break;
    case Input::Down:
      s.press("winlist", "list1", Qt::Key_Down);
      break;
    case Input::Up:
      s.press("winlist", "list1", Qt::Key_Up);
      break;
    case Input::Home:
      s.press("winlist", "list1", Qt::Key_Home);
      break;
    case Input::End:
      s.press("winlist", "list1", Qt::Key_End);
      break;
    case Input::CtrlSpace:
      s.press("winlist", "list1", Qt::Key_Space, Qt::ControlModifier);
      break;
    case Input::CtrlDown:
      s.press("winlist", "list1", Qt::Key_Down, Qt::ControlModifier);
      break;
    case Input::Click:
      s.pick("winlist", "list1", step.item);
      break;
    case Input::CtrlClick:
      s.pick("winlist", "list1", step.item, Qt::ControlModifier);
      break;
    case Input::ClickBelow:
      s.check(expect_points_in_place, "the points")
          .drag("winlist", "list1", kBelowRows, kBelowRows);
      break;
    case Input::DragBelow:
      s.check(expect_points_in_place, "the points")
          .drag("winlist", "list1", kOnFirstRow, kBelowRows);
      break;
  }
}

TEST_P(ListChoice, TheOperatorsInputChoosesAndNeverClears) {
  const ChoiceCase& c = GetParam();
  if (c.chosen_at_first > 0) gui::set_property("winlist", "list1", "value", c.chosen_at_first);
  Scenario s;
  s.check([] { gui::activate("winlist"); }, "open");
  for (const Step& step : c.inputs) add_input(s, step);
  s.check([&c] {
     EXPECT_EQ(gui::get_property("winlist", "list1", "value").number(), c.chosen);
     // What the list shows chosen is what its value says.
     QListWidget* list = the_list();
     ASSERT_EQ(list->selectedItems().size(), c.chosen > 0 ? 1 : 0);
     if (c.chosen > 0) {
       EXPECT_EQ(list->row(list->selectedItems().front()), c.chosen - 1);
     }
   }).check([] { gui::do_method("winlist", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ListChoice,
    ::testing::Values(
        ChoiceCase{"first Down", 0, {{Input::TabIn}, {Input::Down}}, 1},
        ChoiceCase{"two Downs", 0, {{Input::TabIn}, {Input::Down}, {Input::Down}}, 2},
        ChoiceCase{"Downs stop at the last",
                   0,
                   {{Input::TabIn}, {Input::Down}, {Input::Down}, {Input::Down}, {Input::Down}},
                   3},
        ChoiceCase{"first Up", 0, {{Input::TabIn}, {Input::Up}}, 1},
        ChoiceCase{"first Home", 0, {{Input::TabIn}, {Input::Home}}, 1},
        ChoiceCase{"first End", 0, {{Input::TabIn}, {Input::End}}, 3},
        ChoiceCase{"Tab alone", 0, {{Input::TabIn}}, 0},
        ChoiceCase{"Down from a chosen item", 2, {{Input::TabIn}, {Input::Down}}, 3},
        ChoiceCase{"Up from a chosen item", 2, {{Input::TabIn}, {Input::Up}}, 1},
        ChoiceCase{"Ctrl+Space on the chosen item", 2, {{Input::TabIn}, {Input::CtrlSpace}}, 2},
        ChoiceCase{"Ctrl+Down, then Ctrl+Space",
                   2,
                   {{Input::TabIn}, {Input::CtrlDown}, {Input::CtrlSpace}},
                   3},
        ChoiceCase{"Ctrl+click on the chosen item", 2, {{Input::CtrlClick, 2}}, 2},
        ChoiceCase{"Ctrl+click on another item", 2, {{Input::CtrlClick, 3}}, 3},
        ChoiceCase{"Ctrl+click with nothing chosen", 0, {{Input::CtrlClick, 1}}, 1},
        ChoiceCase{"two Ctrl+clicks on one item",
                   0,
                   {{Input::Click, 1}, {Input::CtrlClick, 1}, {Input::CtrlClick, 1}},
                   1},
        ChoiceCase{"click below the rows", 2, {{Input::ClickBelow}}, 2},
        ChoiceCase{"click below the rows with nothing chosen", 0, {{Input::ClickBelow}}, 0},
        ChoiceCase{"drag from a row to below the rows", 2, {{Input::DragBelow}}, 1},
        ChoiceCase{
            "Ctrl+click, then Down", 0, {{Input::TabIn}, {Input::CtrlClick, 2}, {Input::Down}}, 3}),
    [](const auto& info) {
      std::string name;
      for (const char* p = info.param.what; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

}  // namespace
}  // namespace gui_test
