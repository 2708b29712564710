// The look shared by the forms of the workers register: the window they open as (a child of the
// main window, fixed size, no system menu), their font and their colours.
#pragma once

#include <string>
#include <string_view>

#include "platform/gui/forms.h"
#include "platform/gui/kit_types.h"
#include "platform/runtime/value.h"

namespace app::workers_style {

inline constexpr const char* kFont = "Arial";
inline constexpr const char* kFontLower = "arial";  // how a few controls name the same font
inline constexpr int kFontSize = 14;
inline constexpr int kTextMaxLength = 255;

inline constexpr gui::Colour kWhite{255, 255, 255};
inline constexpr gui::Colour kBlack{0, 0, 0};
inline constexpr gui::Colour kLabelBack{232, 244, 253};
inline constexpr gui::Colour kNoteBack{0, 255, 128};
inline constexpr gui::Colour kPlum{64, 0, 64};
inline constexpr gui::Colour kTaskBack{252, 190, 242};
inline constexpr gui::Colour kReminderBack{236, 233, 216};

inline constexpr const char* kBackPicture = "Image\\back.jpg";

// The window of every register form: x 10, y 10, 740 by 530, white, child of "win1", a title bar
// without minimize, maximize, sizing border or system menu. Closing it through the window system
// runs `on_close`, the form's own close item, so its open flag is cleared as by the menu.
gui::WindowDef register_window(std::string name, std::string title, gui::Action on_close);

// An action that sends `message` to whatever AFRADOBJ holds when the action runs.
gui::Action send_to_afradobj(std::string message);

}  // namespace app::workers_style
