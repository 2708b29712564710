#include "app/daysheet/dayobj_action.h"

#include "platform/runtime/object.h"
#include "platform/runtime/variables.h"

namespace app::daysheet {

gui::Action send_to_dayobj(const char* message) {
  return [message] { rt::send(rt::read_name("DAYOBJ"), message); };
}

}  // namespace app::daysheet
