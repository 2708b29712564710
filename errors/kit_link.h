// The GUI kit's services that the error module uses: the error log path and switch of the kit
// state table, the stop box, the kit's version text, the release of its hot keys and fonts and the
// executable's file name. Before the kit's start-up has run, the path is empty and the switch off.
#pragma once

#include <string>
#include <string_view>

namespace errsys {

std::string kit_log_path();
void set_kit_log_path(std::string_view path);
bool kit_log_switch();
// Stop box (stop icon, OK button, topmost); returns when the user has answered it.
void kit_msg_stop(std::string_view text, std::string_view title);
std::string kit_version();
void kit_release_resources();
// The executable's path in the host's own bytes.
std::string kit_exe_host_name();
// The kit's start-up INIT: makes the kit state table and sets the error log path and switch.
void kit_init();

}  // namespace errsys
