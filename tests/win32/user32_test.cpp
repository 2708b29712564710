// The built-in USER32 window-style functions act on the GUI kit's forms by window handle.
#include "platform/win32/user32.h"

#include <gtest/gtest.h>

#include "platform/dbf/reset_for_tests.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/reset_for_tests.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/reset_for_tests.h"
#include "platform/win32/reset_for_tests.h"

namespace {

// Each test starts with all four layers reset and one main window, winstyle, holding the label
// lbl1. handle_ is that window's handle.
class User32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before kit_init, so whatever a previous test left in any layer is gone
    // before the window is defined.
    reset_layers();
    gui::kit_init();
    gui::define_window({.name = "winstyle",
                        .title = "t",
                        .width = 200,
                        .height = 100,
                        .kind = gui::WindowKind::Main,
                        .parent = ""});
    gui::define_label("winstyle", {.name = "lbl1", .width = 50, .height = 20, .caption = "x"});
    gui::end_window();
    handle_ = gui::form_handle("winstyle");
  }
  // The reset after the test keeps the window and any style change from reaching later tests.
  void TearDown() override { reset_layers(); }
  static void reset_layers() {
    rt::reset_for_tests();
    dbf::reset_for_tests();
    gui::reset_for_tests();
    win32::reset_for_tests();
  }

  gui::Handle handle_ = 0;
};

// Setting the extended style returns the style before it, and the form then reads back the new
// one. The right-to-left bit reaches the form, but with the no-inherit bit also set the label
// stays left to right.
TEST_F(User32Test, ExtendedStyleReadsAndWritesTheForm) {
  ASSERT_NE(handle_, 0);
  const int32_t before = win32::GetWindowLongA(handle_, win32::kGwlExStyle);
  EXPECT_EQ(static_cast<uint32_t>(before), gui::ex_style(handle_));
  const int32_t rtl = before | win32::kWsExLayoutRtl | win32::kWsExNoInheritLayout;
  EXPECT_EQ(win32::SetWindowLongA(handle_, win32::kGwlExStyle, rtl), before);
  EXPECT_EQ(win32::GetWindowLongA(handle_, win32::kGwlExStyle), rtl);
  EXPECT_TRUE(gui::test::form_info("winstyle").right_to_left);
  EXPECT_FALSE(gui::test::control_info("winstyle", "lbl1").right_to_left);
}

// Only the extended style index is served. Index -16 reads and writes as 0 and leaves the form
// alone, and handle 0 names no window.
TEST_F(User32Test, OtherIndexesAndUnknownWindowsChangeNothing) {
  const uint32_t before = gui::ex_style(handle_);
  EXPECT_EQ(win32::SetWindowLongA(handle_, -16, win32::kWsExLayoutRtl), 0);  // the plain style
  EXPECT_EQ(win32::GetWindowLongA(handle_, -16), 0);
  EXPECT_EQ(gui::ex_style(handle_), before);
  EXPECT_EQ(win32::SetWindowLongA(0, win32::kGwlExStyle, win32::kWsExLayoutRtl), 0);
  EXPECT_EQ(win32::GetWindowLongA(0, win32::kGwlExStyle), 0);
}

// The procs take their parameters as an array of intptr_t, in the order of the Win32 call: window,
// index, then the new value.
TEST_F(User32Test, ExportsAreCalledThroughTheirProcs) {
  win32::Proc get = win32::user32_proc("GetWindowLongA");
  win32::Proc set = win32::user32_proc("SetWindowLongA");
  ASSERT_TRUE(get && set);
  const intptr_t set_params[] = {handle_, win32::kGwlExStyle, win32::kWsExLayoutRtl};
  set(set_params);
  const intptr_t get_params[] = {handle_, win32::kGwlExStyle};
  EXPECT_EQ(get(get_params), win32::kWsExLayoutRtl);
}

}  // namespace
