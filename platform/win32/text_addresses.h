// Text addresses for 32-bit argument words. On this 64-bit host the address of a text does not
// fit in a 32-bit word, so a text gets a small handle number that maps back to a zero-terminated
// copy of its bytes when a call is made. Handles live in a ring of kTextSlots slots and carry a
// generation, so a handle whose slot has been reused no longer maps to any text.
#pragma once

#include <cstdint>
#include <string_view>

namespace win32 {

inline constexpr uint32_t kTextSlots = 1024;

// A new handle for a copy of `text`; the oldest copy makes room once every slot is taken.
int32_t text_handle(std::string_view text);
// The address of the copy a live handle names; null for any other number.
const char* text_address(int32_t handle);
// Ends a handle early (its copy is dropped); nothing for a number that is not a live handle.
void release_text(int32_t handle);

}  // namespace win32
