// The built-in "USER32.DLL": the window-style functions GetWindowLongA and SetWindowLongA over the
// GUI kit's forms, found by window handle. Only the extended style (index -20) is kept; any other
// index, and a handle the kit does not know, gives 0 and changes no window.
#pragma once

#include <string_view>

#include "platform/win32/library_loader.h"

namespace win32 {

inline constexpr int kGwlExStyle = -20;
inline constexpr int32_t kWsExLayoutRtl = 4194304;        // the form lays itself out right to left
inline constexpr int32_t kWsExNoInheritLayout = 1048576;  // its children keep left to right

// The handle the built-in library answers to; no host library handle is ever this small.
inline constexpr LibraryHandle kUser32Handle = 1;

// True for the names the built-in library goes by ("USER32.DLL", "user32", ...).
bool is_user32_name(std::string_view library);
// Its exports by exact name ("GetWindowLongA", "SetWindowLongA"); empty for any other name.
Proc user32_proc(std::string_view name);

int32_t GetWindowLongA(int32_t window, int32_t index);
// Returns the previous value, 0 when nothing was set.
int32_t SetWindowLongA(int32_t window, int32_t index, int32_t value);

}  // namespace win32
