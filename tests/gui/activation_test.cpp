// Activation: nested event loops per form, modeless forms, queued release, the main window taking
// every form with it, closes through the window system, exceptions carried out of the loops, and
// the test driver's own rules (answers to message boxes, failing steps, the watchdog).
#include <QPointer>
#include <QWidget>
#include <stdexcept>

#include "tests/gui/kit_fixture.h"

namespace gui_test {
namespace {

using gui::test::Answer;
using gui::test::Scenario;

class ActivationTest : public KitTest {
 protected:
  // "win1" with a menu "forms" > "A" / "B" opening child forms, each activated in its item.
  void define_main_with_menu() {
    gui::define_window({.name = "win1",
                        .title = "main",
                        .width = 300,
                        .height = 200,
                        .kind = gui::WindowKind::Main,
                        .on_release = [this] { log_.push_back("release win1"); }});
    gui::define_main_menu("win1");
    gui::define_menu_popup("forms");
    gui::define_menu_item("A", [this] { open("winA"); });
    gui::define_menu_item("B", [this] { open("winB"); });
    gui::end_menu_popup();
    gui::end_menu();
    gui::end_window();
  }
  void open(const std::string& name) {
    define_child(name, [this, name] { log_.push_back("release " + name); });
    gui::activate(name);
    log_.push_back("returned " + name);
  }

  std::vector<std::string> log_;
};

TEST_F(ActivationTest, ReleaseKeepsTheFormReadableUntilTheLoopRuns) {
  define_main_with_menu();
  Scenario s;
  s.choose_menu("win1", {"forms", "A"})
      .type("winA", "text1", "kept")
      .check([] {
        gui::do_method("winA", "Release");
        EXPECT_TRUE(gui::form_exists("winA"));
        EXPECT_EQ(gui::get_property("winA", "text1", "value").text(), "kept");
      })
      .check([] { EXPECT_FALSE(gui::form_exists("winA")); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
  EXPECT_EQ(log_, (std::vector<std::string>{"release winA", "returned winA", "release win1"}));
}

// Two forms open at once, closed in either order: each goes at once; an outer activation returns
// only after the inner one, whose loop runs inside it.
class TwoFormsTest : public ActivationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoFormsTest, OpenTwoCloseInEitherOrder) {
  bool first_a = GetParam();
  std::string first = first_a ? "winA" : "winB";
  std::string second = first_a ? "winB" : "winA";
  define_main_with_menu();
  Scenario s;
  s.choose_menu("win1", {"forms", "A"})
      .choose_menu("win1", {"forms", "B"})  // the main window's menu is usable with A open
      .type("winA", "text1", "a")           // and so is A while B is open
      .type("winB", "text1", "b")
      .check([] {
        EXPECT_EQ(gui::get_property("winA", "text1", "value").text(), "a");
        EXPECT_EQ(gui::get_property("winB", "text1", "value").text(), "b");
      })
      .check([first] { gui::do_method(first, "Release"); })
      .check([first, second] {
        EXPECT_FALSE(gui::form_exists(first));
        EXPECT_TRUE(gui::form_exists(second));
      })
      .check([second] { gui::do_method(second, "Release"); })
      .check([] { EXPECT_FALSE(gui::form_exists("winA") || gui::form_exists("winB")); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
  std::vector<std::string> expected =
      first_a ? std::vector<std::string>{"release winA", "release winB", "returned winB",
                                         "returned winA", "release win1"}
              : std::vector<std::string>{"release winB", "returned winB", "release winA",
                                         "returned winA", "release win1"};
  EXPECT_EQ(log_, expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoFormsTest, ::testing::Bool());

TEST_F(ActivationTest, ReleasingTheMainWindowReleasesEveryForm) {
  define_main_with_menu();
  Scenario s;
  s.choose_menu("win1", {"forms", "A"}).choose_menu("win1", {"forms", "B"});
  run_main(s);  // releases win1 with A and B open
  EXPECT_TRUE(s.ok()) << s.failures().front();
  EXPECT_TRUE(gui::form_names().empty());
  // Every form goes with the main window; the nested activations then return, innermost first.
  EXPECT_EQ(log_, (std::vector<std::string>{"release winA", "release winB", "release win1",
                                            "returned winB", "returned winA"}));
}

TEST_F(ActivationTest, ClosingThroughTheWindowSystemActsAsTheFormsCloseItem) {
  int closes = 0;
  gui::define_window({.name = "win1",
                      .title = "main",
                      .width = 300,
                      .height = 200,
                      .kind = gui::WindowKind::Main,
                      .on_close = [] { gui::do_method("win1", "Release"); }});
  gui::define_main_menu("win1");
  gui::define_menu_item("open", [&] {
    gui::define_window({.name = "winC", .title = "c", .width = 100, .height = 100, .on_close = [&] {
                          ++closes;
                          gui::do_method("winC", "Release");
                        }});
    gui::end_window();
    gui::define_window(
        {.name = "winD", .title = "d", .width = 100, .height = 100, .on_release = [this] {
           log_.push_back("release winD");
         }});
    gui::end_window();
    gui::activate({"winC", "winD"});
    log_.push_back("returned C and D");
  });
  gui::end_menu();
  gui::end_window();
  Scenario s;
  s.choose_menu("win1", {"open"})
      .close_window("winC")
      .check([&] {
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(gui::form_exists("winC"));
      })
      .close_window("winD")  // no close item: simply released
      .check([] { EXPECT_FALSE(gui::form_exists("winD")); })
      .close_window("win1");
  s.run([] { gui::activate("win1"); });
  EXPECT_TRUE(s.ok()) << s.failures().front();
  EXPECT_EQ(log_, (std::vector<std::string>{"release winD", "returned C and D"}));
  EXPECT_FALSE(gui::form_exists("win1"));
}

TEST_F(ActivationTest, AFormMayGoWhileItsOwnActionStillRuns) {
  define_main();
  std::vector<std::string> seen;
  gui::define_window({.name = "winC",
                      .title = "c",
                      .width = 100,
                      .height = 100,
                      .on_release = [&] { seen.push_back("released"); },
                      .on_close =
                          [&] {
                            gui::do_method("winC", "Release");
                            gui::process_messages();  // the form is destroyed here
                            seen.push_back(gui::form_exists("winC") ? "still there" : "gone");
                          }});
  gui::end_window();
  Scenario s;
  s.check([] { gui::activate("winC"); }, "open winC").close_window("winC");
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
  EXPECT_EQ(seen, (std::vector<std::string>{"released", "gone"}));
}

// A form released by its own menu item, which then shows a box and processes messages: the form
// is closed at once (gone by name, hidden), but its window, menu bar and menu outlive the item's
// action, whatever loops it ran; they are freed once the action has returned. The form can then
// be defined and opened again.
TEST_F(ActivationTest, AFormReleasedByItsOwnMenuOutlivesTheItemsAction) {
  std::vector<std::string> seen;
  QPointer<QWidget> window;
  auto define_saver = [&] {
    gui::define_window({.name = "winS", .title = "s", .width = 200, .height = 100});
    gui::define_main_menu("winS");
    gui::define_menu_popup("file");
    gui::define_menu_item("save", [&] {
      window = gui::test::form_widget("winS");
      gui::do_method("winS", "Release");
      gui::msg_box("saved", "t");  // the box's loop carries out the close
      seen.push_back(gui::form_exists("winS") ? "open" : "closed");
      seen.push_back(window && !window->isVisible() ? "hidden, kept" : "not kept hidden");
      gui::process_messages();
      seen.push_back(window ? "kept" : "freed");
    });
    gui::end_menu_popup();
    gui::end_menu();
    gui::end_window();
  };
  define_main_with_item("open", [&] {
    define_saver();
    gui::activate("winS");
    seen.push_back("returned");
  });
  Scenario s;
  for (int round = 0; round < 2; ++round) {
    s.choose_menu("win1", {"open"}).choose_menu("winS", {"file", "save"}).answer(Answer::Ok);
    s.check([&] {
      EXPECT_TRUE(window.isNull());
      EXPECT_EQ(gui::test::closed_forms_waiting(), 0u);
    });
  }
  run_main(s);
  EXPECT_TRUE(s.ok()) << ::testing::PrintToString(s.failures());
  const std::vector<std::string> round = {"closed", "hidden, kept", "kept", "returned"};
  std::vector<std::string> expected = round;
  expected.insert(expected.end(), round.begin(), round.end());
  EXPECT_EQ(seen, expected);
}

// A form released while its button's action still runs a loop of its own (another form opened
// from it), from that other form's menu: the first form is closed at once, its button lives on
// until its action has returned.
TEST_F(ActivationTest, AFormReleasedFromAnotherFormsMenuOutlivesItsRunningButton) {
  define_main();
  QPointer<QWidget> button;
  std::vector<std::string> seen;
  gui::define_window({.name = "winP", .title = "p", .width = 200, .height = 100});
  gui::define_button(
      "winP", {.name = "btn", .width = 80, .height = 30, .action = [&] {
                 gui::define_window({.name = "winQ", .title = "q", .width = 200, .height = 100});
                 gui::define_main_menu("winQ");
                 gui::define_menu_item("drop P", [] { gui::do_method("winP", "Release"); });
                 gui::end_menu();
                 gui::end_window();
                 gui::activate("winQ");
                 seen.push_back(button ? "button kept" : "button freed");
               }});
  gui::end_window();
  Scenario s;
  s.check([] { gui::activate("winP"); }, "open winP")
      .check([&] { button = gui::test::control_widget("winP", "btn"); })
      .click("winP", "btn")
      .choose_menu("winQ", {"drop P"})
      .check([&] {
        EXPECT_FALSE(gui::form_exists("winP"));
        EXPECT_FALSE(button.isNull());
        EXPECT_EQ(gui::test::closed_forms_waiting(), 1u);
      })
      .close_window("winQ")
      .check([&] {
        EXPECT_TRUE(button.isNull());
        EXPECT_EQ(gui::test::closed_forms_waiting(), 0u);
      });
  run_main(s);
  EXPECT_TRUE(s.ok()) << ::testing::PrintToString(s.failures());
  EXPECT_EQ(seen, std::vector<std::string>{"button kept"});
}

TEST_F(ActivationTest, AnExceptionFromAnActionEndsEveryLoopAndSurfacesFromActivate) {
  define_main_with_menu();
  gui::define_window({.name = "winT", .title = "t", .width = 100, .height = 100});
  gui::define_button("winT", {.name = "btn", .width = 50, .height = 20, .action = [] {
                                throw std::runtime_error("from action");
                              }});
  gui::end_window();
  Scenario s;
  s.choose_menu("win1", {"forms", "A"})
      .check([] { gui::activate("winT"); }, "open winT")
      .click("winT", "btn")
      .check([] { ADD_FAILURE() << "a step ran after the exception"; });
  try {
    s.run([] { gui::activate("win1"); });
    ADD_FAILURE() << "activate returned normally";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "from action");
  }
  // Neither nested activation returned normally.
  EXPECT_TRUE(log_.empty());
  // Nothing is left pending: the kit runs normally again.
  gui::reset_for_tests();
  log_.clear();
  define_main_with_menu();
  Scenario again;
  run_main(again);
  EXPECT_TRUE(again.ok());
  EXPECT_EQ(log_, std::vector<std::string>{"release win1"});
}

TEST_F(ActivationTest, AProcessExitInAnActionTravelsUpToTheCaller) {
  define_main_with_item("exit", [] { rt::process_exit(0); });
  Scenario s;
  s.choose_menu("win1", {"exit"});
  EXPECT_THROW(s.run([] { gui::activate("win1"); }), rt::ProcessExit);
  EXPECT_EQ(exit_codes_, std::vector<int>{0});
}

TEST_F(ActivationTest, OnInitRunsOnceAfterTheFormIsShown) {
  define_main();
  std::vector<bool> shown;
  gui::define_window({.name = "winI", .title = "i", .width = 100, .height = 100, .on_init = [&] {
                        shown.push_back(gui::test::form_info("winI").visible);
                        gui::do_method("winI", "Release");
                      }});
  gui::end_window();
  gui::activate("winI");  // returns once the release queued by on-init is handled
  EXPECT_EQ(shown, std::vector<bool>{true});
  EXPECT_FALSE(gui::form_exists("winI"));
}

TEST_F(ActivationTest, DefiningAFormTwiceIsAFatalKitError) {
  define_main();
  define_child("winA");
  EXPECT_THROW(define_child("WINA"), rt::ProcessExit);
  EXPECT_EQ(exit_codes_, std::vector<int>{0});
  EXPECT_THROW(gui::activate("nowin"), rt::ProcessExit);
  std::vector<gui::test::MessageRecord> boxes = gui::test::unscripted_messages();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Window: nowin is not defined.");
}

}  // namespace
}  // namespace gui_test
