/*
 * Hands out 32-bit handles for copies of texts, drawn from a ring of slots. text_handle writes
 * into the next slot in turn, overwriting whatever that slot held, and stamps both the slot and
 * the handle with a fresh generation. text_address and release_text accept a handle only when its
 * tag, slot and generation match a live slot.
 */
#include "platform/win32/text_addresses.h"

#include <array>
#include <string>

#include "platform/win32/reset_for_tests.h"

namespace win32 {

namespace {

// Handle layout: tag bit 30, generation in bits 10 to 29, slot in bits 0 to 9.
constexpr uint32_t kSlotBits = 10;
static_assert((1u << kSlotBits) == kTextSlots);
constexpr uint32_t kSlotMask = kTextSlots - 1;
constexpr uint32_t kGenerationBits = 20;
constexpr uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
// Bit 30, so every handle is positive as an int32_t; 0 and negative numbers are never handles.
constexpr uint32_t kHandleTag = 1u << (kSlotBits + kGenerationBits);

struct Slot {
  std::string bytes;
  uint32_t generation = 0;
  bool live = false;
};

struct Ring {
  std::array<Slot, kTextSlots> slots;
  uint32_t next = 0;
  uint32_t generation = 0;
};

Ring& ring() {
  static Ring r;
  return r;
}

Slot* live_slot(int32_t handle) {
  const auto h = static_cast<uint32_t>(handle);
  // Rejects any bit outside the tag, generation and slot fields; bit 31 is already caught by
  // handle <= 0.
  if (handle <= 0 || (h & ~(kHandleTag | (kGenerationMask << kSlotBits) | kSlotMask)) != 0 ||
      (h & kHandleTag) == 0) {
    return nullptr;
  }
  Slot& s = ring().slots[h & kSlotMask];
  if (!s.live || s.generation != ((h >> kSlotBits) & kGenerationMask)) return nullptr;
  return &s;
}

}  // namespace

int32_t text_handle(std::string_view text) {
  Ring& r = ring();
  const uint32_t index = r.next;
  r.next = (r.next + 1) & kSlotMask;
  // The generation wraps within 20 bits. The first handle gets generation 1 in slot 0: 1073741824
  // | (1 << 10) | 0 = 1073742848.
  r.generation = (r.generation + 1) & kGenerationMask;
  Slot& s = r.slots[index];
  s.bytes.assign(text);  // std::string keeps a terminating zero after its bytes
  s.generation = r.generation;
  s.live = true;
  return static_cast<int32_t>(kHandleTag | (s.generation << kSlotBits) | index);
}

const char* text_address(int32_t handle) {
  const Slot* s = live_slot(handle);
  return s ? s->bytes.c_str() : nullptr;
}

void release_text(int32_t handle) {
  if (Slot* s = live_slot(handle)) {
    s->live = false;
    s->bytes.clear();
    s->bytes.shrink_to_fit();
  }
}

void detail::reset_text_handles() {
  Ring& r = ring();
  // The generation is left counting, so a handle from before the reset matches no slot afterwards.
  r.slots = {};
  r.next = 0;
}

}  // namespace win32
