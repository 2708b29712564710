// Text handles for 32-bit words: a live handle maps to a zero-terminated copy of the bytes; a
// released handle, a handle whose slot the ring reused, and any other number map to nothing.
#include "platform/win32/text_addresses.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextAddressesTest, LiveHandleGivesACopyOfTheBytes) {
  std::string text = "abc\xE1\xC7";
  const int32_t h = win32::text_handle(text);
  text[0] = 'X';  // the caller's text may change; the copy stays
  ASSERT_NE(win32::text_address(h), nullptr);
  EXPECT_STREQ(win32::text_address(h), "abc\xE1\xC7");
  EXPECT_GT(h, 0);  // fits a signed 32-bit word
}

TEST(TextAddressesTest, ReleasedHandleNamesNothing) {
  const int32_t h = win32::text_handle("gone");
  win32::release_text(h);
  EXPECT_EQ(win32::text_address(h), nullptr);
  win32::release_text(h);  // twice is harmless
}

TEST(TextAddressesTest, ReusedSlotDoesNotAnswerForTheOldHandle) {
  const int32_t old = win32::text_handle("first");
  int32_t newest = 0;
  for (uint32_t i = 0; i < win32::kTextSlots; ++i) newest = win32::text_handle("later");
  EXPECT_EQ(win32::text_address(old), nullptr);
  EXPECT_STREQ(win32::text_address(newest), "later");
}

TEST(TextAddressesTest, OrdinaryNumbersAreNoHandles) {
  for (int32_t n : {0, 1, -20, 4194304, 1048576, 5242880, -1, 2147483647}) {
    EXPECT_EQ(win32::text_address(n), nullptr) << n;
  }
}

}  // namespace
