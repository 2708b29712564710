// The road into the program: the start-up sequence runs the run-time's defaults, ERRORSYS,
// INIT_MAIN$ and then the start routine with the command-line words; MAIN defines the framework
// state and calls the main circuit procedure by address with the modes and variables in place.
// The later steps are stood in for by probes, so each test sees exactly what reached them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/daysheet/register.h"
#include "app/shell/calldll32.h"
#include "app/shell/register.h"
#include "app/shell/start_routine.h"
#include "app/shell/start_up.h"
#include "app/workers/register.h"
#include "errors/register.h"
#include "framework/core/register.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "platform/gui/register.h"
#include "platform/runtime/builtins.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/error.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/variables.h"
#include "tests/app/every_layer_reset.h"

namespace {

using Args = std::span<const rt::Value>;

// A name with a number after it ("SP3", "w3").
std::string numbered(const char* prefix, size_t i) {
  std::string name = prefix;
  name += std::to_string(i);
  return name;
}

TEST(StartSequenceTest, DefaultsThenErrorSysThenInitMainThenTheStartRoutineWithTheWords) {
  struct Seen {
    std::vector<std::string> order;
    std::string date_format;
    bool century = true;
    bool exact = true;
    bool exclusive = false;
    std::vector<rt::Value> words;
  } seen;
  rt::RoutineScope routines;
  rt::define_routine("ERRORSYS", [&](Args) -> rt::Value {
    seen.order.push_back("ERRORSYS");
    seen.date_format = rt::date_format();
    seen.century = rt::century();
    seen.exact = rt::settings().exact;
    seen.exclusive = rt::settings().exclusive;
    return {};
  });
  rt::define_routine("INIT_MAIN$", [&](Args) -> rt::Value {
    seen.order.push_back("INIT_MAIN$");
    return {};
  });
  rt::define_routine("MAIN", [&](Args args) -> rt::Value {
    seen.order.push_back("MAIN");
    seen.words.assign(args.begin(), args.end());
    return {};
  });
  rt::mark_start_routine("MAIN");

  // Settings a previous run left behind: the start-up must put the defaults back.
  rt::set_date_format("yyyy/mm/dd");
  rt::set_century(true);
  rt::settings().exact = true;
  rt::settings().exclusive = false;
  rt::set_exit_function([](int) {});

  std::string program = "hotel", one = "one", two = "two";
  char* argv[] = {program.data(), one.data(), two.data(), nullptr};
  EXPECT_EQ(app::run_program(3, argv), 0);

  EXPECT_EQ(seen.order, (std::vector<std::string>{"ERRORSYS", "INIT_MAIN$", "MAIN"}));
  EXPECT_EQ(seen.date_format, "mm/dd/yy");
  EXPECT_FALSE(seen.century);
  EXPECT_FALSE(seen.exact);
  EXPECT_TRUE(seen.exclusive);
  ASSERT_EQ(seen.words.size(), 2u);  // the program's own name is no word
  EXPECT_EQ(seen.words[0].text(), "one");
  EXPECT_EQ(seen.words[1].text(), "two");
}

// A program put together without one of its modules does not start: nothing of it runs, and the
// message names each routine it calls by name that is missing, with its caller.
TEST(StartSequenceTest, AProgramLackingARoutineItCallsByNameFailsAtStartUpNamingIt) {
  const struct {
    const char* left_out;
    std::vector<std::string> named;
  } cases[] = {
      {"daysheet", {"THEDAY (called by R8555908324_1)"}},
      {"workers", {"AFRAD (called by R8555908324_1)"}},
      {"errors",
       {"ERRORSYS (called by the start-up sequence)",
        "INIT_MAIN$ (called by the start-up sequence)", "MSGKITERROR (called by the GUI kit)",
        "_SETERRORLOGFILE (called by the GUI kit)"}},
      {"framework", {"QZ_CALLR (called by MAIN)", "QZ_NEWSERVER (called by MAIN)"}},
  };
  for (const auto& c : cases) {
    rt::RoutineScope routines;
    const std::string left_out = c.left_out;
    app::register_shell_routines();
    if (left_out != "workers") app::register_workers_routines();
    if (left_out != "daysheet") app::register_daysheet_routines();
    if (left_out != "framework") qz::register_routines();
    hdll::register_routines();
    if (left_out != "errors") errsys::register_routines();
    gui::register_routines();
    rt::register_builtins();
    bool started = false;
    rt::replace_routine("MAIN", [&](Args) -> rt::Value {
      started = true;
      return {};
    });

    std::string program = "hotel";
    char* argv[] = {program.data(), nullptr};
    ::testing::internal::CaptureStderr();
    const int code = app::run_program(1, argv);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1) << left_out;
    EXPECT_FALSE(started) << left_out;
    EXPECT_TRUE(
        message.starts_with("The program cannot start. Routines missing from the program: "))
        << message;
    for (const std::string& name : c.named)
      EXPECT_NE(message.find(name), std::string::npos) << left_out << ": " << message;
  }
}

// MAIN with the main circuit procedure replaced by a probe that reads what MAIN made.
class StartRoutineTest : public ::testing::Test {
 protected:
  struct Seen {
    int calls = 0;
    std::vector<rt::Value> sp;  // SP1 to SP8 as the main circuit procedure sees them
    bool sp9_exists = true;
    double flag = 0, flag2 = 0, flag3 = 0, active = 0;
    rt::Value true_var, false_var;
    size_t servers = 0;
    size_t bindings = 0;
    std::vector<std::string> callers;  // the call stack above the procedure, innermost first
  };

  void SetUp() override {
    test::reset_every_layer();
    qz::register_routines();
    qz::QZ_ON();
    rt::define_routine("MAIN_UNDER_TEST", [](Args args) -> rt::Value {
      app::MAIN(args);
      return {};
    });
    rt::define_routine("R8555908324_1", [this](Args) -> rt::Value {
      ++seen_.calls;
      for (size_t i = 1; i <= 8; ++i) {
        const rt::Value* v = rt::find_var(numbered("SP", i));
        seen_.sp.push_back(v ? *v : rt::Value("missing"));
      }
      seen_.sp9_exists = rt::find_var("SP9") != nullptr;
      seen_.flag = rt::public_var("QZ_FLAG").number();
      seen_.flag2 = rt::public_var("QZ_FLAG2").number();
      seen_.flag3 = rt::public_var("QZ_FLAG3").number();
      seen_.active = rt::public_var("QZ_AS").number();
      seen_.true_var = rt::public_var("TRUE");
      seen_.false_var = rt::public_var("FALSE");
      seen_.servers = qz::framework_state().QZ_SERVERS.size();
      seen_.bindings = qz::framework_state().QZ_RESISTANCES.entries().size();
      for (size_t level = 1; level < rt::stack_depth(); ++level) {
        seen_.callers.push_back(rt::proc_level(level).name);
      }
      return {};
    });
  }

  void TearDown() override { test::reset_every_layer(); }

  void run_main(const std::vector<rt::Value>& words) {
    rt::call("MAIN_UNDER_TEST", std::span<const rt::Value>(words));
  }

  rt::RoutineScope routines_;  // constructed first: the probes capture this fixture
  Seen seen_;
};

TEST_F(StartRoutineTest, MainCallsTheProcedureOnceWithItsStateInPlace) {
  run_main({});
  EXPECT_EQ(seen_.calls, 1);
  // Code definitions done, then binding mode: the modes the procedure runs under.
  EXPECT_EQ(seen_.flag, 4);
  EXPECT_EQ(seen_.flag2, 3);
  EXPECT_EQ(seen_.flag3, 3);
  EXPECT_EQ(seen_.active, 1);
  EXPECT_EQ(seen_.servers, 1u);
  EXPECT_EQ(seen_.bindings, 2u);
  EXPECT_TRUE(seen_.true_var.is_logical() && seen_.true_var.logical());
  EXPECT_TRUE(seen_.false_var.is_logical() && !seen_.false_var.logical());
  // Called by address from within MAIN.
  ASSERT_FALSE(seen_.callers.empty());
  EXPECT_NE(std::find(seen_.callers.begin(), seen_.callers.end(), "MAIN_UNDER_TEST"),
            seen_.callers.end());
  // MAIN's privates are gone once it has returned; the publics stay.
  EXPECT_EQ(rt::find_var("SP1"), nullptr);
  EXPECT_TRUE(rt::public_var("TRUE").is_true());
}

TEST_F(StartRoutineTest, CommandLineWordsBecomeSp1ToSp8AndMissingOnesHoldNil) {
  const struct {
    size_t words;
    size_t texts;  // SP variables holding a word; the rest hold nil
  } cases[] = {{0, 0}, {3, 3}, {8, 8}, {9, 8}};
  for (const auto& c : cases) {
    seen_ = {};
    std::vector<rt::Value> words;
    for (size_t i = 0; i < c.words; ++i) words.emplace_back(numbered("w", i + 1));
    qz::QZ_ON();
    run_main(words);
    ASSERT_EQ(seen_.sp.size(), 8u) << c.words;
    for (size_t i = 0; i < 8; ++i) {
      if (i < c.texts) {
        EXPECT_EQ(seen_.sp[i].text(), numbered("w", i + 1)) << c.words << " SP" << i + 1;
      } else {
        EXPECT_TRUE(seen_.sp[i].is_nil()) << c.words << " SP" << i + 1;
      }
    }
    EXPECT_FALSE(seen_.sp9_exists) << c.words;
  }
}

}  // namespace
