#include "platform/gui/menus.h"

#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "platform/gui/kit_registry.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/reset_for_tests.h"
#include "platform/gui/text_edge.h"

namespace gui {
namespace {

// The menu being defined: its form and the open popups, innermost last.
struct MenuDefinition {
  Handle form = 0;
  std::vector<QMenu*> popups;
};

MenuDefinition& definition() {
  static MenuDefinition d;
  return d;
}

bool& owner_drawn() {
  static bool on = false;
  return on;
}

// The look of menus the kit draws itself: flat, with a soft highlight.
constexpr const char* kOwnerDrawnStyle =
    "QMenu { background: #f7f7f2; border: 1px solid #a0a0a0; }"
    "QMenu::item { padding: 4px 24px 4px 24px; }"
    "QMenu::item:selected { background: #c8dcf0; color: black; }"
    "QMenu::separator { height: 1px; background: #c0c0c0; margin: 3px 6px; }";

detail::Form& menu_form() {
  detail::Form* form = detail::form_by_handle(definition().form);
  if (form == nullptr) kit_error("Menu: no main menu is being defined.");
  return *form;
}

}  // namespace

void define_main_menu(std::string_view form_name) {
  detail::Form& form = detail::defining_form(form_name);
  definition() = {form.handle, {}};
  form.window->menuBar()->setNativeMenuBar(false);
}

void define_menu_popup(std::string_view caption) {
  detail::Form& form = menu_form();
  QMenu* menu = definition().popups.empty()
                    ? form.window->menuBar()->addMenu(detail::to_q(caption))
                    : definition().popups.back()->addMenu(detail::to_q(caption));
  if (owner_drawn()) menu->setStyleSheet(kOwnerDrawnStyle);
  // Every separator the definition has is shown, a trailing one too (Qt hides those by default).
  menu->setSeparatorsCollapsible(false);
  detail::apply_menu_layout(form, menu);
  definition().popups.push_back(menu);
}

void define_menu_item(std::string_view caption, Action action) {
  detail::Form& form = menu_form();
  QAction* item = definition().popups.empty()
                      ? form.window->menuBar()->addAction(detail::to_q(caption))
                      : definition().popups.back()->addAction(detail::to_q(caption));
  // The form is held while the item's action runs: its menus must outlive their own click.
  QObject::connect(
      item, &QAction::triggered, item,
      [owner = form.handle, action = std::move(action)] { detail::run_handler(owner, action); });
}

void define_separator() {
  detail::Form& form = menu_form();
  if (definition().popups.empty()) {
    form.window->menuBar()->addSeparator();
  } else {
    definition().popups.back()->addSeparator();
  }
}

void end_menu_popup() {
  menu_form();
  if (!definition().popups.empty()) definition().popups.pop_back();
}

void end_menu() {
  menu_form();
  definition() = {};
}

void new_menu_style(bool on) {
  owner_drawn() = on;
}
bool menu_style_owner_drawn() {
  return owner_drawn();
}

void detail::reset_menu_definition() {
  definition() = {};
  owner_drawn() = false;
}

}  // namespace gui
