/*
 * Reads a form's extended window style with GetWindowLong and writes the widened style back with
 * SetWindowLong, both through CALLDLL32.
 */
#include "app/shell/right_to_left.h"

#include "app/shell/calldll32.h"
#include "platform/gui/forms.h"

namespace app {

namespace {
constexpr const char* kUser32 = "USER32.DLL";
}  // namespace

void switch_right_to_left(std::string_view form) {
  const rt::Value handle = gui::form_handle(form);
  const rt::Value index = gui::kExStyleIndex;
  const rt::Value get_args[] = {"GetWindowLong", kUser32, handle, index};
  const rt::Value old_style = hdll::CALLDLL32(get_args);
  // The returned number goes through int32_t, so a style with its top bit set, which comes back
  // negative, keeps its bits when it is widened and OR-ed.
  const auto style = static_cast<uint32_t>(static_cast<int32_t>(old_style.integer())) |
                     gui::kExStyleLayoutRtl | gui::kExStyleNoInheritLayout;
  const rt::Value set_args[] = {"SetWindowLong", kUser32, handle, index,
                                static_cast<double>(static_cast<int32_t>(style))};
  hdll::CALLDLL32(set_args);
}

}  // namespace app
