// Message boxes of the GUI kit. Texts and titles are Windows-1256. A box blocks with its own event
// loop. Under the test driver the box is shown (on the offscreen platform too) and the driver
// answers it with a key press; on a screenless platform without the driver no box is shown, it is
// recorded and answered OK (No for a question).
#pragma once

#include <string_view>

namespace gui {

void msg_box(std::string_view text, std::string_view title);     // OK, no icon, topmost
bool msg_yes_no(std::string_view text, std::string_view title);  // question, Yes default; true Yes
void msg_stop(std::string_view text, std::string_view title);    // stop icon, OK, topmost
void msg_info(std::string_view text, std::string_view title);    // information icon, OK

}  // namespace gui
