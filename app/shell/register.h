// Registers the application shell's routines by name: MAIN (marked as the start routine),
// R8555908324_1, OPENDB, SYS_EXIT, WIN32EVENTS and STARTSERVER, and the shell's helpers that
// live beside them (the worker-code counter and the name match).
#pragma once

namespace app {

void register_shell_routines();

}  // namespace app
