/*
 * Builds the two worker forms from one layout. new_worker_variant and edit_variant each return a
 * static WorkerFormVariant, and define_worker_form turns one of them into a window with a menu,
 * centring and the controls. Captions, two widths, one position and the actions come from the
 * variant, and everything else is fixed here. The helpers in the anonymous namespace fix the font,
 * size and colours for each kind of control. Text boxes get their afrad field from worker_field_of
 * by control name, so a control's name must match its binding in worker_record.
 */
#include "app/workers/worker_form.h"

#include "app/workers/form_style.h"
#include "app/workers/worker_record.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/menus.h"
#include "platform/gui/properties.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace app {

using namespace workers_style;

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// With no on_init, the controls keep the defaults set below: list value 0 and unchecked boxes.
const WorkerFormVariant& new_worker_variant() {
  static const WorkerFormVariant v = {
      .name = "winafrad",
      .title = rt::ar(u8"تسجيل بيانات الافراد"),
      .on_init = nullptr,
      .save = send_to_afradobj("savenew"),
      .close = send_to_afradobj("closewindow"),
      .check1 = rt::ar(u8"مراقبة  طابق 1"),
      .check4 = rt::ar(u8"ادارة مطبخ الفندق"),
      .check6 = rt::ar(u8"ادارة مدخل الفندق "),
      .check13 = rt::ar(u8"ادارة مخازن الفندق"),
      .lblh = rt::ar(u8"اخر مهمة تصنف تبع المراقبة ام الادارة"),
      .lblselah_width = 160,
      .list5_x = 50,
      .list5_width = 230,
  };
  return v;
}

// Differs from the new-worker variant in that on_init sends recload, and save and close go to the
// edit handlers. lblselah is 10 narrower. list5 starts 50 further right and is 50 narrower, so its
// right edge stays at 280 in both (100 + 180 and 50 + 230).
const WorkerFormVariant& edit_variant() {
  static const WorkerFormVariant v = {
      .name = "winafradedt",
      .title = rt::ar(u8"تعديل بيانات"),
      .on_init = send_to_afradobj("recload"),
      .save = send_to_afradobj("saveedt"),
      .close = send_to_afradobj("closewindowedt"),
      .check1 = rt::ar(u8"مراقبة طابق 1"),
      .check4 = rt::ar(u8"ادارة المطبخ فى الفندق"),
      .check6 = rt::ar(u8"ادارة المدخل فى الفندق"),
      .check13 = rt::ar(u8"ادارة المخازن فى الفندق"),
      .lblh = rt::ar(u8"أخر مهمة تصنف تبع المراقبة ام الادارة"),
      .lblselah_width = 150,
      .list5_x = 100,
      .list5_width = 180,
  };
  return v;
}

namespace {

// Every label uses the form font, kLabelBack and black text, so a call passes only the place, size
// and caption.
void label(const std::string& form, const char* name, int x, int y, int width, int height,
           std::string caption) {
  gui::define_label(form, {.name = name,
                           .x = x,
                           .y = y,
                           .width = width,
                           .height = height,
                           .caption = std::move(caption),
                           .font_name = kFont,
                           .font_size = kFontSize,
                           .back = kLabelBack,
                           .fore = kBlack});
}

// A text box, numeric or not, that takes no more than the field of afrad it fills holds.
void text_box(const std::string& form, const char* name, int x, int y, int width, int height,
              gui::Colour back, gui::Colour fore, bool numeric = false) {
  // saved_field ties the box to its afrad field by control name, e.g. "textname" gives
  // "afrad->F_NAME". Text is right-aligned for the right-to-left captions.
  gui::define_text_box(form, {.name = name,
                              .x = x,
                              .y = y,
                              .width = width,
                              .height = height,
                              .numeric = numeric,
                              .saved_field = worker_field_of(name),
                              .max_length = kTextMaxLength,
                              .font_name = kFont,
                              .font_size = kFontSize,
                              .back = back,
                              .fore = fore,
                              .align = gui::Align::Right});
}

void list_box(const std::string& form, const char* name, int x, int y, int width, int height,
              const char* items, const char* font = kFont) {
  // items names a list read with rt::read_name. value 0 is the index for which worker_values adds
  // no lookup text, so an untouched list saves no text beside its index.
  gui::define_list_box(form, {.name = name,
                              .x = x,
                              .y = y,
                              .width = width,
                              .height = height,
                              .items = rt::read_name(items),
                              .value = 0,
                              .font_name = font,
                              .font_size = kFontSize,
                              .back = kWhite,
                              .fore = kBlack});
}

// Every check box starts unchecked. The two reminder boxes pass their own colours, and the task
// boxes go through task_box.
void check_box(const std::string& form, const char* name, int x, int y, int width, int height,
               std::string caption, gui::Colour back, gui::Colour fore) {
  gui::define_check_box(form, {.name = name,
                               .x = x,
                               .y = y,
                               .width = width,
                               .height = height,
                               .caption = std::move(caption),
                               .value = false,
                               .font_name = kFont,
                               .font_size = kFontSize,
                               .back = back,
                               .fore = fore});
}

// The check boxes of the tasks share one look.
void task_box(const std::string& form, const char* name, int x, int y, int width,
              std::string caption) {
  // Every task box is 30 high. Only the position, width and caption vary.
  constexpr int kTaskBoxHeight = 30;
  check_box(form, name, x, y, width, kTaskBoxHeight, std::move(caption), kTaskBack, kPlum);
}

}  // namespace

// The close action goes to register_window, which the header says also serves a close through the
// window system. on_init is set on the returned definition before define_window, so the window is
// defined with it.
void define_worker_form(const WorkerFormVariant& v) {
  gui::WindowDef window = register_window(v.name, v.title, v.close);
  window.on_init = v.on_init;
  gui::define_window(window);

  gui::define_main_menu(v.name);
  gui::define_menu_popup(rt::ar(u8"ملف"));
  gui::define_menu_item(rt::ar(u8"حفظ"), v.save);
  gui::define_menu_item(rt::ar(u8"إغلاق"), v.close);
  gui::end_menu_popup();
  gui::end_menu();
  gui::do_method(v.name, "Center");

  // f refers into the variant, so the variant must outlive this call. Both variants here are
  // statics.
  const std::string& f = v.name;
  // The background picture comes first and spans the whole 800 by 600 area the controls sit on.
  gui::define_picture(
      f, {.name = "image1", .x = 0, .y = 0, .width = 800, .height = 600, .file = kBackPicture});
  label(f, "lblname", 645, 220, 40, 30, rt::ar(u8"الفرع"));
  text_box(f, "textname", 300, 8, 340, 30, kWhite, kBlack);
  label(f, "lbldaraga", 645, 59, 50, 30, rt::ar(u8"الدرجة"));
  // list1 and list3 use kFontLower. list2 keeps the default font.
  list_box(f, "list1", 460, 50, 180, 50, "DARAGAARR", kFontLower);
  label(f, "lblbranch", 645, 159, 80, 30, rt::ar(u8"نظام الاجازة"));
  list_box(f, "list2", 460, 220, 180, 90, "BRANCHARR");
  label(f, "lblvacation", 645, 12, 40, 30, rt::ar(u8"الاسم"));
  list_box(f, "list3", 460, 156, 180, 50, "VACATIONARR", kFontLower);
  text_box(f, "texttamam", 300, 320, 130, 30, kNoteBack, kBlack);
  label(f, "lbltamam2", 645, 358, 60, 30, rt::ar(u8"ملاحظات"));
  text_box(f, "texttamam2", 300, 360, 330, 30, kWhite, kBlack);
  // check14 is the reminder beside texttamam, with its own colours.
  check_box(f, "check14", 448, 321, 240, 30, rt::ar(u8"تذكرة بتمام حضور هذا الفرد وهو"),
            kReminderBack, kBlack);
  label(f, "lblgroup", 645, 111, 60, 30, rt::ar(u8"المجموعة"));
  // textgroup is the only numeric box.
  text_box(f, "textgroup", 460, 111, 180, 30, kWhite, kBlack, true);
  // Each box binds to F_CHECKn by the number in its name, not by its place. The floor column is at
  // x 300 and 130 wide, and the management column at x 112 and 170 wide. Only check1, 4, 6 and 13
  // take their captions from the variant.
  task_box(f, "check1", 300, 53, 130, v.check1);
  task_box(f, "check2", 300, 138, 130, rt::ar(u8"مراقبة طابق 4"));
  task_box(f, "check3", 300, 166, 130, rt::ar(u8"مراقبة طابق 5"));
  task_box(f, "check4", 112, 175, 170, v.check4);
  task_box(f, "check5", 300, 110, 130, rt::ar(u8"مراقبة طابق 3"));
  task_box(f, "check6", 112, 147, 170, v.check6);
  task_box(f, "check7", 112, 120, 170, rt::ar(u8"ادارة الحجز فى الفندق"));
  task_box(f, "check8", 300, 81, 130, rt::ar(u8"مراقبة طابق 2"));
  task_box(f, "check9", 300, 280, 130, rt::ar(u8"مراقبة طابق 9"));
  task_box(f, "check10", 300, 196, 130, rt::ar(u8"مراقبة طابق 6"));
  task_box(f, "check11", 300, 224, 130, rt::ar(u8"مراقبة طابق 7"));
  task_box(f, "check12", 300, 252, 130, rt::ar(u8"مراقبة طابق 8"));
  task_box(f, "check13", 112, 202, 170, v.check13);
  // textover and textover2 show plum text, unlike the other notes.
  text_box(f, "textover", 300, 398, 130, 30, kNoteBack, kPlum);
  label(f, "lblovernotes", 645, 436, 60, 30, rt::ar(u8"ملاحظات"));
  text_box(f, "textover2", 300, 437, 330, 30, kWhite, kPlum);
  check_box(f, "check15", 446, 399, 270, 30, rt::ar(u8"تذكرة بالمهام الاضافية لهذا الفرد وعددها"),
            kReminderBack, kBlack);
  // lblselah's width comes from the variant: 160 on the new form, 150 on the edit form.
  label(f, "lblselah", 115, 249, v.lblselah_width, 30, rt::ar(u8"اخر مهمة كلف بها الفرد"));
  list_box(f, "list4", 100, 281, 180, 90, "SELAHARR");
  label(f, "lblh", 45, 379, 240, 30, v.lblh);
  list_box(f, "list5", v.list5_x, 410, v.list5_width, 60, "HARARR");
  // Closes the window definition. Every control above names form f.
  gui::end_window();
}

}  // namespace app
