// The run-time's reset for tests puts every static of the run-time back as a fresh process has
// it: each case below dirties one through the run-time's own calls.
#include "platform/runtime/reset_for_tests.h"

#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "platform/runtime/call_stack.h"
#include "platform/runtime/console.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/error.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/variables.h"
#include "tests/reset_cases.h"

namespace {

using reset_test::ResetCase;

// The code a forked child ends with when it asks for a process exit with code 7: 7 when the exit
// function in force ends the process, 1 when it returns to the caller.
int code_of_a_process_exit() {
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      rt::process_exit(7);
    } catch (const rt::ProcessExit&) {
      ::_exit(1);
    }
    ::_exit(2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class NoFields : public rt::FieldResolver {
 public:
  bool current_field(std::string_view, rt::Value&) override { return false; }
  rt::Value alias_field(std::string_view, std::string_view) override { return {}; }
};

TEST(RuntimeReset, PutsEveryStaticOfTheRunTimeBack) {
  rt::reset_for_tests();
  std::optional<rt::Frame> left_running;    // a routine a test left on the call stack
  std::optional<rt::CallLevel> left_level;  // and a level of the call depth
  NoFields resolver;
  int end_work_runs = 0;
  const std::vector<ResetCase> cases = {
      {"public variables", [] { rt::public_var("RESET_PROBE") = 1; },
       [] { return !rt::public_exists("RESET_PROBE"); }},
      {"privates made outside any routine", [] { rt::assign("RESET_PRIVATE", 1); },
       [] { return rt::find_var("RESET_PRIVATE") == nullptr; }},
      {"the call stack",
       [&] {
         left_running.emplace("LEFT_RUNNING");
         left_running->line(3);
       },
       [] { return rt::stack_depth() == 0 && rt::proc_level(0).name.empty(); }},
      {"the call depth", [&] { left_level.emplace("LEFT_LEVEL"); },
       [] { return rt::call_depth() == 0; }},
      {"settings",
       [] {
         rt::settings().exact = true;
         rt::settings().exclusive = false;
       },
       [] { return !rt::settings().exact && rt::settings().exclusive; }},
      {"date format",
       [] {
         rt::set_date_format("yyyy/mm/dd");
         rt::set_century(true);
       },
       [] { return rt::dtoc(rt::make_date(2010, 1, 17)) == "01/17/10"; }},
      {"console",
       [] {
         rt::console_print("left over");
         rt::console_set_color("GR+/B");
       },
       [] {
         return rt::console_lines().empty() && rt::console_touches() == 0 &&
                rt::console_color() == "W/N";
       }},
      {"error block", [] { rt::set_error_block([](const rt::Error&) { return rt::Value(); }); },
       [] { return !rt::error_block(); }},
      {"exit function", [] { rt::set_exit_function([](int) {}); },
       [] { return code_of_a_process_exit() == 7; }},
      {"end work", [&] { rt::add_end_work([&] { ++end_work_runs; }); },
       [&] {
         const int before = end_work_runs;
         rt::run_end_work();
         return end_work_runs == before;
       }},
      {"field resolver", [&] { rt::set_field_resolver(&resolver); },
       [] { return rt::field_resolver() == nullptr; }},
      {"file fault",
       [] { rt::set_file_fault([](std::string_view, std::string_view) { return true; }); },
       [] { return !rt::file_fault("open", "x.txt"); }},
      {"parse cache", [] { rt::eval("40 + 2"); },
       [] {
         const size_t before = rt::parse_count();
         rt::eval("40 + 2");
         return rt::parse_count() == before + 1;
       }},
  };
  reset_test::expect_reset_clears(cases, rt::reset_for_tests);
  left_running.reset();  // its frame went with the reset; ending it now changes nothing
  EXPECT_EQ(rt::stack_depth(), 0u);
  rt::reset_for_tests();
}

}  // namespace
