// WorkersScene sets up what the workers register needs the way the main circuit procedure does,
// without the rest of the program: TRUE and FALSE, the five lookup lists and AFRADOBJ as privates
// of a running routine, the table afrad open exclusively in a fresh temporary working folder, and
// a stand-in main window "win1" whose menu sends window and browse to AFRADOBJ, made anew for each
// scenario. Everything is closed and removed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gui/test_driver.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/value.h"
#include "tests/support/temp_folder.h"

namespace workers_test {

using gui::test::Answer;
using gui::test::Scenario;
using gui::test::UserText;
using Path = std::vector<UserText>;

// Menu paths.
extern const Path kNewWorker;  // on win1
extern const Path kSearch;     // on win1
extern const Path kSave;       // on the worker forms
extern const Path kClose;      // on every register form

// A worker to put into the table directly.
struct Worker {
  std::string name;  // Windows-1256
  int group = 0;
  int code = 0;
  int branch = 0;  // index into BRANCHARR; its text goes beside it
};

// A save that the counter or the table refuses. `shrink_grades`: after the grade was picked, the
// grade list loses all but its first item (as another action of the program might do), so the
// lookup text fails the save once the code was drawn and the controls read.
struct RefusedSave {
  const char* what;
  const char* counter;  // the counter file's bytes before the save
  bool shrink_grades;
  int gen_code;       // of the error that comes out of the save
  const char* named;  // what the error's description or operation names
  bool counter_kept;  // the counter file still holds its bytes afterwards
  friend void PrintTo(const RefusedSave& c, std::ostream* os) { *os << c.what; }
};

class WorkersScene : public ::testing::Test {
 protected:
  WorkersScene();
  ~WorkersScene() override;

 public:
  // Runs the scenario with the stand-in main window up; a last step closes it through the window
  // system, and the scenario must end well.
  void run(Scenario& s);

  int add_worker(const Worker& w);  // returns its record number; the current area is kept
  int count();
  rt::Value field(int recno, const std::string& name);
  std::string text(int recno, const std::string& name);  // without trailing blanks
  std::vector<std::string> names();                      // F_NAME of every record, trimmed
  int field_width(const std::string& name);
  // The counter file's bytes; empty when there is none.
  std::string counter_file();

  rt::Value afradobj();
  bool flag(const char* name);

  // Ends the scenario with the steps of the refused save `c` on `form` (the grade list shrunk if
  // the case says so, then the save chosen from the form's menu), runs it and expects the case's
  // error to come out of it, and the counter file to be kept where the case says so.
  void run_refused_save(Scenario& s, const char* form, const RefusedSave& c);

 private:
  rt::RoutineScope routines_;  // constructed first: the routines go with the test
  test::TempFolder folder_{"workers"};
  std::filesystem::path previous_;
  std::unique_ptr<rt::Frame> frame_;
};

// A field's expected value; texts are compared without trailing blanks.
struct Expected {
  std::string field;
  rt::Value value;
};
void expect_record(WorkersScene& scene, int recno, const std::vector<Expected>& expected);
// F_CHECK1 to F_CHECK15, true for the ticked ones.
std::vector<Expected> flags_ticked(const std::vector<int>& ticked);

// The control that has the keyboard focus within a form, whether or not the form is active.
QWidget* focus_in(const char* form);

// Where pictures of the forms go: $WORKERS_PICTURES, else the test's temporary folder.
std::string picture_path(const std::string& name);

// Windows-1256 from a UTF-8 literal, for comparing with what the program stores and shows.
std::string w(std::u8string_view utf8);

}  // namespace workers_test
