// A number as the error texts show it: the run-time's number text without its blanks ("54",
// "1001"), as every code and line number in the log and the stop box is written.
#pragma once

#include <string>

#include "platform/runtime/text.h"

namespace errsys {

inline std::string number_text(double n) {
  return rt::trim(rt::str(n));
}

}  // namespace errsys
