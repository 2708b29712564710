// The library calls' reset for tests: every mutable static of platform/win32 back to what a fresh
// process holds. The program never calls it; a test fixture calls it after the resets of the
// run-time and the kit.
//
// It covers the loader in force (the host loader again) and the text handles (none live, the ring
// starting at its first slot). The generation of text handles keeps counting, so a handle kept
// from before the reset never names a later text. The host loader itself holds nothing.
#pragma once

namespace win32 {

void reset_for_tests();

namespace detail {
// Part of reset_for_tests: every text handle ended.
void reset_text_handles();
}  // namespace detail

}  // namespace win32
