// Calls nested past rt::kMaxCallDepth end in one run-time error through the error block instead
// of a stack overflow: a routine calling itself by name, two calling each other, a call inside
// nested operands, a call from a routine's own code. The error unwinds every level it passed (call
// stack, privates, depth), and the run-time calls normally afterwards, up to the limit again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/call_stack.h"
#include "platform/runtime/eval.h"
#include "runtime_fixture.h"

namespace {

using Args = std::span<const rt::Value>;

class CallDepthTest : public rt_test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    rt::public_var("KEPT") = "before";
    // Each level keeps a private of its own and changes KEPT only through it.
    auto level = [this](const char* next_text) {
      return [this, next_text](Args) -> rt::Value {
        ++calls_;
        rt::declare_private("KEPT", calls_);
        return rt::eval(next_text);
      };
    };
    rt::define_routine("SELF", level("SELF()"));
    rt::define_routine("PING", level("PONG()"));
    rt::define_routine("PONG", level("PING()"));
    rt::define_routine("NESTED", level("-(2 * -(NESTED()))"));
    rt::define_routine("DIRECT", [this](Args) -> rt::Value {
      ++calls_;
      return rt::call("DIRECT");
    });
    // DOWN(n) calls DOWN(n - 1) until 0: n + 1 calls running at the deepest one.
    rt::define_routine("DOWN", [](Args a) -> rt::Value {
      const int64_t n = a[0].integer();
      if (n == 0) return rt::stack_depth();
      return rt::eval("DOWN(" + std::to_string(n - 1) + ")");
    });
  }

  // Runs `fn`, which must end in the depth error; gives back the error.
  rt::Error depth_error_of(const std::function<void()>& fn) {
    try {
      fn();
      ADD_FAILURE() << "no error";
    } catch (const rt::ErrorThrown& e) {
      return e.error;
    }
    return {};
  }

  // Nothing of the levels the error unwound is left.
  void expect_unwound() {
    EXPECT_EQ(rt::stack_depth(), 0u);
    EXPECT_EQ(rt::call_depth(), 0u);
    EXPECT_EQ(rt::public_var("KEPT").text(), "before");
    EXPECT_EQ(rt::eval("KEPT").text(), "before");
  }

  int calls_ = 0;
};

TEST_F(CallDepthTest, EndlessCallsEndInTheDepthErrorAndUnwindEveryLevel) {
  struct Case {
    const char* text;
    std::string named;  // what the error's operation names
    int calls;          // calls made before the error
  };
  constexpr int kLimit = static_cast<int>(rt::kMaxCallDepth);
  const Case cases[] = {
      {"SELF()", "SELF", kLimit},
      // PING, PONG, PING ...: the call past the limit is the (kLimit + 1)th.
      {"PING()", kLimit % 2 == 0 ? "PING" : "PONG", kLimit},
      // Each call is a level, and so are its text's two nested operands, 2 * -(...) and -(...):
      // levels come as call, operand, operand, and level kLimit + 1 is the one refused.
      {"NESTED()", kLimit % 3 == 0 ? "NESTED" : "an expression", (kLimit + 2) / 3},
      {"DIRECT()", "DIRECT", kLimit},
  };
  int handled = 0;
  rt::Error seen;
  rt::set_error_block([&](const rt::Error& e) -> rt::Value {
    ++handled;
    seen = e;
    // The handler may call routines by name at the deepest level.
    EXPECT_EQ(rt::eval("UPPER('handled')").text(), "HANDLED");
    return {};
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    calls_ = 0;
    handled = 0;
    const rt::Error e = depth_error_of([&] { rt::eval(c.text); });
    EXPECT_EQ(e.gen_code, rt::kErrCallDepth);
    EXPECT_EQ(e.description.text(), "Calls nested too deep");
    EXPECT_EQ(e.operation, c.named + ": calls nested more than " +
                               std::to_string(rt::kMaxCallDepth) + " levels deep");
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(handled, 1);  // through the error block, once
    EXPECT_EQ(seen.gen_code, rt::kErrCallDepth);
    expect_unwound();
  }
}

// The limit counts the calls running: one short of it the deepest call runs, and after an error
// the next calls reach just as deep.
TEST_F(CallDepthTest, CallsUpToTheLimitRunBeforeAndAfterTheError) {
  const double deepest = static_cast<double>(rt::kMaxCallDepth) - 1;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(rt::call("DOWN", {deepest}).number(), rt::kMaxCallDepth);
    const rt::Error e = depth_error_of([&] { rt::call("DOWN", {deepest + 1}); });
    EXPECT_EQ(e.gen_code, rt::kErrCallDepth);
    expect_unwound();
  }
  EXPECT_EQ(rt::eval("SUBSTR('abc', 2)").text(), "bc");
}

// An error handler that itself calls without end gets its own depth error at once, past the few
// levels it is given: the error ends there instead of calling the handler again and again.
TEST_F(CallDepthTest, AHandlerThatCallsWithoutEndEndsAtItsOwnLevels) {
  int handled = 0;
  rt::set_error_block([&](const rt::Error&) -> rt::Value {
    ++handled;
    return rt::eval("SELF()");
  });
  calls_ = 0;
  const rt::Error e = depth_error_of([] { rt::eval("DIRECT()"); });
  EXPECT_EQ(e.gen_code, rt::kErrCallDepth);
  EXPECT_EQ(e.operation.substr(0, 6), "SELF: ");
  EXPECT_EQ(handled, 1);
  EXPECT_GT(calls_, static_cast<int>(rt::kMaxCallDepth));  // DIRECT's, then some of SELF's
  expect_unwound();
  rt::set_error_block(nullptr);
  EXPECT_EQ(rt::call("DOWN", {3.0}).number(), 4);
}

}  // namespace
