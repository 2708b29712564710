// The sheet form "winset": the task items of the current sheet in a grid editable in place, the
// sheet's three group boxes bound to theday (each change saves all three), the day key, the four
// boxes of the update button, and the menu items that close the form and run the rotation.
#pragma once

#include <utility>

namespace app::daysheet {

// The update button's boxes and the fields of thedetails they go into, in writing order; each box
// takes no more than its field holds.
inline constexpr std::pair<const char*, const char*> kRowBoxes[] = {
    {"text5", "F_MAN1T"}, {"text6", "F_MAN1B"}, {"text7", "F_MAN2T"}, {"text8", "F_MAN2B"}};

// Defines the form with its menus and controls, centred; the form is not shown yet.
void define_winset();

}  // namespace app::daysheet
