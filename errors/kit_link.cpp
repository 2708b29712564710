/*
 * Thin forwarders from the error module to the GUI kit. Each one reads or writes the kit state
 * table's error log path or switch, or passes straight through to one kit call, with no logic of
 * its own.
 */
#include "errors/kit_link.h"

#include "platform/gui/kit_state.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/register.h"

namespace errsys {

std::string kit_log_path() {
  return gui::kit_state(gui::kKitStateErrorLogPath).text();
}

void set_kit_log_path(std::string_view path) {
  gui::set_kit_state(gui::kKitStateErrorLogPath, rt::Value(path));
}

bool kit_log_switch() {
  return gui::kit_state(gui::kKitStateErrorLogSwitch).is_true();
}

void kit_msg_stop(std::string_view text, std::string_view title) {
  gui::msg_stop(text, title);
}

std::string kit_version() {
  return gui::kit_version();
}

void kit_release_resources() {
  gui::release_kit_resources();
}

std::string kit_exe_host_name() {
  return gui::exe_host_file_name();
}

void kit_init() {
  gui::kit_init();
}

}  // namespace errsys
