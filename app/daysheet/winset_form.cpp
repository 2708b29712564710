/*
 * Defines the sheet form in the same order as the day list: the shared window, two menu popups,
 * centring, the background, then the thedetails grid. After the grid come three group labels with
 * their boxes, the read-only day key box, and the four row labels and boxes with the update
 * button. The helpers fix the height, font and colours, so each call gives only the name, position
 * and width or caption.
 */
#include "app/daysheet/winset_form.h"

#include <string>
#include <string_view>

#include "app/daysheet/dayobj_action.h"
#include "app/daysheet/form_style.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/menus.h"
#include "platform/gui/properties.h"
#include "platform/runtime/text.h"

namespace app::daysheet {

namespace {

constexpr const char* kForm = "winset";
constexpr gui::Colour kGroupLabel = {244, 208, 241};
constexpr gui::Colour kGroupBox = {0, 255, 128};
constexpr gui::Colour kKeyBox = {0, 255, 64};
constexpr gui::Colour kKeyText = {64, 0, 64};
constexpr gui::Colour kRowLabel = {232, 244, 253};
constexpr int kBoxHeight = 30;

// Every label has black text, the form font and the fixed box height; only the background tells
// group labels from row labels.
void label(const char* name, int x, int y, int width, std::string caption, gui::Colour back) {
  gui::define_label(kForm, {.name = name,
                            .x = x,
                            .y = y,
                            .width = width,
                            .height = kBoxHeight,
                            .caption = std::move(caption),
                            .font_name = kFont,
                            .font_size = kFontSize,
                            .back = back,
                            .fore = kBlack});
}

// A group box bound to its theday field; every change saves the three group boxes.
void group_box(const char* name, int x, const char* field) {
  // Numeric, because the bound theday fields F_DAYSEL, F_DAYHAR and F_DAYVAC are numbers that
  // find_or_create_day starts at 0.
  gui::define_text_box(kForm, {.name = name,
                               .x = x,
                               .y = 47,
                               .width = 60,
                               .height = kBoxHeight,
                               .field = field,
                               .numeric = true,
                               .font_name = kFont,
                               .font_size = kFontSize,
                               .back = kGroupBox,
                               .fore = kBlack,
                               .on_change = send_to_dayobj("savegroups")});
}

// An empty box of the update button, which takes no more than its field of thedetails holds.
void row_box(const char* name, int x, int y) {
  std::string field;
  // Looks the box name up in kRowBoxes, so text6, for example, gets thedetails->F_MAN1B; a name
  // that is not listed leaves field empty.
  for (const auto& [box, into] : kRowBoxes) {
    if (std::string_view(box) == name) field = std::string("thedetails->") + into;
  }
  // Unlike the group boxes, no .field is given, so the box starts empty; THEDAY_UPDATE copies its
  // value into the chosen item.
  gui::define_text_box(kForm, {.name = name,
                               .x = x,
                               .y = y,
                               .width = 200,
                               .height = kBoxHeight,
                               .saved_field = field,
                               .font_name = kFont,
                               .font_size = kFontSize,
                               .back = kWhite,
                               .fore = kBlack,
                               .align = gui::Align::Right});
}

}  // namespace

void define_winset() {
  // The close item and a window close both send closewinset, which releases the form, forgets the
  // shown day and refreshes the day list grid.
  define_day_form(kForm, rt::ar(u8" محتويات اليومية"), 770, 532, "closewinset");

  gui::define_main_menu(kForm);
  gui::define_menu_popup(rt::ar(u8"ملف"));
  gui::define_menu_item(rt::ar(u8"إغلاق"), send_to_dayobj("closewinset"));
  gui::end_menu_popup();
  gui::define_menu_popup(rt::ar(u8"عمليات على اليومية"));
  gui::define_menu_item(rt::ar(u8"َضبط المهام من خلال مجموعة المراقبة"), send_to_dayobj("setselah"));
  gui::define_separator();
  gui::end_menu_popup();
  gui::end_menu();

  gui::do_method(kForm, "Center");

  define_back_picture(kForm);
  // The columns name fields of thedetails without an alias. THEDAY_UPDATE reads the grid's value
  // as the chosen record number, where 0 means no row is chosen.
  gui::define_browse(kForm,
                     {.name = "browse1",
                      .x = 0,
                      .y = 83,
                      .width = 760,
                      .height = 300,
                      .work_area = "thedetails",
                      .columns = {{rt::ar(u8"فرع البديل"), 100, "f_man2b", gui::Align::Center},
                                  {rt::ar(u8"اسم البديل"), 150, "f_man2t", gui::Align::Center},
                                  {rt::ar(u8"الفرع"), 100, "f_man1b", gui::Align::Center},
                                  {rt::ar(u8"الفرد"), 150, "f_man1t", gui::Align::Center},
                                  {rt::ar(u8"البيان"), 230, "f_bantext", gui::Align::Center}},
                      .edit = true,
                      .font_name = kFont,
                      .font_size = kFontSize,
                      .back = kWhite,
                      .fore = kBlack});

  // The group labels and boxes come in pairs. text1 to text3 are the boxes that savegroups saves
  // and that show_day_in_open_form refreshes.
  label("lbl1", 517, 13, 110, rt::ar(u8" مجموعة المراقبة"), kGroupLabel);
  group_box("text1", 542, "theday->f_daysel");
  label("lbl2", 410, 13, 100, rt::ar(u8"مجموعة الادارة"), kGroupLabel);
  group_box("text2", 430, "theday->f_dayhar");
  label("lbl3", 304, 13, 100, rt::ar(u8"مجموعة الاجازة"), kGroupLabel);
  group_box("text3", 326, "theday->f_dayvac");
  label("lbl4", 644, 12, 100, rt::ar(u8"تاريخ اليومية"), kGroupLabel);
  // Read-only, because the key is not changed from this form; show_day_in_open_form refreshes it
  // together with the group boxes.
  gui::define_text_box(kForm, {.name = "text4",
                               .x = 635,
                               .y = 44,
                               .width = 120,
                               .height = kBoxHeight,
                               .field = "theday->f_daydate",
                               .read_only = true,
                               .font_name = kFont,
                               .font_size = kFontSize,
                               .back = kKeyBox,
                               .fore = kKeyText});
  label("lbl5", 689, 396, 50, rt::ar(u8"الفرد"), kRowLabel);
  label("lbl6", 687, 430, 50, rt::ar(u8"الفرع"), kRowLabel);
  // text5 and text6 fill F_MAN1T and F_MAN1B, the fields that the rotation writes; text7 and text8
  // fill F_MAN2T and F_MAN2B.
  row_box("text5", 471, 396);
  row_box("text6", 470, 430);
  label("lbl7", 403, 394, 50, rt::ar(u8"البديل"), kRowLabel);
  label("lbl8", 402, 435, 50, rt::ar(u8"الفرع"), kRowLabel);
  row_box("text7", 188, 393);
  row_box("text8", 189, 431);
  // Sends update, which writes the four boxes into the chosen item and refreshes the grid; when no
  // row is chosen it writes nothing.
  gui::define_button(kForm, {.name = "btnupdate",
                             .x = 16,
                             .y = 391,
                             .width = 100,
                             .height = 70,
                             .caption = rt::ar(u8"تحديث البيانات"),
                             .action = send_to_dayobj("update")});
  // Ends the definition; THEDAY_SETDAYDATA activates the form only after it has set the sheet
  // filter.
  gui::end_window();
}

}  // namespace app::daysheet
