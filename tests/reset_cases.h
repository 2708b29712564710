// The table-driven test of a layer's reset for tests. Each case dirties one static of the layer
// through the layer's own calls and tells whether that static is as a fresh process has it. For
// every case in turn: fresh to begin with, no longer fresh once dirtied (so the case can fail),
// fresh again after the reset.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace reset_test {

struct ResetCase {
  std::string what;
  std::function<void()> dirty;
  std::function<bool()> fresh;
};

inline void expect_reset_clears(const std::vector<ResetCase>& cases,
                                const std::function<void()>& reset) {
  for (const ResetCase& c : cases) {
    EXPECT_TRUE(c.fresh()) << c.what << ": not fresh before it was dirtied";
    c.dirty();
    EXPECT_FALSE(c.fresh()) << c.what << ": dirtying it changed nothing";
    reset();
    EXPECT_TRUE(c.fresh()) << c.what << ": the reset left it";
  }
}

}  // namespace reset_test
