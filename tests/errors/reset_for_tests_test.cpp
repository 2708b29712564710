// The error module's reset for tests puts its statics back as a fresh process has them.
#include "errors/reset_for_tests.h"

#include "errors/error_handler.h"
#include "tests/reset_cases.h"

namespace errsys {
namespace {

using reset_test::ResetCase;

TEST(ErrorModuleReset, PutsEveryStaticOfTheModuleBack) {
  reset_for_tests();
  // The flag of an error being handled is set only while a handler runs, by a guard that clears
  // it however the handling ends; the show-details flag is the one a test can leave.
  const std::vector<ResetCase> cases = {
      {"show-details flag", [] { _LSHOWDETAILERROR(false); }, [] { return _LSHOWDETAILERROR(); }},
  };
  reset_test::expect_reset_clears(cases, reset_for_tests);
}

}  // namespace
}  // namespace errsys
