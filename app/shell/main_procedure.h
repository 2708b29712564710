// The main circuit procedure R8555908324_1, bound to "Circuits\Main\Main\Main": it opens the
// tables, sets the date format, creates the business objects and the lookup lists as its own
// private variables (so every action of the main window sees them while it runs), defines the
// main window and returns when that window is gone. Its call-stack level reports base line 53 plus
// the relative line of the statement it executes.
#pragma once

namespace app {

inline constexpr const char* kMainProcedure = "R8555908324_1";
inline constexpr int kMainProcedureBaseLine = 53;

void R8555908324_1();

}  // namespace app
