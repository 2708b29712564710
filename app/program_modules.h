// The program's modules register their routines in the system's order: the application module
// (shell, workers register, day task sheet), the framework, the by-name library calls, the error
// handler, the GUI kit and the run-time; then the table engine joins name resolution. Every module
// is part of the program: one that is missing fails the build, and a routine called by name that no
// module defines fails the start-up.
#pragma once

namespace app {

void register_program_modules();

}  // namespace app
