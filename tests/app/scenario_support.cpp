#include "tests/app/scenario_support.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/kit.h"

namespace test {

void expect_ended_well(const gui::test::Scenario& s) {
  std::string all;
  for (const std::string& failure : s.failures()) all += failure + "\n";
  EXPECT_TRUE(s.ok()) << all;
  EXPECT_EQ(s.steps_done(), s.steps_total());
}

void run_in_stand_in_main_window(gui::test::Scenario& s, const std::function<void()>& menu) {
  s.close_window("win1");
  s.run([&menu] {
    gui::define_window({.name = "win1",
                        .title = "win1",
                        .x = 10,
                        .y = 10,
                        .width = 300,
                        .height = 500,
                        .kind = gui::WindowKind::Main});
    gui::define_main_menu("win1");
    menu();
    gui::end_menu();
    gui::end_window();
    gui::activate("win1");
  });
  expect_ended_well(s);
}

}  // namespace test
