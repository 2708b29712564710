// The GUI kit's reset for tests, and the test driver's, put every static of the kit and of the
// driver back as a fresh process has it: each case below dirties one through their own calls.
#include "platform/gui/reset_for_tests.h"

#include <stdexcept>

#include "platform/gui/font_registry.h"
#include "platform/gui/kit_registry.h"
#include "platform/gui/kit_state.h"
#include "tests/gui/kit_fixture.h"
#include "tests/reset_cases.h"

namespace gui_test {
namespace {

using reset_test::ResetCase;

class ResetTest : public KitTest {};

TEST_F(ResetTest, PutsEveryStaticOfTheKitBack) {
  const std::vector<ResetCase> cases = {
      {"forms", [] { define_main("winleft"); },
       [] {
         return gui::detail::find_form("winleft") == nullptr && gui::detail::all_forms().empty();
       }},
      {"a form left in definition",
       [] {
         gui::define_window(
             {.name = "winhalf", .title = "half", .width = 100, .kind = gui::WindowKind::Main});
       },
       [] { return gui::detail::current_definition() == nullptr; }},
      {"an action's pending exception",
       [] { gui::detail::keep_exception(std::make_exception_ptr(std::runtime_error("left"))); },
       [] { return !gui::detail::exception_pending(); }},
      {"font definitions", [] { gui::detail::kit_font("DejaVu Sans", 13, true); },
       [] { return gui::kit_resource_count() == 0; }},
      {"kit state table", [] { gui::kit_init(); }, [] { return !gui::kit_state_ready(); }},
      {"menu style", [] { gui::new_menu_style(true); },
       [] { return !gui::menu_style_owner_drawn(); }},
  };
  reset_test::expect_reset_clears(cases, gui::reset_for_tests);
}

TEST_F(ResetTest, PutsTheDriversRecordsBack) {
  const std::vector<ResetCase> cases = {
      {"message boxes shown while no scenario ran", [] { gui::msg_box("left", "box"); },
       [] { return gui::test::unscripted_messages().empty(); }},
  };
  reset_test::expect_reset_clears(cases, gui::test::reset_for_tests);
}

}  // namespace
}  // namespace gui_test
