// The lookup lists of the workers register (BRANCHARR, DARAGAARR, VACATIONARR, HARARR,
// SELAHARR), read by name the way every action of the forms sees them: variables of the running
// main circuit procedure.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace app {

// Item `index` (1-based) of the named list; an index outside the list is a bound error.
rt::Value lookup_item(std::string_view list, const rt::Value& index);

}  // namespace app
