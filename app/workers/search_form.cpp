// The search form "winbrowse": the workers in a grid, find and find next by words of the name,
// and delete. The edit button's method lives with the edit form.
#include <optional>
#include <vector>

#include "app/shell/name_match.h"
#include "app/shell/right_to_left.h"
#include "app/workers/afrad_methods.h"
#include "app/workers/edited_worker.h"
#include "app/workers/form_style.h"
#include "app/workers/open_flag.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/menus.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/properties.h"
#include "platform/runtime/text.h"

namespace app {

using namespace workers_style;

namespace {

constexpr const char* kForm = "winbrowse";
// The instance flag that keeps at most one search form defined.
constexpr const char* kFlag = "VISIBLE2";
constexpr gui::Colour kEditButtonText{64, 0, 128};
constexpr gui::Colour kDeleteButtonText{255, 0, 0};

void define_search_form() {
  // One action serves both the window's close box and the File menu's close item, so either way
  // VISIBLE2 is cleared and the form is released.
  gui::Action close = send_to_afradobj("closewinbrowse");
  gui::define_window(register_window(kForm, rt::ar(u8"شاشة البحث عن الأفراد"), close));
  gui::define_main_menu(kForm);
  gui::define_menu_popup(rt::ar(u8"ملف"));
  gui::define_menu_item(rt::ar(u8"إغلاق"), close);
  gui::end_menu_popup();
  gui::end_menu();
  gui::do_method(kForm, "Center");

  // The 800 by 600 picture, placed at the origin, is larger than the 740 by 530 window.
  gui::define_picture(
      kForm, {.name = "image1", .x = 0, .y = 0, .width = 800, .height = 600, .file = kBackPicture});
  const auto column = [](std::u8string_view header, int width, const char* field) {
    return gui::BrowseColumn{rt::ar(header), width, field, gui::Align::Center};
  };
  // The grid shows work area afrad; its value, the selected record number, starts at 0, edit and
  // delete read it, and a found record sets it.
  gui::define_browse(kForm, {.name = "browse1",
                             .x = 1,
                             .y = 114,
                             .width = 720,
                             .height = 360,
                             .work_area = "afrad",
                             .columns = {column(u8"نظام الاجازة", 100, "afrad->f_vact"),
                                         column(u8"المجموعة", 100, "afrad->f_group"),
                                         column(u8"الفرع", 200, "afrad->f_brancht"),
                                         column(u8"الاسم", 200, "afrad->f_name"),
                                         column(u8"الدرجة", 100, "afrad->f_daragat")},
                             .value = 0,
                             .edit = true,
                             .font_name = kFont,
                             .font_size = kFontSize,
                             .back = kWhite,
                             .fore = kBlack});
  gui::define_label(kForm, {.name = "lblname",
                            .x = 675,
                            .y = 20,
                            .width = 40,
                            .height = 30,
                            .caption = rt::ar(u8"الإسم"),
                            .font_name = kFont,
                            .font_size = kFontSize,
                            .back = kLabelBack,
                            .fore = kBlack});
  gui::define_text_box(kForm, {.name = "textname",
                               .x = 420,
                               .y = 18,
                               .width = 240,
                               .height = 30,
                               .max_length = kTextMaxLength,
                               .font_name = kFont,
                               .font_size = kFontSize,
                               .back = kWhite,
                               .fore = kBlack,
                               .align = gui::Align::Right});
  // Each button sends its message, one of the class's method names in lower case, to whatever
  // AFRADOBJ holds when it is clicked.
  const auto button = [](const char* name, int x, int y, int width, std::u8string_view caption,
                         const char* message, const char* font, gui::Colour fore) {
    gui::define_button(kForm, {.name = name,
                               .x = x,
                               .y = y,
                               .width = width,
                               .height = 30,
                               .caption = rt::ar(caption),
                               .action = send_to_afradobj(message),
                               .font_name = font,
                               .font_size = kFontSize,
                               .fore = fore});
  };
  button("btn1", 360, 18, 50, u8"بحث", "find", kFont, {});
  button("btn2", 300, 18, 50, u8"تابع", "findcont", kFont, {});
  button("btn3", 300, 70, 360, u8"تعديل بيانات هذا الفرد", "recedit", kFontLower, kEditButtonText);
  button("btn4", 150, 70, 80, u8" X حذف", "delete", kFontLower, kDeleteButtonText);
  gui::end_window();
}

// The search box's words while find or find next scans the table. Nothing can change the box
// during a scan (no events are handled meanwhile), so its text is read and split into words once
// per scan instead of once per record; every scan reads it afresh.
std::optional<StarFindScan>& scan_words() {
  // Empty outside a scan; it holds the box's words only while a ScanningWithBoxText exists.
  static std::optional<StarFindScan> words;
  return words;
}

// Fills scan_words for one locate and empties it in its destructor, so even a locate that throws
// leaves no stale words for a later condition.
class ScanningWithBoxText {
 public:
  ScanningWithBoxText() {
    scan_words().emplace(gui::get_property(kForm, "textname", "value").text());
  }
  ~ScanningWithBoxText() { scan_words().reset(); }
  ScanningWithBoxText(const ScanningWithBoxText&) = delete;
  ScanningWithBoxText& operator=(const ScanningWithBoxText&) = delete;
};

// The locate condition of find, remembered by the work area for find next: it reads the search
// box anew at every scan (the scan's words, or the box itself outside a scan).
rt::Value name_condition() {
  // The work area keeps this block after the call for find next, so it captures nothing and looks
  // up scan_words each time it is evaluated.
  return rt::make_block([](std::span<const rt::Value>) {
    // Inside a scan, the ready words are tried against the current record's F_NAME; outside one,
    // STARFIND gets the box value and F_NAME directly.
    if (const std::optional<StarFindScan>& words = scan_words())
      return rt::Value((*words)(dbf::get("F_NAME").text()));
    return STARFIND(gui::get_property(kForm, "textname", "value"), dbf::get("F_NAME"));
  });
}

// A found record is shown selected; otherwise the table goes back to its first record.
void show_locate_result(std::u8string_view not_found) {
  // On a hit, the grid is pointed at the found record number and redrawn.
  if (dbf::found()) {
    gui::set_property(kForm, "browse1", "value", dbf::recno());
    gui::do_method(kForm, "browse1", "Refresh");
    return;
  }
  // On a miss, the table returns to its first record and the operator is shown the given text.
  dbf::go_top();
  gui::msg_box(rt::ar(not_found), rt::ar(u8"عفوا"));
}

}  // namespace

rt::Value AFRAD_BROWSE(const rt::Value& self) {
  // afrad is selected even when the form is open already and the call does nothing else.
  dbf::select_alias("afrad");
  // The form is never defined twice: VISIBLE2 stays true until CLOSEWINBROWSE clears it, and an
  // open form is not brought forward.
  if (!flag_is_false(self, kFlag)) return 0;
  set_flag_true(self, kFlag);
  define_search_form();
  switch_right_to_left("Winbrowse");
  gui::activate(kForm);
  return 0;
}

rt::Value AFRAD_CLOSEWINBROWSE(const rt::Value& self) {
  set_flag_false(self, kFlag);
  gui::do_method(kForm, "Release");
  return 0;
}

rt::Value AFRAD_FIND(const rt::Value&) {
  dbf::select_alias("afrad");
  {
    // The scope closes before the result is shown, so the words are dropped and the next find or
    // find next reads the box again.
    ScanningWithBoxText scanning;
    dbf::locate(name_condition());
  }
  show_locate_result(u8"الاسم المطلوب البحث عنه غير موجود");
  return 0;
}

rt::Value AFRAD_FINDCONT(const rt::Value&) {
  dbf::select_alias("afrad");
  {
    ScanningWithBoxText scanning;
    // Resumes the condition that the last find gave the work area; inside this scope that
    // condition uses the freshly read words.
    dbf::continue_locate();
  }
  show_locate_result(u8"لايوجد نتائج اخرى");
  return 0;
}

rt::Value AFRAD_DELETE(const rt::Value&) {
  // Declining changes nothing: no record is marked, packed or reselected.
  if (!gui::msg_yes_no(rt::ar(u8"هل انت متاكد انك تريد حذف السجل ؟"),
                       rt::ar(u8"تحذير قبل اجراء عملية الحذف")))
    return 0;
  int n = rt::whole<int>(gui::get_property(kForm, "browse1", "value").number());
  dbf::select_alias("afrad");
  dbf::go(n);  // 0: the end-of-table position, where nothing is deleted
  dbf::delete_record();
  // Runs between the delete mark and the pack: it counts the marked records ahead of the edited
  // worker, so an open edit form still finds its worker, or learns that it is gone.
  follow_pack_of_afrad();
  dbf::pack();
  // Selects the row before the deleted one: deleting record 5 selects 4, record 1 gives 0, and the
  // end-of-table position 0 gives -1, which becomes 1.
  n = n - 1;
  if (n < 0) n = 1;
  gui::set_property(kForm, "browse1", "value", n);
  gui::do_method(kForm, "browse1", "Refresh");
  gui::do_method(kForm, "browse1", "SetFocus");
  return 0;
}

}  // namespace app
