// The class AFRAD of the workers register. The class function builds the class once (it is kept
// in the module's class slot) and hands out a new instance at every call; an instance holds the
// open flags of the three forms, `visible`, `visible2` and `visible3`, all false at the start.
#pragma once

#include "platform/runtime/value.h"

namespace app {

// A new instance of class "afrad".
rt::Value AFRAD();
// Part of app::reset_for_tests: the class slot empty, so the next AFRAD() builds the class anew
// (taking the members' initial values from FALSE as it is then).
void reset_afrad_class();

}  // namespace app
