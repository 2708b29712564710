/*
 * Prints each failure line to the console in order, then requests a quit and never returns.
 */
#include "framework/objects/object_failure.h"

#include "platform/runtime/console.h"
#include "platform/runtime/error.h"

namespace qz {

void object_model_failure(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) rt::console_print(line);
  rt::quit();
}

}  // namespace qz
