/*
 * Runs the name check outside the runtime, then runs ERRORSYS, INIT_MAIN$ and the start routine
 * inside the process entry, which supplies the exit code.
 */
#include "app/shell/start_up.h"

#include <iostream>
#include <vector>

#include "platform/gui/message_boxes.h"
#include "platform/runtime/error.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"

namespace app {

namespace {

constexpr const char* kErrorTitle = "Runtime Error";
constexpr int kSetupFailureExitCode = 1;

// The description, or "Error" when it is not text, then the file name or, failing that, the
// operation, as in "Open error: data\afrad.dbf".
std::string error_text(const rt::Error& e) {
  std::string text = e.description.is_text() ? e.description.text() : "Error";
  if (!e.filename.empty()) {
    text += ": " + e.filename;
  } else if (!e.operation.empty()) {
    text += ": " + e.operation;
  }
  return text;
}

}  // namespace

int run_program(int argc, char** argv) {
  // This check runs before settings or an error handler exist, so its message goes to standard
  // error rather than to a message box.
  try {
    rt::check_called_routines();
  } catch (const rt::RoutineSetupError& e) {
    std::cerr << "The program cannot start. " << e.what() << '\n';
    return kSetupFailureExitCode;
  }
  rt::reset_settings();
  return rt::process_entry([&] {
    rt::call("ERRORSYS");
    rt::call("INIT_MAIN$");
    std::vector<rt::Value> words;
    // argv[0], the program's own path, is skipped.
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    try {
      rt::call(rt::start_routine(), words);
    } catch (const rt::ErrorThrown& e) {
      // An error the error block let through to the top ends the program like any other.
      gui::msg_stop(error_text(e.error), kErrorTitle);
    }
  });
}

}  // namespace app
