// Reads a field of another work area's current record without changing the current work area,
// the way an alias->field expression does.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace app::daysheet {

// Raises the engine's alias or field error when either is unknown; the current area is unchanged.
rt::Value alias_get(std::string_view alias, std::string_view field);

}  // namespace app::daysheet
