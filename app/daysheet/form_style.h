// What the two day sheet forms share: the fixed child-form window (no minimise or maximise box,
// fixed size, no system menu, no icon, white, at 10,10 before centring) and the common colours and
// font. A close through the window system runs the form's own close item, so its open flag follows.
#pragma once

#include <string>

#include "platform/gui/kit_types.h"

namespace app::daysheet {

inline constexpr gui::Colour kWhite = {255, 255, 255};
inline constexpr gui::Colour kBlack = {0, 0, 0};
inline constexpr const char* kFont = "Arial";
inline constexpr int kFontSize = 14;

// Starts the definition of a day sheet form whose close item sends `close_message` to DAYOBJ.
void define_day_form(const char* name, std::string title, int width, int height,
                     const char* close_message);
// The background picture image1 of both forms, "Image\back.jpg" over the whole form.
void define_back_picture(const char* form);

}  // namespace app::daysheet
