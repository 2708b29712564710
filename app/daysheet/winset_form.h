// The sheet form "winset": the task items of the current sheet in a grid editable in place, the
// sheet's three group boxes bound to theday (each change saves all three), the day key, the four
// boxes of the update button, and the menu items that close the form and run the rotation.
#pragma once

namespace app::daysheet {

// Defines the form with its menus and controls, centred; the form is not shown yet.
void define_winset();

}  // namespace app::daysheet
