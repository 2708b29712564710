// What every form opened from the main menu shares: its window (a child of "win1" at 10, 10 before
// it is centred, white, fixed size, a title bar without minimize, maximize or system menu, whose
// close through the window system runs the form's own close item) and actions that send a message
// to the business object a named variable holds when the action runs.
#pragma once

#include <string>

#include "platform/gui/forms.h"
#include "platform/gui/kit_types.h"

namespace app {

gui::WindowDef child_form_window(std::string name, std::string title, int width, int height,
                                 gui::Action on_close);

// An action that sends `message` to whatever the variable `object` holds when the action runs,
// not to the instance whose method defined the form.
gui::Action send_to_object(std::string object, std::string message);

}  // namespace app
