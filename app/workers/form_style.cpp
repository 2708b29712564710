#include "app/workers/form_style.h"

#include <utility>

#include "platform/runtime/object.h"
#include "platform/runtime/variables.h"

namespace app::workers_style {

namespace {
constexpr int kFormX = 10;
constexpr int kFormY = 10;
constexpr int kFormWidth = 740;
constexpr int kFormHeight = 530;
}  // namespace

gui::WindowDef register_window(std::string name, std::string title, gui::Action on_close) {
  return {.name = std::move(name),
          .title = std::move(title),
          .x = kFormX,
          .y = kFormY,
          .width = kFormWidth,
          .height = kFormHeight,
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

gui::Action send_to_afradobj(std::string message) {
  return [message = std::move(message)] { rt::send(rt::read_name("AFRADOBJ"), message); };
}

}  // namespace app::workers_style
