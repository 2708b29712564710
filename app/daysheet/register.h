// Registers the day task sheet's routines by name: the class function THEDAY and the routines of
// its eight methods, THEDAY_WINDOW to THEDAY_SETSELAH (each called with the instance first).
#pragma once

namespace app {

void register_daysheet_routines();

}  // namespace app
