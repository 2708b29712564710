// The by-name library call module (base name hdll): CALLDLL32 calls an exported function of a
// library by its name with up to eight 32-bit argument words and returns its 32-bit result.
// Libraries the process has not loaded yet are loaded into a ring of 256 handles, so the ring
// never holds more than 256 references; libraries found already loaded are used without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/runtime/value.h"
#include "platform/win32/library_loader.h"

namespace hdll {

inline constexpr int32_t kFunctionNotFound = -2000;
inline constexpr size_t kMaxWords = win32::kMaxParams;  // argument words after the two names
inline constexpr size_t kMaxArgs = kMaxWords + 2;       // CALLDLL32 calls nothing beyond this
inline constexpr size_t kRingSlots = 256;
// The decorated names ("A" suffix, "_" prefix) are formed in a 256-byte buffer.
inline constexpr size_t kNameBuffer = 256;
inline constexpr size_t kMaxDecoratedName = kNameBuffer - 2;

// The argument words of one call; `text` marks the words that are text handles (STRPTR), which
// reach the called function as the address of the text's bytes.
struct Words {
  int32_t value[kMaxWords] = {};
  bool text[kMaxWords] = {};
};

// CALLDLL32(function, library, args...): 0 when more than kMaxArgs arguments are given.
rt::Value CALLDLL32(std::span<const rt::Value> args);
// Resolves the function (plain name, then name + "A", then "_" + name) and calls it with the first
// `count` words; kFunctionNotFound when none of the names is exported.
int32_t DLLCALLENGINE(std::string_view function, std::string_view library, size_t count,
                      const Words& words);
// Loads a library into the next ring slot, freeing what that slot held; 0 when loading failed.
win32::LibraryHandle DLLRINGLOAD(std::string_view library);
// Frees every library of the ring, from slot 255 down to slot 0, and empties the slots.
void DLLRINGFREE();
// A 32-bit handle that stands for the address of a text's characters in a call.
int32_t STRPTR(std::string_view text);

// The library a ring slot holds (0 for an empty slot) and the ring position, for inspection.
win32::LibraryHandle ring_slot(size_t slot);
size_t ring_position();
// Part of app::reset_for_tests: the ring as at process start (every slot empty, position 0, no end
// work registered). The libraries it held are forgotten, not freed: the loader that gave them may
// be a test's, gone by now.
void reset_ring();

// Registers CALLDLL32, DYNACALL1, DLLCALLENGINE, DLLRINGLOAD, DLLRINGFREE and STRPTR by name.
void register_routines();

}  // namespace hdll
