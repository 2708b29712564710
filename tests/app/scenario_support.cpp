/*
 * Helpers for GUI scenario tests: one checks that a scenario ended without failures and with every
 * step done, one types into the focused cell editor and looks at its text before Return, and one
 * runs a menu-building callback inside a freshly defined main window win1.
 */
#include "tests/app/scenario_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>
#include <string>

#include "platform/gui/kit.h"

namespace test {

void expect_ended_well(const gui::test::Scenario& s) {
  std::string all;
  // Every failure goes on its own line, so a failed scenario prints them all.
  for (const std::string& failure : s.failures()) all += failure + "\n";
  EXPECT_TRUE(s.ok()) << all;
  EXPECT_EQ(s.steps_done(), s.steps_total());
}

void type_in_cell_editor(gui::test::Scenario& s, const std::string& form,
                         const gui::test::UserText& text,
                         std::function<void(const std::string& shown)> look) {
  // Types the text, checks that the widget holding the keyboard is a QLineEdit and hands its text
  // to look, then sends Return.
  s.type_focused(form, text)
      .check(
          [form, look] {
            auto* editor = qobject_cast<QLineEdit*>(gui::test::form_widget(form)->focusWidget());
            // A failed ASSERT here leaves only this check, not the scenario.
            ASSERT_NE(editor, nullptr) << "no cell editor has the keyboard in " << form;
            look(editor->text().toStdString());
          },
          "the cell editor shows")
      .type_focused(form, text, Qt::Key_Return);
}

void run_in_stand_in_main_window(gui::test::Scenario& s, const std::function<void()>& menu) {
  // win1 is closed first, so it is defined afresh.
  s.close_window("win1");
  // menu is captured by reference and must outlive the scenario's use of it.
  s.run([&menu] {
    gui::define_window({.name = "win1",
                        .title = "win1",
                        .x = 10,
                        .y = 10,
                        .width = 300,
                        .height = 500,
                        .kind = gui::WindowKind::Main});
    gui::define_main_menu("win1");
    // menu runs between define_main_menu and end_menu, so the items it defines go into win1's main
    // menu.
    menu();
    gui::end_menu();
    gui::end_window();
    gui::activate("win1");
  });
  expect_ended_well(s);
}

}  // namespace test
