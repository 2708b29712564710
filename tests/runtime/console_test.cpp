/*
 * Checks the console sink: it counts console calls as touches, keeps the color and printed lines,
 * and forgets them on reset.
 */
#include "platform/runtime/console.h"

#include <string>

#include "runtime_fixture.h"

namespace {

using ConsoleTest = rt_test::RuntimeTest;

TEST_F(ConsoleTest, SinkKeepsLinesCountsTouchesAndStaysBounded) {
  EXPECT_EQ(rt::console_touches(), 0u);
  rt::console_set_color("BG+/RB");
  rt::console_clear();
  rt::console_print("Lock Process Failed");
  // Setting the color, clearing and printing each count as one touch, giving 3.
  EXPECT_EQ(rt::console_touches(), 3u);
  EXPECT_EQ(rt::console_color(), "BG+/RB");
  EXPECT_EQ(rt::console_lines(), std::vector<std::string>{"Lock Process Failed"});
  for (int i = 0; i < 20000; ++i) rt::console_print(std::to_string(i));
  const auto lines = rt::console_lines();
  EXPECT_LT(lines.size(), 20000u);  // the sink keeps the newest lines only
  EXPECT_EQ(lines.back(), "19999");
  // The reset must empty the lines and zero the touch count together.
  rt::console_reset();
  EXPECT_TRUE(rt::console_lines().empty());
  EXPECT_EQ(rt::console_touches(), 0u);
}

}  // namespace
