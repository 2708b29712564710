#include "app/shell/start_up.h"

#include <vector>

#include "platform/gui/kit_state.h"
#include "platform/gui/message_boxes.h"
#include "platform/runtime/error.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"

namespace app {

namespace {

constexpr const char* kErrorTitle = "Runtime Error";

std::string error_text(const rt::Error& e) {
  std::string text = e.description.is_text() ? e.description.text() : "Error";
  if (!e.filename.empty()) {
    text += ": " + e.filename;
  } else if (!e.operation.empty()) {
    text += ": " + e.operation;
  }
  return text;
}

void call_if_registered(const char* routine) {
  if (rt::routine_exists(routine)) rt::call(routine);
}

}  // namespace

void install_plain_error_block() {
  rt::set_error_block([](const rt::Error& e) -> rt::Value {
    gui::msg_stop(error_text(e), kErrorTitle);
    rt::process_exit(0);
  });
}

int run_program(int argc, char** argv) {
  rt::reset_settings();
  return rt::process_entry([&] {
    if (rt::routine_exists("ERRORSYS")) {
      rt::call("ERRORSYS");
    } else {
      install_plain_error_block();
      gui::kit_init();
    }
    if (rt::routine_exists("INIT_MAIN$")) {
      rt::call("INIT_MAIN$");
    } else {
      call_if_registered("QZ_ON");
    }
    std::vector<rt::Value> words;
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
