// The start-up sequence that runs once every module has registered its routines: the check that
// every routine the program calls by name is there, the run-time's defaults, the error handler
// set-up ERRORSYS, the start-up procedure INIT_MAIN$, then the start routine with the command-line
// words. Quit requests and process exits end at this entry; the end work runs and the exit code
// comes back.
#pragma once

namespace app {

// Runs the program and returns its exit code (0 at a normal end). A program that lacks a routine
// it calls by name does not start: the missing names go to standard error and the code is 1.
int run_program(int argc, char** argv);

}  // namespace app
