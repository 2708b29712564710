/*
 * Builds a form action that sends a message to DAYOBJ.
 */
#include "app/daysheet/dayobj_action.h"

#include "app/shell/child_form.h"

namespace app::daysheet {

gui::Action send_to_dayobj(const char* message) {
  return send_to_object("DAYOBJ", message);
}

}  // namespace app::daysheet
