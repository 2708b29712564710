// The class THEDAY (class name "theday"), the business object of the day task sheet. The class is
// built once, on the first call of its class function, and kept in the module's class slot; every
// call returns a new instance with both open flags set from the public FALSE of build time.
#pragma once

#include <span>

#include "platform/runtime/object.h"
#include "platform/runtime/value.h"

namespace app::daysheet {

// The class function THEDAY: a new instance (arguments would go to a constructor; it has none).
rt::Value THEDAY(std::span<const rt::Value> args = {});

// The built class, building it on first use.
const rt::ClassRef& theday_class();

// Part of app::reset_for_tests: the class slot empty, as at process start.
void reset_theday_class();

}  // namespace app::daysheet
