// make-workfolder [folder]: makes the working folder of a new user (the current folder when none
// is given). Existing tables and pictures are kept. "-h" or "--help" prints the usage. Exit code 1
// when something could not be made, 2 for an unknown option.
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>

#include "platform/gui/runtime_folder.h"
#include "tools/workfolder/work_folder.h"

int main(int argc, char** argv) {
  // The pictures are drawn off screen; no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  gui::prepare_runtime_folder();
  int qt_argc = 1;
  QGuiApplication qt(qt_argc, argv);
  return workfolder::run_command(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                 std::cerr);
}
