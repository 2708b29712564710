// The day list form "winday": the date picker of the sheet to open and the grid of every day
// sheet in theday, editable in place. Its menu sends openday and closewindow to DAYOBJ.
#pragma once

namespace app::daysheet {

// Defines the form with its menu and controls, centred; the form is not shown yet.
void define_winday();

}  // namespace app::daysheet
