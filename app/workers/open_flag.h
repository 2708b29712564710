// The open flags of an AFRAD instance (`visible`, `visible2`, `visible3`): set to the public TRUE
// when a form is defined and back to the public FALSE when it is released, and compared against
// FALSE by the guards, so that the kit is never asked for a second form of the same name.
#pragma once

#include <string_view>

#include "platform/runtime/eval.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variables.h"

namespace app {

inline bool flag_is_false(const rt::Value& self, std::string_view flag) {
  return rt::begins_with_equal(rt::get_member(self, flag), rt::public_var("FALSE"));
}
inline void set_flag_true(const rt::Value& self, std::string_view flag) {
  rt::set_member(self, flag, rt::public_var("TRUE"));
}
inline void set_flag_false(const rt::Value& self, std::string_view flag) {
  rt::set_member(self, flag, rt::public_var("FALSE"));
}

}  // namespace app
