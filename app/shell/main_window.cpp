/*
 * Defines the main window statement by statement, moving the procedure's line marker before each
 * call so the call-stack level shows the statement being defined, and builds the menu whose items
 * reach the business objects only through variable names.
 */
#include "app/shell/main_window.h"

#include <string>

#include "app/shell/right_to_left.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/menus.h"
#include "platform/gui/properties.h"
#include "platform/gui/status_bar.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace app {

namespace {

// The background picture is given the same 300 by 500 size as the window.
constexpr int kMainWidth = 300;
constexpr int kMainHeight = 500;
constexpr int kClockWidth = 70;

// Relative lines of the definition's statements in the main circuit procedure.
enum Line {
  // The separators have no entries of their own; each reports its item's line plus one, so 77, 79
  // and 82.
  kDefineWindow = 52,
  kCenter = 54,
  kRightToLeft = 57,
  kMenuStyle = 58,
  kPicture = 61,
  kStatusBar = 62,
  kStatusItem = 64,
  kStatusClock = 66,
  kEndStatusBar = 68,
  kMainMenu = 70,
  kFilePopup = 71,
  kExitItem = 72,
  kEndFilePopup = 73,
  kDataPopup = 74,
  kWorkersPopup = 75,
  kNewWorkerItem = 76,
  kSearchItem = 78,
  kEndWorkersPopup = 80,
  kDaySheetItem = 81,
  kEndDataPopup = 83,
  kEndMenu = 84,
  kEndWindow = 85,
};

// A menu action that sends `message` to the business object held by `variable` when it runs;
// nothing happens while no object is there.
gui::Action send_to(std::string variable, std::string message) {
  // The variable is looked up each time the item is chosen; when it is missing or holds no object,
  // the choice does nothing, where the forms' send_to_object would send regardless.
  return [variable = std::move(variable), message = std::move(message)] {
    const rt::Value* target = rt::find_var(variable);
    if (target && target->is_object()) rt::send(*target, message);
  };
}

}  // namespace

// Releasing the window is its only step; everything the release ends happens inside the kit.
void SYS_EXIT() {
  gui::do_method(kMainWindow, "Release");
}

void define_main_window(ProcedureLines& lines) {
  // One action serves both the window's close and the file menu's exit item, and calls the routine
  // named SYS_EXIT at run time rather than this function directly.
  const gui::Action exit_action = [] { rt::call("SYS_EXIT"); };
  lines.at(kDefineWindow);
  gui::define_window({.name = kMainWindow,
                      .title = rt::ar(u8"برنامج مهام عمال الفندق"),
                      .x = 10,
                      .y = 10,
                      .width = kMainWidth,
                      .height = kMainHeight,
                      .no_minimize = true,
                      .no_maximize = true,
                      .no_size = true,
                      .back = {64, 128, 128},
                      .kind = gui::WindowKind::Main,
                      .parent = "",
                      .icon = "ZELDICON",
                      .on_close = exit_action});
  lines.at(kCenter);
  gui::do_method(kMainWindow, "Center");
  lines.at(kRightToLeft);
  switch_right_to_left("Win1");
  lines.at(kMenuStyle);
  gui::new_menu_style(true);

  lines.at(kPicture);
  gui::define_picture(kMainWindow, {.name = "image1",
                                    .width = kMainWidth,
                                    .height = kMainHeight,
                                    .file = "Image\\mainback.jpg"});
  lines.at(kStatusBar);
  // The item and the clock defined between begin_message_bar and end_message_bar go on this
  // window's bar, with the clock given 70 units of width.
  gui::begin_message_bar(kMainWindow, {.keyboard = false});
  lines.at(kStatusItem);
  gui::define_item_message({.name = "STATUSITEM", .caption = rt::ar(u8"جاهز")});
  lines.at(kStatusClock);
  gui::set_status_clock(kClockWidth);
  lines.at(kEndStatusBar);
  gui::end_message_bar();

  lines.at(kMainMenu);
  // Popups nest by order: each define_menu_popup opens a level that the next end_menu_popup
  // closes, so the workers popup sits inside the data popup and the day-sheet item follows it at
  // the data level.
  gui::define_main_menu(kMainWindow);
  lines.at(kFilePopup);
  gui::define_menu_popup(rt::ar(u8"ملف"));
  lines.at(kExitItem);
  gui::define_menu_item(rt::ar(u8"خروج"), exit_action);
  lines.at(kEndFilePopup);
  gui::end_menu_popup();
  lines.at(kDataPopup);
  gui::define_menu_popup(rt::ar(u8"تسجيل البيانات"));
  lines.at(kWorkersPopup);
  gui::define_menu_popup(rt::ar(u8"الافراد العاملين فى الفندق"));
  lines.at(kNewWorkerItem);
  gui::define_menu_item(rt::ar(u8"تسجيل بيانات فرد جديد"), send_to("AFRADOBJ", "window"));
  lines.at(kNewWorkerItem + 1);
  gui::define_separator();
  lines.at(kSearchItem);
  gui::define_menu_item(rt::ar(u8"البحث عن فرد"), send_to("AFRADOBJ", "browse"));
  lines.at(kSearchItem + 1);
  gui::define_separator();
  lines.at(kEndWorkersPopup);
  gui::end_menu_popup();
  lines.at(kDaySheetItem);
  gui::define_menu_item(rt::ar(u8"يومية مهام عمال الفندق"), send_to("DAYOBJ", "window"));
  lines.at(kDaySheetItem + 1);
  gui::define_separator();
  lines.at(kEndDataPopup);
  gui::end_menu_popup();
  lines.at(kEndMenu);
  gui::end_menu();
  lines.at(kEndWindow);
  // This closes the definition opened by define_window; the window is shown only later, by the
  // activate call in the main procedure.
  gui::end_window();
}

}  // namespace app
