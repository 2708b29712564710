// The program as `hotel` runs it, for the start-up benchmark: the same modules and start-up, and
// it ends as the yardsticks do, at the first turn of the event loop once its main window is shown
// (the way the program's own process exit ends it, without the library clean-ups of a return).
// The exit code tells that the window came up: 10 (the program's own ends all give 0), 3 when a
// dialog came up first, as the error handler's box does on a display.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/program_modules.h"
#include "app/shell/start_up.h"

namespace {

constexpr int kMainWindowShown = 10;
constexpr int kDialogFirst = 3;

// Looks at every turn of an event loop until the main window or a dialog is up, then ends the
// process.
void end_once_shown() {
  QTimer::singleShot(0, [] {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      std::fflush(nullptr);
      if (qobject_cast<const QDialog*>(w) != nullptr) std::_Exit(kDialogFirst);
      if (qobject_cast<const QMainWindow*>(w) != nullptr) std::_Exit(kMainWindowShown);
    }
    end_once_shown();
  });
}

}  // namespace

// Runs as soon as the kit has made the Qt application, before any form exists.
Q_COREAPP_STARTUP_FUNCTION(end_once_shown)

int main(int argc, char** argv) {
  app::register_program_modules();
  return app::run_program(argc, argv);
}
