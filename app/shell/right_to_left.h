// The right-to-left switch that every form applies once: the extended style bits for a
// right-to-left layout and for children that do not inherit it are OR-ed into the form's extended
// window style through CALLDLL32, keeping every bit the form had. An unknown form gets handle 0,
// both calls fail and no window changes.
#pragma once

#include <string_view>

namespace app {

void switch_right_to_left(std::string_view form);

}  // namespace app
