// The start-up sequence that runs once every module has registered its routines: the run-time's
// defaults, the error handler set-up ERRORSYS, the start-up procedure INIT_MAIN$, then the start
// routine with the command-line words. Quit requests and process exits end at this entry; the end
// work runs and the exit code comes back.
#pragma once

namespace app {

// Runs the program and returns its exit code (0 at a normal end).
int run_program(int argc, char** argv);

// Until the error handler module is part of the program: an error block that shows the error in
// a plain stop box titled "Runtime Error" and ends the process with exit code 0.
void install_plain_error_block();

}  // namespace app
