// The methods of the day list form: window, closewindow and openday.
#include <string>

#include "app/daysheet/day_opening.h"
#include "app/daysheet/theday_methods.h"
#include "app/daysheet/winday_form.h"
#include "app/daysheet/working_value.h"
#include "app/shell/right_to_left.h"
#include "platform/gui/forms.h"
#include "platform/gui/properties.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variables.h"

namespace app::daysheet {

rt::Value THEDAY_WINDOW(const rt::Value& self) {
  if (!rt::begins_with_equal(rt::get_member(self, "visible"), rt::public_var("FALSE"))) return 0;
  rt::set_member(self, "visible", rt::public_var("TRUE"));
  define_winday();
  app::switch_right_to_left("Winday");
  gui::activate("winday");
  return 0;
}

rt::Value THEDAY_CLOSEWINDOW(const rt::Value& self) {
  gui::do_method("winday", "Release");
  rt::set_member(self, "visible", rt::public_var("FALSE"));
  return 0;
}

rt::Value THEDAY_OPENDAY(const rt::Value&) {
  rt::Value& myout = working_value("MYOUT", {});
  // The day key is the date as text in the date format set at start-up ("yyyy/mm/dd").
  const std::string day_key = rt::dtoc(gui::get_property("winday", "datepicker", "value").date());
  find_or_create_day(day_key);
  myout = rt::send(rt::read_name("DAYOBJ"), "setdaydata");
  return 0;
}

}  // namespace app::daysheet
