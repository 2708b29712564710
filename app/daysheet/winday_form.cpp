/*
 * Defines the day list form in one pass. It takes the shared window from define_day_form, adds its
 * menu, centres it, then adds the background, a caption label, the date picker and the day grid,
 * and ends with end_window. The menu and every control name kForm, so they belong to the form
 * started here.
 */
#include "app/daysheet/winday_form.h"

#include "app/daysheet/dayobj_action.h"
#include "app/daysheet/form_style.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/menus.h"
#include "platform/gui/properties.h"
#include "platform/runtime/text.h"

namespace app::daysheet {

namespace {
constexpr const char* kForm = "winday";
constexpr int kTitleFontSize = 18;
}  // namespace

void define_winday() {
  // Closing the window sends closewindow, the same message as the menu's close item, so the
  // instance's open flag is cleared either way.
  define_day_form(kForm, rt::ar(u8"اليومية"), 685, 384, "closewindow");

  gui::define_main_menu(kForm);
  gui::define_menu_popup(rt::ar(u8"ملف"));
  gui::define_menu_item(rt::ar(u8"فتح اليومية"), send_to_dayobj("openday"));
  gui::define_menu_item(rt::ar(u8"إغلاق"), send_to_dayobj("closewindow"));
  gui::end_menu_popup();
  gui::end_menu();

  // Centred once the size is fixed by define_day_form and before the controls are added.
  gui::do_method(kForm, "Center");

  define_back_picture(kForm);
  gui::define_label(kForm, {.name = "lbl1",
                            .x = 429,
                            .y = 54,
                            .width = 130,
                            .height = 30,
                            .caption = rt::ar(u8"تاريخ اليومية"),
                            .font_name = kFont,
                            .font_size = kTitleFontSize,
                            .back = {253, 153, 142},
                            .fore = kWhite});
  // openday reads this picker's value and turns it into the day key with dtoc.
  gui::define_date_picker(kForm, {.name = "datepicker",
                                  .x = 262,
                                  .y = 58,
                                  .width = 160,
                                  .font_name = kFont,
                                  .font_size = kFontSize,
                                  .back = kWhite,
                                  .fore = kBlack});
  // The columns read theday through alias expressions, so editing in place writes straight into
  // theday records. THEDAY_CLOSEWINSET refreshes this grid when the form still exists.
  gui::define_browse(
      kForm,
      {.name = "browse1",
       .x = 2,
       .y = 112,
       .width = 670,
       .height = 200,
       .work_area = "theday",
       .columns = {{rt::ar(u8"مجموعة الادارة"), 200, "theday->f_dayhar", gui::Align::Center},
                   {rt::ar(u8"مجموعة المراقبة"), 150, "theday->f_daysel", gui::Align::Center},
                   {rt::ar(u8"مجموعة الاجازة"), 150, "theday->f_dayvac", gui::Align::Center},
                   {rt::ar(u8"اليوم"), 130, "theday->f_daydate", gui::Align::Center}},
       .edit = true,
       .font_name = kFont,
       .font_size = kFontSize,
       .back = kWhite,
       .fore = kBlack});
  gui::end_window();
}

}  // namespace app::daysheet
