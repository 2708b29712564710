// The hotel task program's entry: every module registers its routines, then the start-up
// sequence runs the program.
#include "app/program_modules.h"
#include "app/shell/start_up.h"

int main(int argc, char** argv) {
  app::register_program_modules();
  return app::run_program(argc, argv);
}
