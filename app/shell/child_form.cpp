/*
 * Builds the window definition shared by the menu's forms and the message-sending actions their
 * controls use; the definition is returned as a value for the caller to pass to the kit.
 */
#include "app/shell/child_form.h"

#include <utility>

#include "platform/runtime/object.h"
#include "platform/runtime/variables.h"

namespace app {

namespace {
// Both x and y start at this value; the form only reaches its final place once the caller centres
// it.
constexpr int kDefinedAt = 10;  // column and row before the form is centred
constexpr gui::Colour kWhite{255, 255, 255};
}  // namespace

gui::WindowDef child_form_window(std::string name, std::string title, int width, int height,
                                 gui::Action on_close) {
  return {.name = std::move(name),
          .title = std::move(title),
          .x = kDefinedAt,
          .y = kDefinedAt,
          .width = width,
          .height = height,
          .no_minimize = true,
          .no_maximize = true,
          .no_size = true,
          .no_sysmenu = true,
          .topmost = false,
          .back = kWhite,
          .kind = gui::WindowKind::Child,
          .parent = "win1",
          .on_close = std::move(on_close)};
}

gui::Action send_to_object(std::string object, std::string message) {
  // The action captures the variable's name, not its value, and read_name resolves it on every
  // run, so assigning a new object to the variable later redirects the message.
  return [object = std::move(object), message = std::move(message)] {
    rt::send(rt::read_name(object), message);
  };
}

}  // namespace app
