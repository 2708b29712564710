// A fatal kit error with the error handler's routine registered. Its own executable, because the
// routine stays registered for the rest of the process.
#include "platform/runtime/routines.h"
#include "tests/gui/kit_fixture.h"

namespace gui_test {
namespace {

class KitRoutinesTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    gui::register_routines();
  }
};

TEST_F(KitRoutinesTest, AFatalKitErrorGoesToMsgKitErrorThenEndsTheProcess) {
  std::vector<std::string> reported;
  rt::define_routine("MSGKITERROR", [&](std::span<const rt::Value> a) {
    reported.push_back(rt::arg(a, 0).text());
    return rt::Value();
  });
  EXPECT_THROW(rt::call("DOMETHOD", {std::string("nowin"), std::string("Center")}),
               rt::ProcessExit);
  EXPECT_EQ(reported, std::vector<std::string>{"Window: nowin is not defined."});
  EXPECT_EQ(exit_codes_, std::vector<int>{0});
  EXPECT_TRUE(gui::test::unscripted_messages().empty());  // no stop box of the kit's own
}

}  // namespace
}  // namespace gui_test
