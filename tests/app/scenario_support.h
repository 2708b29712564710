// What the application's scenario tests share: the check that a scenario ended well, and the
// stand-in main window, "win1" as the main circuit procedure would make it but with only the
// menu entries a scenario needs, so that one part of the program's forms is reached through its
// menu as an operator reaches it, without the rest of the program.
#pragma once

#include <functional>
#include <string>

#include "platform/gui/test_driver.h"

namespace test {

// Expects every step of the scenario to have run and none to have failed; the failures are
// reported one a line.
void expect_ended_well(const gui::test::Scenario& s);

// Types `text` into the grid cell editor that has the form's keyboard focus; `look` then reads
// what the editor shows (UTF-8), before the text is typed again and confirmed with Enter (the
// driver's typing clears the editor first, so the same text goes in).
void type_in_cell_editor(gui::test::Scenario& s, const std::string& form,
                         const gui::test::UserText& text,
                         std::function<void(const std::string& shown)> look);

// Runs the scenario with the stand-in main window "win1" up, its menu bar holding what `menu`
// defines (popups and items, between the main menu's start and end). A last step closes the
// window through the window system; the scenario must end well.
void run_in_stand_in_main_window(gui::test::Scenario& s, const std::function<void()>& menu);

}  // namespace test
