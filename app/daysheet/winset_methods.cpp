// The methods of the sheet form: setdaydata, closewinset, savegroups, update and setselah.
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

constexpr const char* kSheetFilter = "thedetails->f_daydate = theday->f_daydate";
constexpr const char* kNoFilter = "1=1";
// The update button's boxes and the fields of the selected item they go into, in writing order.
constexpr std::pair<const char*, const char*> kRowBoxes[] = {
    {"text5", "F_MAN1T"}, {"text6", "F_MAN1B"}, {"text7", "F_MAN2T"}, {"text8", "F_MAN2B"}};

void set_details_filter(const char* text) {
  dbf::select_alias("thedetails");
  dbf::set_filter(rt::compile_block(text), text);
}

}  // namespace

rt::Value THEDAY_SETDAYDATA(const rt::Value& self) {
  // The filter reads theday's current record at every test, so it follows the current sheet.
  set_details_filter(kSheetFilter);
  dbf::go_top();
  if (rt::begins_with_equal(rt::get_member(self, "visible2"), rt::public_var("FALSE"))) {
    rt::set_member(self, "visible2", rt::public_var("TRUE"));
    define_winset();
    app::switch_right_to_left("Winset");
    gui::activate("winset");
  }
  set_details_filter(kNoFilter);
  dbf::go_top();
  return 0;
}

rt::Value THEDAY_CLOSEWINSET(const rt::Value& self) {
  gui::do_method("winset", "Release");
  rt::set_member(self, "visible2", rt::public_var("FALSE"));
  // The day list may have been closed while the sheet stayed open.
  if (gui::form_exists("winday")) gui::do_method("winday", "browse1", "Refresh");
  return 0;
}

rt::Value THEDAY_SAVEGROUPS(const rt::Value&) {
  for (const char* box : {"text1", "text2", "text3"}) gui::do_method("winset", box, "Save");
  return 0;
}

rt::Value THEDAY_UPDATE(const rt::Value&) {
  dbf::select_alias("thedetails");
  rt::Value& myrec = working_value("MYREC");
  myrec = gui::get_property("winset", "browse1", "value");
  if (myrec.number() == 0) return 0;
  dbf::go(rt::whole<int>(myrec.number()));
  for (const auto& [box, field] : kRowBoxes)
    dbf::put(field, gui::get_property("winset", box, "value"));
  gui::do_method("winset", "browse1", "Refresh");
  return 0;
}

rt::Value THEDAY_SETSELAH(const rt::Value&) {
  rt::Value& myout = working_value("MYOUT", {});
  rotate_surveillance_posts();
  gui::msg_box(rt::ar(u8"تم الانتهاء"), rt::ar(u8"حسنا"));
  myout = {};
  gui::do_method("winset", "browse1", "Refresh");
  return 0;
}

}  // namespace app::daysheet
