// The new-worker form "winafrad": open it, close it, and save its contents as a new worker.
#include "app/shell/right_to_left.h"
#include "app/shell/worker_code.h"
#include "app/workers/afrad_methods.h"
#include "app/workers/form_style.h"
#include "app/workers/open_flag.h"
#include "app/workers/worker_form.h"
#include "app/workers/worker_record.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/forms.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/properties.h"
#include "platform/runtime/text.h"

namespace app {

namespace {
constexpr const char* kForm = "winafrad";
constexpr const char* kFlag = "VISIBLE";
}  // namespace

rt::Value AFRAD_WINDOW(const rt::Value& self) {
  if (!flag_is_false(self, kFlag)) return 0;  // open already; it is not brought forward
  set_flag_true(self, kFlag);
  define_worker_form(new_worker_variant());
  switch_right_to_left("Winafrad");
  gui::activate(kForm);
  return 0;
}

rt::Value AFRAD_CLOSEWINDOW(const rt::Value& self) {
  gui::do_method(kForm, "Release");
  set_flag_false(self, kFlag);
  return 0;
}

// The new worker goes into the table whole or not at all: the code is drawn and every value
// read before the one append that writes them, so a refused code or value leaves no blank or
// half-written worker behind.
rt::Value AFRAD_SAVENEW(const rt::Value& self) {
  dbf::select_alias("afrad");
  append_worker(worker_values(kForm, GETNEWCODE()));
  set_flag_false(self, kFlag);
  gui::do_method(kForm, "Release");
  gui::msg_box(rt::ar(u8"تم حفظ البيانات"), rt::ar(u8"الحمد لله"));
  return 0;
}

}  // namespace app
