// KitTest gives every GUI kit test a fresh run-time, table engine, kit and test driver (their
// resets for tests, again after the test), a process exit that unwinds to the test instead of
// ending it, and helpers for a main window "win1" to own child forms.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dbf/reset_for_tests.h"
#include "platform/gui/kit.h"
#include "platform/gui/reset_for_tests.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/error.h"
#include "platform/runtime/reset_for_tests.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"

namespace gui_test {

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_layers();
    rt::set_exit_function([this](int code) { exit_codes_.push_back(code); });
  }
  void TearDown() override { reset_layers(); }
  static void reset_layers() {
    rt::reset_for_tests();
    dbf::reset_for_tests();
    gui::reset_for_tests();
    gui::test::reset_for_tests();
  }

  // A main window, defined and ended, not yet activated.
  static void define_main(const std::string& name = "win1") {
    gui::define_window({.name = name,
                        .title = "main",
                        .x = 10,
                        .y = 10,
                        .width = 300,
                        .height = 200,
                        .kind = gui::WindowKind::Main});
    gui::end_window();
  }
  // The main window "win1" with one item on its menu bar, ended.
  static void define_main_with_item(const std::string& caption, gui::Action action) {
    gui::define_window({.name = "win1",
                        .title = "main",
                        .width = 300,
                        .height = 200,
                        .kind = gui::WindowKind::Main});
    gui::define_main_menu("win1");
    gui::define_menu_item(caption, std::move(action));
    gui::end_menu();
    gui::end_window();
  }
  // A child form of "win1" with a plain text box "text1", ended.
  static void define_child(const std::string& name, gui::Action on_release = {}) {
    gui::define_window({.name = name,
                        .title = name,
                        .width = 200,
                        .height = 100,
                        .on_release = std::move(on_release)});
    gui::define_text_box(name, {.name = "text1", .x = 5, .y = 5, .width = 100, .height = 24});
    gui::end_window();
  }

  // Runs the scenario inside the main window's loop; its last step releases the main window.
  static void run_main(gui::test::Scenario& s, const std::string& main = "win1") {
    s.check([main] { gui::do_method(main, "Release"); }, "release " + main);
    s.run([main] { gui::activate(main); });
  }

  std::vector<int> exit_codes_;

 private:
  rt::RoutineScope routines_;  // every routine a test defines is gone after it
};

// Copies a picture a test saved into the folder HOTEL_KEEP_PICTURES names, for a person to look
// at; without it the picture stays in the test's temporary folder.
inline void keep_picture(const std::string& path) {
  const char* keep = std::getenv("HOTEL_KEEP_PICTURES");
  if (keep == nullptr) return;
  std::filesystem::path from(path);
  std::filesystem::copy_file(from, std::filesystem::path(keep) / from.filename(),
                             std::filesystem::copy_options::overwrite_existing);
}

// Texts written in the source as UTF-8, as the program holds them (Windows-1256).
inline std::string ar(std::u8string_view s) {
  return rt::ar(s);
}

}  // namespace gui_test
