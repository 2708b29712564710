// The program's modules register their routines in the system's order: the application module
// (shell, workers register, day task sheet), the framework, the by-name library calls, the error
// handler, the GUI kit and the run-time; then the table engine joins name resolution.
#pragma once

namespace app {

void register_program_modules();

}  // namespace app
