// make-workfolder [folder]: makes the working folder of a new user (the current folder when none
// is given). Existing tables and pictures are kept. Exit code 1 when something could not be made.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "tools/workfolder/work_folder.h"

int main(int argc, char** argv) {
  // The pictures are drawn off screen; no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qt_argc = 1;
  QGuiApplication qt(qt_argc, argv);
  const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  const workfolder::Outcome out = workfolder::make_work_folder(folder);
  for (const auto& f : out.made) std::printf("made %s\n", f.c_str());
  for (const auto& f : out.kept) std::printf("kept %s (exists)\n", f.c_str());
  for (const auto& f : out.failed) std::fprintf(stderr, "could not make %s\n", f.c_str());
  return out.ok() ? 0 : 1;
}
