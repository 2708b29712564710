/*
 * Builds the register's windows and button actions from the shell's child-form and object-message
 * helpers, adding only the fixed 740 by 530 size.
 */
#include "app/workers/form_style.h"

#include <utility>

#include "app/shell/child_form.h"

namespace app::workers_style {

namespace {
constexpr int kFormWidth = 740;
constexpr int kFormHeight = 530;
}  // namespace

gui::WindowDef register_window(std::string name, std::string title, gui::Action on_close) {
  return child_form_window(std::move(name), std::move(title), kFormWidth, kFormHeight,
                           std::move(on_close));
}

gui::Action send_to_afradobj(std::string message) {
  return send_to_object("AFRADOBJ", std::move(message));
}

}  // namespace app::workers_style
