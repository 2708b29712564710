// The kit's named routines and what the error handler needs of the kit: INIT and the kit state
// table, the fatal kit error through MSGKITERROR, fonts and their release, and the by-name access.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "platform/gui/message_hook.h"
#include "platform/runtime/routines.h"
#include "tests/gui/kit_fixture.h"

namespace gui_test {
namespace {

// SetUp registers the kit's named routines, so rt::call reaches INIT, SETPROPERTY and the others.
// The fixture's RoutineScope drops every routine a test defines once that test ends.
class KitRoutinesTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    gui::register_routines();
  }
};

TEST_F(KitRoutinesTest, InitFillsTheStateTableAndCallsTheLogPathSetter) {
  std::vector<rt::Value> passed;
  rt::define_routine("_SETERRORLOGFILE", [&](std::span<const rt::Value> a) {
    passed.push_back(rt::arg(a, 0));
    gui::set_kit_state(gui::kKitStateErrorLogPath, std::string("/tmp/ErrorLog.htm"));
    return rt::Value();
  });
  rt::call("INIT");
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_TRUE(rt::same(passed[0], std::string()));
  EXPECT_TRUE(gui::kit_state_ready());
  EXPECT_EQ(gui::kit_state(gui::kKitStateErrorLogPath).text(), "/tmp/ErrorLog.htm");
  EXPECT_TRUE(gui::kit_state(gui::kKitStateErrorLogSwitch).is_true());
  EXPECT_TRUE(gui::kit_state(99).is_nil());
}

TEST_F(KitRoutinesTest, AccessByNameThroughTheRoutines) {
  define_main();
  define_child("winafrad");
  // The names arrive in upper case and are still found. The trailing blanks are trimmed on the
  // write, so the read gives the text without them.
  rt::call("SETPROPERTY", {std::string("WINAFRAD"), std::string("TEXT1"), std::string("value"),
                           std::string(ar(u8"علي   "))});
  EXPECT_EQ(
      rt::call("GETPROPERTY", {std::string("winafrad"), std::string("text1"), std::string("value")})
          .text(),
      ar(u8"علي"));
  double handle = rt::call("GETFORMHANDLE", {std::string("Winafrad")}).number();
  EXPECT_EQ(handle, gui::form_handle("winafrad"));
  EXPECT_NE(handle, rt::call("GETFORMHANDLE", {std::string("win1")}).number());
  // A form that does not exist has handle 0.
  EXPECT_EQ(rt::call("GETFORMHANDLE", {std::string("nowin")}).number(), 0);
  // DOMETHOD Release only queues the release; the form is gone after gui::process_messages runs
  // it.
  rt::call("DOMETHOD", {std::string("winafrad"), std::string("Release")});
  EXPECT_TRUE(gui::form_exists("winafrad"));  // queued only
  gui::process_messages();
  EXPECT_FALSE(gui::form_exists("winafrad"));
  // A re-created form of the same name gets a new handle, so an old handle never matches it.
  define_child("winafrad");  // a new form of the same name gets a new handle
  EXPECT_NE(gui::form_handle("winafrad"), handle);
}

TEST_F(KitRoutinesTest, ActivateWindowByNameReturnsWhenTheFormIsGone) {
  define_main();
  gui::test::Scenario s;
  bool shown = false;
  s.check([&shown] { shown = gui::test::form_info("win1").visible; }, "shown");
  s.check([] { rt::call("DOMETHOD", {std::string("win1"), std::string("Release")}); }, "release");
  bool returned = false;
  s.run([&returned] {
    // _ACTIVATEWINDOW stays in the form's loop until the release step, so returned becomes true
    // only after the form is gone.
    rt::call("_ACTIVATEWINDOW", {std::string("WIN1")});
    returned = true;
  });
  EXPECT_TRUE(s.ok());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(returned);
  EXPECT_FALSE(gui::form_exists("win1"));
}

TEST_F(KitRoutinesTest, MessageBoxRoutinesOutsideAScenarioAreRecordedNotShown) {
  // With no scenario running, boxes are recorded instead of shown, and the yes/no question reads
  // as false. MSGBOX is given the number 42 and records its text as "42".
  EXPECT_FALSE(rt::call("MSGYESNO", {std::string("q?"), std::string("t")}).is_true());
  rt::call("MSGSTOP", {std::string("stop"), std::string("Runtime Error")});
  rt::call("MSGBOX", {42, std::string("n")});
  std::vector<gui::test::MessageRecord> boxes = gui::test::unscripted_messages();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].kind, "MSGYESNO");
  EXPECT_EQ(boxes[1].title, "Runtime Error");
  EXPECT_EQ(boxes[2].text, "42");
}

// The boxes the kit would show read their standard buttons in Arabic, from Qt's own translations.
TEST_F(KitRoutinesTest, MessageBoxButtonsSpeakTheProgramsLanguage) {
  // Strips "&", the mnemonic marker, before comparing. A missing button gives "(none)", so the
  // comparison fails instead of dereferencing null.
  const auto caption = [](QAbstractButton* b) {
    return b == nullptr ? std::string("(none)") : b->text().remove('&').toStdString();
  };
  for (const char* kind : {"MSGBOX", "MSGSTOP", "MSGINFO"}) {
    std::unique_ptr<QMessageBox> box = gui::detail::make_message_box(kind, "text", "title");
    ASSERT_EQ(box->buttons().size(), 1) << kind;
    EXPECT_EQ(caption(box->button(QMessageBox::Ok)), reinterpret_cast<const char*>(u8"موافق"))
        << kind;
  }
  std::unique_ptr<QMessageBox> question = gui::detail::make_message_box("MSGYESNO", "q?", "t");
  EXPECT_EQ(question->buttons().size(), 2);
  EXPECT_EQ(caption(question->button(QMessageBox::Yes)), reinterpret_cast<const char*>(u8"نعم"));
  EXPECT_EQ(caption(question->button(QMessageBox::No)), reinterpret_cast<const char*>(u8"لا"));
  EXPECT_EQ(static_cast<QAbstractButton*>(question->defaultButton()),
            question->button(QMessageBox::Yes));
  EXPECT_EQ(question->icon(), QMessageBox::Question);
  EXPECT_EQ(gui::detail::make_message_box("MSGSTOP", "s", "t")->icon(), QMessageBox::Critical);
}

// "Arial" and "arial" at 14 points count as one font and 18 points as a second, so two resources.
// _ERASEFONTDEF "ARIAL" frees both sizes, and release_kit_resources frees whatever is left.
TEST_F(KitRoutinesTest, FontDefinitionsAreReleasedBeforeAFatalEnd) {
  define_main();
  gui::define_window({.name = "winx", .title = "x", .width = 100, .height = 100});
  gui::define_label("winx", {.name = "a", .caption = "a", .font_name = "Arial", .font_size = 14});
  gui::define_label("winx", {.name = "b", .caption = "b", .font_name = "arial", .font_size = 14});
  gui::define_label("winx", {.name = "c", .caption = "c", .font_name = "Arial", .font_size = 18});
  gui::end_window();
  EXPECT_EQ(gui::kit_resource_count(), 2u);  // names compared without regard to case
  rt::call("_ERASEFONTDEF", {std::string("ARIAL")});
  EXPECT_EQ(gui::kit_resource_count(), 0u);
  gui::define_window({.name = "winy", .title = "y", .width = 100, .height = 100});
  gui::define_label("winy", {.name = "a", .caption = "a", .font_name = "Arial", .font_size = 9});
  gui::end_window();
  EXPECT_EQ(gui::kit_resource_count(), 1u);
  gui::release_kit_resources();
  EXPECT_EQ(gui::kit_resource_count(), 0u);
}

struct PathCase {
  const char* path;
  const char* folder;
};

TEST_F(KitRoutinesTest, FilePathIsTheFolderPart) {
  // The folder is everything before the last "\" or "/". With no separator the folder is empty,
  // and "\x" also gives an empty folder, because its separator is the first character.
  const PathCase cases[] = {{"C:\\HOTEL\\HOTEL.EXE", "C:\\HOTEL"},
                            {"/opt/hotel/bin/hotel", "/opt/hotel/bin"},
                            {"hotel.exe", ""},
                            {"\\x", ""}};
  for (const PathCase& c : cases) {
    EXPECT_EQ(rt::call("CFILEPATH", {std::string(c.path)}).text(), c.folder) << c.path;
  }
  // GETEXEFILENAME must give an absolute path ending in the test program's own name, gui_tests.
  std::string exe = rt::call("GETEXEFILENAME").text();
  EXPECT_EQ(exe.front(), '/');
  EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "gui_tests");
}

TEST_F(KitRoutinesTest, ExitProcessEndsWithTheGivenCode) {
  // The exit function records 3 before rt::ProcessExit unwinds to the test.
  EXPECT_THROW(rt::call("EXITPROCESS", {3}), rt::ProcessExit);
  EXPECT_EQ(exit_codes_, std::vector<int>{3});
}

}  // namespace
}  // namespace gui_test
