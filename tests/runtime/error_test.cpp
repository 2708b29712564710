/*
 * Checks how run-time errors travel: an installed error block receives each Error, and when the
 * error can default, the block's return value stands in for the failed operation's result;
 * otherwise the error is still thrown after the block returns. It also checks the call-stack
 * levels that routines see, and that quit and process exit unwind every routine, run the end work
 * once and pass their code out through process_entry.
 */
#include "platform/runtime/error.h"

#include <vector>

#include "platform/runtime/call_stack.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/routines.h"
#include "runtime_fixture.h"

namespace {

using rt_test::describe;
using rt_test::error_code_of;
using ErrorTest = rt_test::RuntimeTest;

TEST_F(ErrorTest, BlockAnswerStandsInForADivisionByZero) {
  std::vector<rt::Error> seen;
  rt::set_error_block([&](const rt::Error& e) -> rt::Value {
    seen.push_back(e);
    return 0;
  });
  // The block's 0 stands for 1 / 0, so the sum is 5 + 0.
  EXPECT_EQ(describe(rt::eval("5 + 1 / 0")), "N:5");
  EXPECT_EQ(describe(rt::eval("7 % 0")), "N:0");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].gen_code, rt::kErrZeroDiv);
  // can_default is what lets the block's answer replace the result.
  EXPECT_TRUE(seen[0].can_default);
  EXPECT_EQ(describe(seen[0].sub_code), "N:1340");
  EXPECT_EQ(seen[0].operation, "/");
}

TEST_F(ErrorTest, DivisionByZeroFailsWithoutABlock) {
  EXPECT_EQ(error_code_of([] { rt::eval("1 / 0"); }), rt::kErrZeroDiv);
}

TEST_F(ErrorTest, ErrorThatCannotDefaultStillFailsAfterTheBlockReturns) {
  int calls = 0;
  rt::set_error_block([&](const rt::Error&) -> rt::Value {
    ++calls;
    return "ignored";
  });
  bool after = false;
  rt::define_routine("FAILS", [&](std::span<const rt::Value>) -> rt::Value {
    rt::eval("NOSUCH()");
    after = true;
    return {};
  });
  // An unknown function cannot default: the block runs once, its answer is dropped, and the error
  // leaves FAILS before its next statement.
  EXPECT_EQ(error_code_of([] { rt::call("FAILS"); }), rt::kErrNoFunc);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(after);
  EXPECT_EQ(rt::stack_depth(), 0u);  // the failed routine's frame is gone
}

TEST_F(ErrorTest, BlockMayReplaceItselfWhileItRuns) {
  int first = 0;
  rt::set_error_block([&](const rt::Error&) -> rt::Value {
    ++first;
    // The block in force is replaced while it runs; this call still returns 1, and the next
    // division sees the new block's 2.
    rt::set_error_block([](const rt::Error&) -> rt::Value { return 2; });
    return 1;
  });
  EXPECT_EQ(describe(rt::eval("1 / 0")), "N:1");
  EXPECT_EQ(describe(rt::eval("1 / 0")), "N:2");
  EXPECT_EQ(first, 1);
}

TEST_F(ErrorTest, CallStackLevelsInnermostFirst) {
  std::vector<rt::StackLevel> levels;
  size_t depth = 0;
  rt::define_routine("INNER", [&](std::span<const rt::Value>) -> rt::Value {
    depth = rt::stack_depth();
    // proc_level(0) is the innermost level; the three here are INNER, OUTER and the frame opened
    // below.
    for (size_t i = 0; i < 3; ++i) levels.push_back(rt::proc_level(i));
    return {};
  });
  rt::define_routine("Outer", [](std::span<const rt::Value>) -> rt::Value {
    // The back frame is OUTER's own, pushed by call, so this line number shows at OUTER's level.
    rt::frames().back().line = 53;
    // Names match without regard to case and are kept uppercase, as the level names below show.
    return rt::call("inner");
  });
  {
    // The frame stays on the stack until the end of this block.
    rt::Frame frame("R8555908324_1");
    frame.line(120);
    rt::call("OUTER");
  }
  EXPECT_EQ(depth, 3u);
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0].name, "INNER");
  EXPECT_EQ(levels[1].name, "OUTER");
  EXPECT_EQ(levels[1].line, 53);
  EXPECT_EQ(levels[2].name, "R8555908324_1");
  EXPECT_EQ(levels[2].line, 120);
  EXPECT_EQ(rt::proc_level(0).name, "");  // nothing runs now
  EXPECT_EQ(rt::stack_depth(), 0u);
}

TEST_F(ErrorTest, QuitRequestUnwindsEveryRoutineRunsEndWorkAndExitsZero) {
  int end_work = 0;
  rt::add_end_work([&] { ++end_work; });
  bool later_statement = false;
  // quit throws out of DEEP and through CALLER, so the statement after the call never runs.
  rt::define_routine("DEEP", [](std::span<const rt::Value>) -> rt::Value { rt::quit(); });
  rt::define_routine("CALLER", [&](std::span<const rt::Value>) -> rt::Value {
    rt::call("DEEP");
    later_statement = true;
    return {};
  });
  int code = rt::process_entry([] { rt::call("CALLER"); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(exit_code_, 0);
  EXPECT_FALSE(later_statement);
  EXPECT_EQ(end_work, 1);
  EXPECT_EQ(rt::stack_depth(), 0u);
}

TEST_F(ErrorTest, ProcessExitGoesThroughTheExitFunctionOnce) {
  int end_work = 0;
  rt::add_end_work([&] { ++end_work; });
  int code = rt::process_entry([] { rt::process_exit(3); });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(exit_code_, 3);
  EXPECT_EQ(end_work, 1);

  // The recorded code is cleared so that the next check sees only the normal end's code.
  exit_code_.reset();
  EXPECT_EQ(rt::process_entry([] {}), 0);  // a normal end exits 0 as well
  EXPECT_EQ(exit_code_, 0);
  EXPECT_EQ(end_work, 2);
}

}  // namespace
