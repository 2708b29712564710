// The routine registry: a name is defined once, tests replace a routine only on purpose and leave
// the registry as they found it, the typed adapter reads each argument as its parameter asks, and
// the check of called routines names every one that is missing.
#include "platform/runtime/routines.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/eval.h"
#include "runtime_fixture.h"

namespace {

using Args = std::span<const rt::Value>;

class RoutinesTest : public rt_test::RuntimeTest {};

// What the set-up error says, or "" when `fn` raises none.
template <typename Fn>
std::string setup_error_of(Fn fn) {
  try {
    fn();
  } catch (const rt::RoutineSetupError& e) {
    return e.what();
  }
  return {};
}

rt::Value one(Args) {
  return 1;
}
rt::Value two(Args) {
  return 2;
}

TEST_F(RoutinesTest, ASecondDefinitionOfANameIsRefusedAndTheFirstStays) {
  rt::define_routine("TWICE", one);
  EXPECT_EQ(setup_error_of([] { rt::define_routine(" twice ", two); }),
            "Routine TWICE is defined twice");
  EXPECT_EQ(rt::call("TWICE").number(), 1);
  // The run-time's own names are taken like any other, and a table stops at its first taken name.
  EXPECT_EQ(setup_error_of([] {
              rt::define_routines({{"FRESH", one}, {"Upper", two}});
            }),
            "Routine UPPER is defined twice");
  EXPECT_EQ(rt::eval("UPPER('ab')").text(), "AB");
  EXPECT_TRUE(rt::routine_exists("FRESH"));
}

TEST_F(RoutinesTest, AReplacementLastsUntilTheScopeThatSawTheRegistryEnds) {
  rt::define_routine("KEPT", one);
  {
    rt::RoutineScope scope;
    rt::replace_routine("kept", two);
    rt::define_routine("ADDED", one);
    rt::mark_start_routine("ADDED");
    EXPECT_EQ(rt::call("KEPT").number(), 2);
  }
  EXPECT_EQ(rt::call("KEPT").number(), 1);
  EXPECT_FALSE(rt::routine_exists("ADDED"));
  EXPECT_EQ(rt::start_routine(), "");
  rt::define_routine("ADDED", two);  // free again
}

// A function of each parameter type the adapter reads, reporting what it received.
std::string typed(std::string_view text, const std::string& more, int64_t whole, int small,
                  double number, bool flag, const rt::Value& any) {
  return std::string(text) + "|" + more + "|" + std::to_string(whole) + "|" +
         std::to_string(small) + "|" + std::to_string(number) + "|" + (flag ? "T" : "F") + "|" +
         any.type_code();
}
int calls_of_nothing = 0;
void nothing() {
  ++calls_of_nothing;
}
size_t count_args(Args args) {
  return args.size();
}

TEST_F(RoutinesTest, TheAdapterReadsEachArgumentAsItsParameterAsks) {
  rt::define_routines({{"TYPED", rt::routine<typed>},
                       {"NOTHING", rt::routine<nothing>},
                       {"COUNT_ARGS", rt::routine<count_args>}});
  EXPECT_EQ(rt::eval("TYPED('a', 'b', 7.9, -2.5, 1.5, .T., 3)").text(), "a|b|7|-2|1.500000|T|N");
  // Missing arguments are nil, and a value of another type reads as the empty value asked for.
  EXPECT_EQ(rt::eval("TYPED(1, .T.)").text(), "||0|0|0.000000|F|U");
  EXPECT_TRUE(rt::call("NOTHING", {1, 2}).is_nil());
  EXPECT_EQ(calls_of_nothing, 1);
  EXPECT_EQ(rt::eval("COUNT_ARGS(1, 2, 3)").number(), 3);
}

TEST_F(RoutinesTest, TheCheckNamesEveryCalledRoutineThatIsMissingAndWhoCallsIt) {
  rt::define_routine("PRESENT", one);
  rt::declare_called_routines("the shell", {"PRESENT", "absent_b", "ABSENT_A"});
  rt::declare_called_routines("the kit", {"ABSENT_C", "present"});
  EXPECT_EQ(setup_error_of([] { rt::check_called_routines(); }),
            "Routines missing from the program: ABSENT_A (called by the shell), ABSENT_B (called "
            "by the shell), ABSENT_C (called by the kit), the start routine (none is marked)");
  for (const char* name : {"ABSENT_A", "ABSENT_B", "ABSENT_C", "START"})
    rt::define_routine(name, one);
  rt::mark_start_routine("start");
  EXPECT_EQ(setup_error_of([] { rt::check_called_routines(); }), "");
}

}  // namespace
