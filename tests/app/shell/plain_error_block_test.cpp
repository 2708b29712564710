// The error block the start-up installs while no error handler module is part of the program: a
// run-time error shows a plain stop box titled "Runtime Error" and ends the process with code 0.
#include <gtest/gtest.h>

#include "app/shell/start_up.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/error.h"

namespace {

TEST(PlainErrorBlockTest, ErrorEndsTheProcessWithAStopBox) {
  gui::kit_init();
  gui::test::clear_unscripted_messages();
  int exit_code = -1;
  rt::set_exit_function([&exit_code](int code) { exit_code = code; });
  const rt::ErrorBlock previous = rt::set_error_block({});
  app::install_plain_error_block();
  EXPECT_THROW(rt::fail(rt::kErrNoVar, 1003, "Variable does not exist", "NOSUCH"), rt::ProcessExit);
  rt::set_error_block(previous);
  EXPECT_EQ(exit_code, 0);
  const auto boxes = gui::test::unscripted_messages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, "MSGSTOP");
  EXPECT_EQ(boxes[0].title, "Runtime Error");
  EXPECT_EQ(boxes[0].text, "Variable does not exist: NOSUCH");
}

}  // namespace
