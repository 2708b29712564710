// The edit form "winafradedt": opened on the worker selected in the search form's grid, filled
// by its on-init block, and saved back into that same worker; with no worker to save into, the
// save tells the operator and stores nothing.
#include <string_view>

#include "app/shell/right_to_left.h"
#include "app/shell/worker_code.h"
#include "app/workers/afrad_methods.h"
#include "app/workers/edited_worker.h"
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
constexpr const char* kForm = "winafradedt";
constexpr const char* kSearchForm = "winbrowse";
constexpr const char* kFlag = "VISIBLE3";

void close_edit_form(const rt::Value& self) {
  set_flag_false(self, kFlag);
  gui::do_method(kForm, "Release");
  forget_edited_worker();
}

// A save with no worker to write into stores nothing and draws no code; the form goes, and the
// operator is told why, since what was typed goes nowhere.
void refuse_save(const rt::Value& self, std::u8string_view why) {
  close_edit_form(self);
  gui::msg_box(rt::ar(why), rt::ar(u8"عفوا"));
}
}  // namespace

rt::Value AFRAD_RECEDIT(const rt::Value& self) {
  const int n = rt::whole<int>(gui::get_property(kSearchForm, "browse1", "value").number());
  dbf::select_alias("afrad");
  dbf::go(n);  // 0: the end-of-table position
  if (flag_is_false(self, kFlag)) {
    set_flag_true(self, kFlag);
    define_worker_form(edit_variant());
    switch_right_to_left("Winafradedt");
    gui::activate(kForm);
  }
  // The search form may have been closed while the edit form was open.
  if (gui::form_exists(kSearchForm)) {
    gui::do_method(kSearchForm, "browse1", "Refresh");
    gui::do_method(kSearchForm, "browse1", "SetFocus");
  }
  return 0;
}

rt::Value AFRAD_RECLOAD(const rt::Value&) {
  dbf::select_alias("afrad");
  remember_edited_worker();
  load_worker_controls(kForm);
  return 0;
}

rt::Value AFRAD_SAVEEDT(const rt::Value& self) {
  dbf::select_alias("afrad");
  switch (go_to_edited_worker()) {
    case EditedWorker::Gone:  // deleted from the search form while this form was open
      refuse_save(self, u8"لم يتم الحفظ لأن هذا الفرد قد حذف");
      return 0;
    case EditedWorker::EndOfTable:  // opened with no row chosen in the search grid
      refuse_save(self, u8"لم يتم الحفظ لأنه لم يتم اختيار فرد");
      return 0;
    case EditedWorker::Found:
      break;
  }
  // A refused code or value leaves the worker as it was, and the form open.
  rewrite_worker(worker_values(kForm, GETNEWCODE()));
  close_edit_form(self);
  return 0;
}

rt::Value AFRAD_CLOSEWINDOWEDT(const rt::Value& self) {
  gui::do_method(kForm, "Release");
  set_flag_false(self, kFlag);
  forget_edited_worker();
  return 0;
}

}  // namespace app
