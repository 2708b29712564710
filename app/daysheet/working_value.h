// The working values of a method are privates of its routine (visible to whatever it calls);
// working_value declares one in the innermost routine and gives a reference that stays valid
// until that routine returns, so loops update it in place without a lookup per step.
#pragma once

#include "platform/runtime/value.h"
#include "platform/runtime/variables.h"

namespace app::daysheet {

inline rt::Value& working_value(const char* name, rt::Value initial = 0) {
  rt::declare_private(name, std::move(initial));
  return *rt::find_var(name);
}

}  // namespace app::daysheet
