/*
 * Returns the run-time's statics to their start-up state by calling each module's own reset and
 * clearing the installed field resolver and file fault.
 */
#include "platform/runtime/reset_for_tests.h"

#include "platform/runtime/call_stack.h"
#include "platform/runtime/console.h"
#include "platform/runtime/error.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/variables.h"

namespace rt {

void reset_for_tests() {
  reset_publics();
  // One default frame stays, as the root frame.
  frames().assign(1, FrameData{});
  reset_call_depth();
  reset_settings();
  console_reset();
  reset_error_handling();
  set_field_resolver(nullptr);
  set_file_fault(nullptr);
  clear_parse_cache();
}

}  // namespace rt
