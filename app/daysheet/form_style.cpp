/*
 * Builds what both day sheet forms share: the window definition, with its icon dropped before it
 * is defined, and the background picture sized to the whole form.
 */
#include "app/daysheet/form_style.h"

#include "app/daysheet/dayobj_action.h"
#include "app/shell/child_form.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"

namespace app::daysheet {

namespace {
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;
}  // namespace

void define_day_form(const char* name, std::string title, int width, int height,
                     const char* close_message) {
  gui::WindowDef def =
      child_form_window(name, std::move(title), width, height, send_to_dayobj(close_message));
  // Set after child_form_window has filled in the shared settings and before define_window, which
  // takes the definition as it stands.
  def.no_icon = true;
  gui::define_window(def);
}

void define_back_picture(const char* form) {
  gui::define_picture(form, {.name = "image1",
                             .x = 0,
                             .y = 0,
                             .width = kPictureWidth,
                             .height = kPictureHeight,
                             .file = "Image\\back.jpg"});
}

}  // namespace app::daysheet
