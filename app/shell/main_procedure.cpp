/*
 * Runs the main circuit procedure statement by statement, moving the ProcedureLines marker to each
 * statement's relative line before executing it, so the call-stack level always names the
 * statement that is running.
 */
#include "app/shell/main_procedure.h"

#include <string>
#include <vector>

#include "app/shell/lookup_lists.h"
#include "app/shell/main_window.h"
#include "app/shell/procedure_lines.h"
#include "platform/gui/forms.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/variables.h"

namespace app {

namespace {

// Day keys use this format; it is set after the century is switched on, so the year is shown with
// four digits.
constexpr const char* kDayKeyFormat = "yyyy/mm/dd";

// Relative lines of the statements outside the window definition.
enum Line {
  kOpenDb = 1,
  kCentury = 2,
  kDateFormat = 3,
  kNewAfrad = 7,
  kBranchList = 8,
  kGradeList = 13,
  kVacationList = 14,
  kPostList = 19,
  kTaskClassList = 20,
  kNewTheday = 41,
  kActivate = 87,
};

// Appends one item a line, each on its own relative line from `first_line`.
void add_items(ProcedureLines& lines, const rt::Value& list, const std::vector<std::string>& items,
               int first_line) {
  for (size_t i = 0; i < items.size(); ++i) {
    lines.at(first_line + static_cast<int>(i));
    rt::append(list, items[i]);
  }
}

}  // namespace

void R8555908324_1() {
  ProcedureLines lines(kMainProcedure, kMainProcedureBaseLine);
  lines.at(kOpenDb);
  rt::call("OPENDB");
  lines.at(kCentury);
  rt::set_century(true);
  lines.at(kDateFormat);
  rt::set_date_format(kDayKeyFormat);

  lines.at(kNewAfrad);
  rt::set_private("AFRADOBJ", rt::call("AFRAD"));

  lines.at(kBranchList);
  rt::set_private("BRANCHARR", rt::make_list());
  add_items(lines, *rt::find_var("BRANCHARR"), branch_items(), kBranchList + 1);
  lines.at(kGradeList);
  rt::set_private("DARAGAARR", rt::make_list());
  lines.at(kVacationList);
  rt::set_private("VACATIONARR", rt::make_list());
  // Both lists are created before either is filled, so their items share the lines after 14: the
  // two grades report 15 and 16, and the two rest schemes 17 and 18.
  add_items(lines, *rt::find_var("DARAGAARR"), grade_items(), kVacationList + 1);
  add_items(lines, *rt::find_var("VACATIONARR"), vacation_items(),
            kVacationList + 1 + static_cast<int>(grade_items().size()));
  lines.at(kPostList);
  rt::set_private("SELAHARR", rt::make_list());
  lines.at(kTaskClassList);
  rt::set_private("HARARR", rt::make_list());
  add_items(lines, *rt::find_var("HARARR"), task_class_items(), kTaskClassList + 1);
  // The posts likewise follow the task classes: the classes report 21 and 22 and the eighteen
  // posts 23 to 40, just before THEDAY is created on 41.
  add_items(lines, *rt::find_var("SELAHARR"), post_items(),
            kTaskClassList + 1 + static_cast<int>(task_class_items().size()));

  lines.at(kNewTheday);
  rt::set_private("DAYOBJ", rt::call("THEDAY"));

  define_main_window(lines);
  lines.at(kActivate);
  // Activation is the procedure's last statement, so the lists and both objects stay among its
  // privates for as long as the window runs.
  gui::activate(kMainWindow);
}

}  // namespace app
