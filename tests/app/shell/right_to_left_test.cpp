// The right-to-left switch: through CALLDLL32 and the built-in USER32 it ORs both layout bits into
// a form's extended style, keeps every other bit, and leaves the form's controls left to right.
#include "app/shell/right_to_left.h"

#include <gtest/gtest.h>

#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/test_driver.h"
#include "tests/app/every_layer_reset.h"
#include "tests/app/shell/fake_library_loader.h"

namespace {

constexpr uint32_t kBothBits = gui::kExStyleLayoutRtl | gui::kExStyleNoInheritLayout;
constexpr uint32_t kOtherBit = 0x00000008;  // a bit the form had before the switch

class RightToLeftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_every_layer();
    gui::kit_init();
    gui::define_window({.name = "winrtl",
                        .title = "t",
                        .width = 300,
                        .height = 200,
                        .kind = gui::WindowKind::Main,
                        .parent = ""});
    gui::define_label("winrtl", {.name = "lbl1", .width = 80, .height = 20, .caption = "x"});
    gui::end_window();
    handle_ = gui::form_handle("winrtl");
    gui::set_ex_style(handle_, kOtherBit);
  }
  void TearDown() override { test::reset_every_layer(); }

  gui::Handle handle_ = 0;
};

TEST_F(RightToLeftTest, SetsBothBitsAndKeepsTheOthers) {
  app::switch_right_to_left("WinRTL");  // names are compared without regard to case
  EXPECT_EQ(gui::ex_style(handle_), kOtherBit | kBothBits);
  EXPECT_TRUE(gui::test::form_info("winrtl").right_to_left);
  EXPECT_FALSE(gui::test::control_info("winrtl", "lbl1").right_to_left);
  app::switch_right_to_left("winrtl");  // a second switch changes nothing more
  EXPECT_EQ(gui::ex_style(handle_), kOtherBit | kBothBits);
}

TEST_F(RightToLeftTest, UnknownFormChangesNoWindow) {
  app::switch_right_to_left("winnothere");
  EXPECT_EQ(gui::ex_style(handle_), kOtherBit);
}

TEST_F(RightToLeftTest, CallsGetWindowLongThenSetWindowLongOnUser32) {
  test::FakeLibraryLoader fake;
  fake.add_library("USER32.DLL", {"GetWindowLongA", "SetWindowLongA"}, true);
  fake.set_result(static_cast<int32_t>(kOtherBit));
  test::ScopedLoader scoped(&fake);
  app::switch_right_to_left("winrtl");
  ASSERT_EQ(fake.calls().size(), 2u);
  EXPECT_EQ(fake.calls()[0].function, "GetWindowLongA");
  EXPECT_EQ(fake.calls()[0].params, (std::vector<intptr_t>{handle_, -20}));
  EXPECT_EQ(fake.calls()[1].function, "SetWindowLongA");
  EXPECT_EQ(fake.calls()[1].params,
            (std::vector<intptr_t>{handle_, -20, static_cast<intptr_t>(kOtherBit | kBothBits)}));
}

}  // namespace
