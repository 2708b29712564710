// The seam between the kit's message boxes and the test driver: while a hook is installed no box
// is shown and the hook answers it.
#pragma once

#include <functional>
#include <string>

#include "platform/gui/test_driver.h"

namespace gui::detail {

using MessageHook = std::function<test::Answer(const std::string& kind, const std::string& title,
                                               const std::string& text)>;
void set_message_hook(MessageHook hook);
// True on a platform without a screen (offscreen tests), where a box could never be answered.
bool headless();
void record_unscripted(test::MessageRecord record);

}  // namespace gui::detail
