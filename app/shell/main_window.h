// The main window "win1": its definition with the picture, the status bar with its clock and the
// menu, and SYS_EXIT, the menu's exit item. The window is switched to right-to-left layout right
// after it is centred, before any of its controls exist.
#pragma once

#include "app/shell/procedure_lines.h"

namespace app {

inline constexpr const char* kMainWindow = "win1";

// Defines "win1" and ends its definition; `lines` follows the statements as they run.
void define_main_window(ProcedureLines& lines);
// Releases "win1", which releases every form and ends the main window's loop.
void SYS_EXIT();

}  // namespace app
