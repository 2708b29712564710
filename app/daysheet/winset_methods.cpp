// The methods of the sheet form: setdaydata, closewinset, savegroups, update and setselah.
#include "app/daysheet/shown_day.h"
#include "app/daysheet/task_rotation.h"
#include "app/daysheet/theday_methods.h"
#include "app/daysheet/winset_form.h"
#include "app/daysheet/working_value.h"
#include "app/shell/right_to_left.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/forms.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/properties.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/object.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace app::daysheet {

namespace {

constexpr const char* kForm = "winset";
constexpr const char* kNoFilter = "1=1";
// The boxes that show fields of the day: the three groups and the day key.
constexpr const char* kDayBoxes[] = {"text1", "text2", "text3", "text4"};

void set_no_filter() {
  dbf::select_alias("thedetails");
  dbf::set_filter(rt::compile_block(kNoFilter), kNoFilter);
}

void set_sheet_filter() {
  dbf::select_alias("thedetails");
  const rt::Value filter = shown_day_filter();
  dbf::set_filter(filter, filter.block()->text);
}

// The open form takes the day just opened (theday's current record) as a newly opened form would:
// its boxes show that day, its grid lists that day's items with no row chosen, and it comes to the
// front. The update button's boxes keep their texts, as they do after every update.
void show_day_in_open_form() {
  // While the group boxes take the day's values, their on-change saves must write nowhere: the
  // boxes not yet refreshed still hold the other day's groups.
  forget_shown_day();
  for (const char* box : kDayBoxes) gui::do_method(kForm, box, "Refresh");
  show_current_day();
  set_sheet_filter();
  // With no item current, the refresh chooses no row (the row chosen belongs to the other day).
  dbf::go(0);
  gui::do_method(kForm, "browse1", "Refresh");
  dbf::go_top();
  gui::do_method(kForm, "SetFocus");
}

}  // namespace

rt::Value THEDAY_SETDAYDATA(const rt::Value& self) {
  if (!rt::begins_with_equal(rt::get_member(self, "visible2"), rt::public_var("FALSE"))) {
    // The form is open (another day was opened from the day list): it shows this day now, and
    // the sheet filter stays on while it is open.
    show_day_in_open_form();
    return 0;
  }
  // The form is bound to the day it opens on, wherever theday's current record goes meanwhile.
  show_current_day();
  set_sheet_filter();
  dbf::go_top();
  rt::set_member(self, "visible2", rt::public_var("TRUE"));
  define_winset();
  app::switch_right_to_left("Winset");
  gui::activate(kForm);
  set_no_filter();
  dbf::go_top();
  return 0;
}

rt::Value THEDAY_CLOSEWINSET(const rt::Value& self) {
  gui::do_method(kForm, "Release");
  rt::set_member(self, "visible2", rt::public_var("FALSE"));
  forget_shown_day();
  // The day list may have been closed while the sheet stayed open.
  if (gui::form_exists("winday")) gui::do_method("winday", "browse1", "Refresh");
  return 0;
}

rt::Value THEDAY_SAVEGROUPS(const rt::Value&) {
  if (!day_shown()) return 0;
  on_shown_day([] {
    for (const char* box : {"text1", "text2", "text3"}) gui::do_method(kForm, box, "Save");
  });
  return 0;
}

rt::Value THEDAY_UPDATE(const rt::Value&) {
  dbf::select_alias("thedetails");
  rt::Value& myrec = working_value("MYREC");
  myrec = gui::get_property(kForm, "browse1", "value");
  if (myrec.number() == 0) return 0;
  dbf::go(rt::whole<int>(myrec.number()));
  for (const auto& [box, field] : kRowBoxes)
    dbf::put(field, gui::get_property(kForm, box, "value"));
  gui::do_method(kForm, "browse1", "Refresh");
  return 0;
}

rt::Value THEDAY_SETSELAH(const rt::Value&) {
  rt::Value& myout = working_value("MYOUT", {});
  // The group and the items are those of the day shown.
  on_shown_day(rotate_surveillance_posts);
  gui::msg_box(rt::ar(u8"تم الانتهاء"), rt::ar(u8"حسنا"));
  myout = {};
  gui::do_method(kForm, "browse1", "Refresh");
  return 0;
}

}  // namespace app::daysheet
