// The framework's reset for tests puts every static of QZLIB back as a fresh process has it: the
// State with the parts of the subsystems above the core, and every layer's seams. Each case
// below dirties one through the framework's own calls.
#include "framework/core/reset_for_tests.h"

#include "tests/framework/framework_fixture.h"
#include "tests/reset_cases.h"

namespace qz_test {
namespace {

using reset_test::ResetCase;

// The tables and the seams of a subsystem above the core, as such a subsystem declares them.
struct ProbeTables {
  std::vector<int> rows;
};
struct ProbeSeams {
  std::function<void()> call_up;
};

class FrameworkResetTest : public FrameworkTest {};

TEST_F(FrameworkResetTest, PutsEveryStaticOfTheFrameworkBack) {
  const std::vector<ResetCase> cases = {
      {"the core's tables", [] { qz::QZ_NEWSERVER("Left", "Slave", "000"); },
       [] { return s().QZ_SERVERS.empty(); }},
      {"the system memory", [] { s().QZ_SYSMEM.server_location = 2; },
       [] { return s().QZ_SYSMEM.server_location == 1; }},
      {"a subsystem's tables", [] { s().tables<ProbeTables>().rows.push_back(1); },
       [] { return s().tables<ProbeTables>().rows.empty(); }},
      {"the core's seams",
       [] { qz::seams<qz::CoreSeams>().veto_fill = [](qz::VetoFill, std::string_view) {}; },
       [] { return !qz::seams<qz::CoreSeams>().veto_fill; }},
      {"a subsystem's seams", [] { qz::seams<ProbeSeams>().call_up = [] {}; },
       [] { return !qz::seams<ProbeSeams>().call_up; }},
  };
  reset_test::expect_reset_clears(cases, qz::reset_for_tests);
  // Not started again until used: the first use makes the state as QZ_ON leaves it.
  EXPECT_EQ(s().QZ_QZSYS.size(), qz::kSystemEventCount);
  EXPECT_EQ(rt::public_var("QZ_AS").number(), 0);
}

}  // namespace
}  // namespace qz_test
