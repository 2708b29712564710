// The actions of the day sheet forms send their message to whatever the named variable DAYOBJ
// holds when the action runs, not to the instance whose method defined the form.
#pragma once

#include "platform/gui/kit_types.h"

namespace app::daysheet {

gui::Action send_to_dayobj(const char* message);

}  // namespace app::daysheet
