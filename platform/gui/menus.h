// The main menu of a form, defined in order between define_main_menu() and end_menu(): popups
// nest, items carry actions, separators divide a level. Captions are Windows-1256. The menu
// belongs to the form being defined.
#pragma once

#include <string_view>

#include "platform/gui/kit_types.h"

namespace gui {

void define_main_menu(std::string_view form);
void define_menu_popup(std::string_view caption);
void define_menu_item(std::string_view caption, Action action);
void define_separator();
void end_menu_popup();
void end_menu();

// The owner-drawn menu style: menus defined while it is on are drawn by the kit itself.
void new_menu_style(bool on);
bool menu_style_owner_drawn();

}  // namespace gui
