// The table engine's reset for tests puts every static of the engine back as a fresh process has
// it: each case below dirties one through the engine's own calls.
#include "platform/dbf/reset_for_tests.h"

#include "platform/dbf/kept_descriptors.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/error.h"
#include "platform/runtime/reset_for_tests.h"
#include "tests/dbf/table_fixture.h"
#include "tests/reset_cases.h"

namespace dbf_test {
namespace {

using reset_test::ResetCase;

class EngineResetTest : public TableTest {};

TEST_F(EngineResetTest, PutsEveryStaticOfTheEngineBack) {
  const std::string workers = make_workers();
  const std::string other = make_workers("other.dbf");
  const std::vector<ResetCase> cases = {
      {"open tables",
       [&] {
         dbf::select_area(2);
         ASSERT_TRUE(dbf::use(other));
         dbf::select_area(1);
         ASSERT_TRUE(dbf::use(workers));
       },
       [] { return !dbf::table(1) && !dbf::table(2) && dbf::area_of("afrad") == 0; }},
      {"kept descriptors",
       [&] {
         ASSERT_TRUE(dbf::use(workers, {}, true));
         dbf::close_area();
         ASSERT_EQ(dbf::kept_count(), 1);
       },
       [] { return dbf::kept_count() == 0; }},
      {"current area", [] { dbf::select_area(7); }, [] { return dbf::current_area() == 1; }},
      {"network-error flag", [] { dbf::set_neterr(true); }, [] { return !dbf::neterr(); }},
      // The run-time's reset drops the engine's end work; after the engine's reset, installing the
      // engine registers it again, so a quit closes the tables.
      {"end work registered", [] { rt::reset_for_tests(); },
       [&] {
         dbf::install();
         dbf::select_area(1);
         EXPECT_TRUE(dbf::use(workers));
         rt::run_end_work();
         const bool closed = !dbf::used();
         dbf::close_all();
         return closed;
       }},
  };
  reset_test::expect_reset_clears(cases, [] {
    rt::reset_for_tests();
    dbf::reset_for_tests();
  });
}

}  // namespace
}  // namespace dbf_test
