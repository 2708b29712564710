// The seam between the kit's message boxes and the test driver: while a watcher is installed
// every box is shown for real (on a screenless platform too) and answered by the keys the driver
// presses; the watcher hears of each box before its loop starts and of the answer it gave.
#pragma once

#include <QMessageBox>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/test_driver.h"

namespace gui::detail {

struct MessageWatcher {
  std::function<void(const test::MessageRecord& shown, QMessageBox* box)> opened;
  std::function<void(test::Answer answer)> closed;
};
void set_message_watcher(MessageWatcher watcher);
// True on a platform without a screen (offscreen tests), where a box no driver answers could
// never be answered.
bool headless();
void record_unscripted(test::MessageRecord record);

// The box the kit shows for a message of that kind ("MSGBOX", "MSGYESNO", "MSGSTOP", "MSGINFO"):
// its icon, its standard buttons (Yes the default of a question) and topmost.
std::unique_ptr<QMessageBox> make_message_box(std::string_view kind, std::string_view text,
                                              std::string_view title);

}  // namespace gui::detail
