// The test driver itself: message boxes answered and recorded, a failing step ending the
// scenario cleanly, and the watchdog ending a scenario that makes no progress.
#include "tests/gui/kit_fixture.h"

namespace gui_test {
namespace {

using gui::test::Answer;
using gui::test::Scenario;

// The button asks a yes/no question, counts a deletion only on Yes, then shows a plain box, so
// each click raises two boxes in that order.
class DriverTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    gui::define_window({.name = "win1",
                        .title = "main",
                        .width = 300,
                        .height = 200,
                        .kind = gui::WindowKind::Main});
    gui::define_button(
        "win1", {.name = "btndel", .width = 80, .height = 30, .caption = "del", .action = [this] {
                   if (gui::msg_yes_no(ar(u8"هل انت متاكد ؟"), ar(u8"تحذير"))) {
                     ++deleted_;
                   }
                   gui::msg_box(ar(u8"تم"), ar(u8"الحمد لله"));
                 }});
    gui::end_window();
  }
  int deleted_ = 0;
};

// Each click is followed by its two answers, which gives four records. deleted_ ends at 1 because
// only the first question got Yes, and messages()[2] is the second click's question.
TEST_F(DriverTest, AnswersMessageBoxesInOrderAndRecordsThem) {
  Scenario s;
  s.click("win1", "btndel").answer(Answer::Yes).answer(Answer::Ok);
  s.click("win1", "btndel").answer(Answer::No).answer(Answer::Ok);
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
  EXPECT_EQ(deleted_, 1);
  ASSERT_EQ(s.messages().size(), 4u);
  EXPECT_EQ(s.messages()[0].kind, "MSGYESNO");
  EXPECT_EQ(s.messages()[0].title, ar(u8"تحذير"));
  EXPECT_EQ(s.messages()[0].text, ar(u8"هل انت متاكد ؟"));
  EXPECT_EQ(s.messages()[1].kind, "MSGBOX");
  EXPECT_EQ(s.messages()[1].title, ar(u8"الحمد لله"));
  EXPECT_EQ(s.messages()[2].answer, Answer::No);
  EXPECT_TRUE(gui::test::unscripted_messages().empty());
}

// There are no answer steps, so the first question fails the scenario. That question reads as No,
// so deleted_ stays 0.
TEST_F(DriverTest, ABoxWithoutAnAnswerStepFailsAndEndsTheScenario) {
  Scenario s;
  s.click("win1", "btndel").click("win1", "btndel");
  s.run([] { gui::activate("win1"); });  // returns: the failure released every form
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.failures().front().find("without an answer"), std::string::npos);
  EXPECT_EQ(deleted_, 0);  // the question was answered No
  EXPECT_FALSE(gui::form_exists("win1"));
}

// An answer step with no box open fails once.
TEST_F(DriverTest, AnAnswerWithoutABoxFails) {
  Scenario s;
  s.answer(Answer::Ok);
  s.run([] { gui::activate("win1"); });
  ASSERT_EQ(s.failures().size(), 1u);
  EXPECT_NE(s.failures().front().find("no message box"), std::string::npos);
}

// The failing click ends the scenario: the later check never runs, and steps_done counts the
// failing step as 1.
TEST_F(DriverTest, AStepOnAMissingControlFailsCleanly) {
  Scenario s;
  bool later = false;
  s.click("win1", "nosuch").check([&] { later = true; });
  s.run([] { gui::activate("win1"); });
  ASSERT_EQ(s.failures().size(), 1u);
  EXPECT_NE(s.failures().front().find("nosuch"), std::string::npos);
  EXPECT_FALSE(later);
  EXPECT_EQ(s.steps_done(), 1u);
}

// After the empty check no step releases win1, so after 200 ms of no progress the watchdog ends
// the loop with one "did not end" failure.
TEST_F(DriverTest, TheWatchdogEndsAScenarioThatStopsMakingProgress) {
  Scenario s;
  s.set_watchdog(std::chrono::milliseconds(200));
  s.check([] {});  // and then nothing releases the main window
  s.run([] { gui::activate("win1"); });
  ASSERT_EQ(s.failures().size(), 1u);
  EXPECT_NE(s.failures().front().find("did not end"), std::string::npos);
}

// The first step releases win1, so the program ends while the click is still waiting. That gives
// one failure naming step 2.
TEST_F(DriverTest, StepsLeftWhenTheProgramEndsAreAFailure) {
  Scenario s;
  s.check([] { gui::do_method("win1", "Release"); }).click("win1", "btndel");
  s.run([] { gui::activate("win1"); });
  ASSERT_EQ(s.failures().size(), 1u);
  EXPECT_NE(s.failures().front().find("ended before step 2"), std::string::npos);
}

}  // namespace
}  // namespace gui_test
