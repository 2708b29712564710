// The hotel program as its users start it, for the end-to-end tests: the same modules and start-up
// sequence as the executable, on Qt's offscreen platform, where message boxes are recorded instead
// of shown. At the process exit it prints every box it showed on stdout, one a line:
// "BOX <kind> <title> <text>" separated by tabs, with CR and LF written as \r and \n.
//   program_under_test            runs the program without any user action
//   program_under_test --search   chooses the menu item that opens the worker search, then answers
//                                 the message box that follows with OK
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program_modules.h"
#include "app/shell/start_up.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/error.h"

namespace {

std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

void print_boxes(const std::vector<gui::test::MessageRecord>& boxes) {
  for (const auto& b : boxes)
    std::printf("BOX\t%s\t%s\t%s\n", b.kind.c_str(), escaped(b.title).c_str(),
                escaped(b.text).c_str());
}

const gui::test::Scenario* scenario = nullptr;

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  app::register_program_modules();
  rt::set_exit_function([](int code) {
    if (scenario) print_boxes(scenario->messages());
    print_boxes(gui::test::unscripted_messages());
    std::fflush(stdout);
    std::_Exit(code);
  });
  char* program_argv[] = {argv[0], nullptr};
  if (argc < 2 || std::string(argv[1]) != "--search") return app::run_program(1, program_argv);

  gui::test::Scenario search;
  search.choose_menu("win1", {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"البحث عن فرد"})
      .answer(gui::test::Answer::Ok);
  scenario = &search;
  int code = 0;
  search.run([&] { code = app::run_program(1, program_argv); });
  for (const std::string& failure : search.failures())
    std::printf("SCENARIO FAILURE\t%s\n", failure.c_str());
  return code;
}
