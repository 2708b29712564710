// Access to forms and controls by name: the property "value" per control kind, and the methods
// "Center", "Release", "Refresh", "SetFocus" and "Save". Names and property and method names are
// compared without regard to case. An unknown form or control is a fatal kit error.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace gui {

// "value": text box text as typed; numeric text box integer (0 when empty); list box 1-based index
// (0 none); check box logical; date picker date; browse record number (0 none); label and button
// their caption.
rt::Value get_property(std::string_view form, std::string_view control, std::string_view property);
// Writes "value": a text box takes the text without trailing blanks (a number as its digits); a
// list box selects that index (0 clears); a check box ticks for true; a browse shows and selects
// that record (0 or less does nothing). On-change actions run as for a user's change, except
// while the form is being defined.
void set_property(std::string_view form, std::string_view control, std::string_view property,
                  const rt::Value& value);

// Form methods: "Center" (centre on the screen), "Release" (queue the close), "SetFocus".
void do_method(std::string_view form, std::string_view method);
// Control methods: "Refresh" (grid rows re-read; a bound text box re-reads its field), "SetFocus",
// "Save" (a field-bound text box writes its value into its field).
void do_method(std::string_view form, std::string_view control, std::string_view method);

}  // namespace gui
