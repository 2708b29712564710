// The seam between the kit's message boxes and whoever watches them (the test driver). With an
// `opened` watcher every box is shown for real, on a screenless platform too, and the watcher hears
// of each box before its loop starts and of the answer it gave. Without one, a box on a platform
// without a screen cannot be shown or answered: the kit closes it unanswered (Ok; No for a
// question) and tells `unshown`.
#pragma once

#include <QFontMetrics>
#include <QMessageBox>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/kit_types.h"

namespace gui::detail {

struct MessageWatcher {
  std::function<void(const MessageRecord& shown, QMessageBox* box)> opened;
  std::function<void(BoxAnswer answer)> closed;
  std::function<void(const MessageRecord& unshown)> unshown;
};
// Installs a watcher and returns the one it replaces.
MessageWatcher set_message_watcher(MessageWatcher watcher);
// True on a platform without a screen (offscreen tests), where a box nobody watches could never
// be answered.
bool headless();

// The box the kit shows for a message of that kind ("MSGBOX", "MSGYESNO", "MSGSTOP", "MSGINFO"):
// its icon, its standard buttons (Yes the default of a question) and topmost; right to left when
// its title or text is Arabic (else left to right), its buttons with icon and caption in the
// kit's face (button_face.h), and at least title_bar_width() of its title wide.
// The width a title bar needs to show the whole title in that font, with the window manager's icon
// and boxes beside it.
int title_bar_width(const QString& title, const QFontMetrics& metrics);
std::unique_ptr<QMessageBox> make_message_box(std::string_view kind, std::string_view text,
                                              std::string_view title);

}  // namespace gui::detail
