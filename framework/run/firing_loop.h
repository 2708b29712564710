// The firing loop of a server: QZ_FIREON fires the active server's circuits, branches and
// resistances in passes, each resistance by its address, in the server's firing direction, with
// the idle entries and the mailbox poll at the start of every pass and the idle entries after every
// resistance. It returns once a handler has set the server's shutdown flag (tested after each
// call, and once per pass, so a server without circuits of its own stops too), or has left QZ_AS
// naming no server. No record of a table is held across a call: handlers may append to every table.
#pragma once

#include <string_view>

namespace qz {

void QZ_FIREON();
// Runs the idle entries once, each with its own server active; the active server is as it was
// afterwards. An entry is skipped while the server active at that moment is shut down.
void QZ_DOEVENTS();
// Waits the number of seconds the text begins with (fractions count; 0 or less: at once), running
// the idle entries meanwhile, or sleeping while there are none. Measured on a steady clock.
void QZ_SLEEPT(std::string_view seconds);

}  // namespace qz
