// The application's reset for tests puts every static of app/ back as a fresh process has it:
// each case below dirties one through the application's own calls.
#include "app/reset_for_tests.h"

#include <gtest/gtest.h>

#include "app/daysheet/theday_class.h"
#include "app/shell/calldll32.h"
#include "app/workers/afrad_class.h"
#include "platform/runtime/error.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variables.h"
#include "tests/app/every_layer_reset.h"
#include "tests/app/shell/fake_library_loader.h"
#include "tests/reset_cases.h"

namespace {

using reset_test::ResetCase;

// Whether a new instance takes its open flags from FALSE as it is now: the class was built since
// FALSE last changed (a class kept from before holds the FALSE of its build time).
bool flags_from_false_now(rt::Value (*instance)(), int& marker) {
  rt::public_var("FALSE") = ++marker;
  return rt::get_member(instance(), "visible").number() == marker;
}
rt::Value new_afrad() {
  return app::AFRAD();
}
rt::Value new_theday() {
  return app::daysheet::THEDAY();
}

class AppResetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_every_layer();
    loader_.add_library("LEFT.DLL", {"Fn"});
    scoped_.emplace(&loader_);
  }
  void TearDown() override {
    hdll::DLLRINGFREE();
    scoped_.reset();
    test::reset_every_layer();
  }

  test::FakeLibraryLoader loader_;
  std::optional<test::ScopedLoader> scoped_;
};

TEST_F(AppResetTest, PutsEveryStaticOfTheApplicationBack) {
  int marker = 0;
  const std::vector<ResetCase> cases = {
      {"class AFRAD", [] { new_afrad(); },
       [&] {
         const bool fresh = flags_from_false_now(new_afrad, marker);
         app::reset_for_tests();  // a fresh check builds the class too
         return fresh;
       }},
      {"class THEDAY", [] { new_theday(); },
       [&] {
         const bool fresh = flags_from_false_now(new_theday, marker);
         app::reset_for_tests();
         return fresh;
       }},
      {"library ring", [] { hdll::DLLRINGLOAD("LEFT.DLL"); },
       [] { return hdll::ring_position() == 0 && hdll::ring_slot(1) == 0; }},
      // The run-time's reset drops the ring's end work; after the application's reset the next
      // load registers it again, so the process end frees the ring.
      {"ring's end work registered", [] { rt::reset_for_tests(); },
       [this] {
         const size_t freed_before = loader_.freed().size();
         hdll::DLLRINGLOAD("LEFT.DLL");
         rt::run_end_work();
         const bool freed = loader_.freed().size() > freed_before;
         hdll::DLLRINGFREE();
         return freed;
       }},
  };
  reset_test::expect_reset_clears(cases, app::reset_for_tests);
}

}  // namespace
