/*
 * Answers for the built-in library: it recognises the library's names and serves the two
 * window-long exports as Procs that read their word parameters. These call into the GUI kit's
 * extended-style functions.
 */
#include "platform/win32/user32.h"

#include "platform/gui/forms.h"
#include "platform/runtime/text.h"

namespace win32 {

bool is_user32_name(std::string_view library) {
  // Trimmed and upper-cased, so " user32 " and "User32.dll" both match; a name with any other
  // suffix does not.
  const std::string name = rt::upper(rt::trim(library));
  return name == "USER32.DLL" || name == "USER32";
}

int32_t GetWindowLongA(int32_t window, int32_t index) {
  if (index != kGwlExStyle) return 0;
  return static_cast<int32_t>(gui::ex_style(window));
}

int32_t SetWindowLongA(int32_t window, int32_t index, int32_t value) {
  if (index != kGwlExStyle) return 0;
  return static_cast<int32_t>(gui::set_ex_style(window, static_cast<uint32_t>(value)));
}

Proc user32_proc(std::string_view name) {
  // A parameter the caller did not pass reads as 0, as an unset register would be of no use.
  auto param = [](std::span<const intptr_t> p, size_t i) {
    // Each host word is cut to its low 32 bits.
    return i < p.size() ? static_cast<int32_t>(p[i]) : 0;
  };
  if (name == "GetWindowLongA") {
    return
        [param](std::span<const intptr_t> p) { return GetWindowLongA(param(p, 0), param(p, 1)); };
  }
  if (name == "SetWindowLongA") {
    return [param](std::span<const intptr_t> p) {
      return SetWindowLongA(param(p, 0), param(p, 1), param(p, 2));
    };
  }
  return {};
}

}  // namespace win32
