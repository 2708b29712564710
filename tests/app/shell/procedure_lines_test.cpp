// ProcedureLines reports base line + relative line on the running routine's own call-stack level,
// whether the routine registry pushed that level or the routine was called directly.
#include "app/shell/procedure_lines.h"

#include <gtest/gtest.h>

#include "platform/runtime/call_stack.h"
#include "platform/runtime/routines.h"

namespace {

constexpr int kBase = 53;

TEST(ProcedureLinesTest, SetsTheLineOfTheLevelTheRegistryPushed) {
  rt::RoutineScope routines;
  size_t depth_inside = 0;
  rt::StackLevel seen_by_callee;
  rt::define_routine("LINES_CALLEE", [&](std::span<const rt::Value>) -> rt::Value {
    seen_by_callee = rt::proc_level(1);  // the caller's level, as the error handler reads it
    return {};
  });
  rt::define_routine("Lines_Caller", [&](std::span<const rt::Value>) -> rt::Value {
    app::ProcedureLines lines("Lines_Caller", kBase);
    depth_inside = rt::stack_depth();
    lines.at(87);
    rt::call("LINES_CALLEE");
    return {};
  });
  const size_t depth_before = rt::stack_depth();
  rt::call("LINES_CALLER");
  EXPECT_EQ(depth_inside, depth_before + 1);  // no second level of the same routine
  EXPECT_EQ(seen_by_callee.name, "LINES_CALLER");
  EXPECT_EQ(seen_by_callee.line, kBase + 87);
}

TEST(ProcedureLinesTest, CalledDirectlyTheRoutineGetsALevelOfItsOwn) {
  const size_t depth_before = rt::stack_depth();
  {
    app::ProcedureLines lines("R8555908324_1", kBase);
    lines.at(1);
    EXPECT_EQ(rt::stack_depth(), depth_before + 1);
    EXPECT_EQ(rt::proc_level(0).name, "R8555908324_1");
    EXPECT_EQ(rt::proc_level(0).line, 54);
  }
  EXPECT_EQ(rt::stack_depth(), depth_before);
}

}  // namespace
