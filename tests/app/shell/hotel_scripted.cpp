// The program as the tests run it as a child process: the same modules and start-up as `hotel`,
// with the kit's test driver acting on the main window once it is shown. HOTEL_SCRIPT lists the
// steps, separated by commas, before the exit item "خروج" is chosen:
//   report  print what the running program looks like, one "name=value" a line
//   hold    print "up", then wait until standard input ends
//   use     choose "البحث عن فرد", which uses the workers table, and answer the box that follows;
//           the program is expected to end there, so the exit item is not chosen
//   forms   open the new-worker form, the day list form and the sheet form through their menus,
//           print "form=<name> <window id>" for each shown form and "up", keep handling window
//           events until standard input ends, then close the three forms
// After the run every message box shown is printed as "box=" and its title. The exit code is the
// program's own; 97 when a scripted step failed.
#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "app/program_modules.h"
#include "app/shell/start_up.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/forms.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace {

constexpr int kScriptFailed = 97;
constexpr int kAreas = 4;

void report(const gui::test::Scenario& s) {
  int used = 0;
  for (int area = 1; area <= kAreas; ++area) used += dbf::table(area) != nullptr ? 1 : 0;
  std::printf("win1=%s\n", gui::test::form_info("win1").visible ? "shown" : "hidden");
  std::printf("used_areas=%d\n", used);
  std::printf("neterr=%d\n", dbf::neterr() ? 1 : 0);
  std::printf("messages=%zu\n", s.messages().size());
  std::printf("status=%s\n", rt::to_utf8(gui::status_item_text("win1", "STATUSITEM")).c_str());
  std::fflush(stdout);
}

void hold() {
  std::printf("up\n");
  std::fflush(stdout);
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
}

// Keeps the event loop running (the window system may act on the forms meanwhile) until standard
// input ends.
void hold_running() {
  for (const std::string& form : gui::form_names()) {
    QWidget* window = gui::test::form_widget(form);
    if (window != nullptr && window->isVisible()) {
      std::printf("form=%s %llu\n", form.c_str(), static_cast<unsigned long long>(window->winId()));
    }
  }
  std::printf("up\n");
  std::fflush(stdout);
  QEventLoop loop;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &loop, [&loop] {
    char buffer[256];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) loop.quit();
  });
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  app::register_program_modules();
  gui::test::Scenario s;
  const char* script = std::getenv("HOTEL_SCRIPT");
  std::istringstream steps(script ? script : "");
  bool ends_by_itself = false;
  for (std::string step; std::getline(steps, step, ',');) {
    if (step == "report") s.check([&s] { report(s); }, "report");
    if (step == "hold") s.check(hold, "hold");
    if (step == "forms") {
      const std::vector<gui::test::UserText> close = {u8"ملف", u8"إغلاق"};
      s.set_watchdog(std::chrono::minutes(10));  // the holding step waits for the test
      s.choose_menu("win1", {u8"تسجيل البيانات", u8"يومية مهام عمال الفندق"});
      s.choose_menu("winday", {u8"ملف", u8"فتح اليومية"});
      s.choose_menu(
          "win1", {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"تسجيل بيانات فرد جديد"});
      s.check(hold_running, "hold the forms up");
      s.choose_menu("winafrad", close);
      s.choose_menu("winset", close);
      s.choose_menu("winday", close);
    }
    if (step == "use") {
      s.choose_menu("win1", {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"البحث عن فرد"});
      s.answer(gui::test::Answer::Ok);
      ends_by_itself = true;
    }
  }
  if (!ends_by_itself) s.choose_menu("win1", {u8"ملف", u8"خروج"});

  rt::set_exit_function([](int) {});  // the exit code comes back through the process entry
  int code = -1;
  s.run([&] { code = app::run_program(argc, argv); });
  for (const gui::test::MessageRecord& m : s.messages()) {
    std::printf("box=%s\n", rt::to_utf8(m.title).c_str());
  }
  std::fflush(stdout);
  if (!s.ok()) {
    for (const std::string& f : s.failures()) std::printf("failure=%s\n", f.c_str());
    std::fflush(stdout);
    return kScriptFailed;
  }
  // End as the program's own process exit does, without the library clean-ups of a return.
  std::fflush(nullptr);
  std::_Exit(code);
}
