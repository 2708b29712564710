/*
 * Binds each error module routine to its upper-case name in the run-time's routine table. The
 * run-time, the kit and the start-up sequence find these routines only through these names.
 * ERRORMESSAGE is bound through a small adapter because its own signature takes an rt::Error
 * rather than an error object.
 */
#include "errors/register.h"

#include "errors/error_handler.h"
#include "errors/error_message.h"
#include "errors/error_object.h"
#include "errors/html_log.h"
#include "errors/init_main.h"
#include "errors/step_map.h"
#include "platform/runtime/routines.h"

namespace errsys {

namespace {
// The run-time passes an error object, so its fields are read out first. A value that is not an
// error object reaches ERRORMESSAGE as an empty rt::Error.
std::string error_message_of(const rt::Value& error_object) {
  return ERRORMESSAGE(error_from_object(error_object));
}
}  // namespace

void register_routines() {
  using rt::routine;
  // A routine left out of this list cannot be reached by name, even though its C++ function
  // exists.
  rt::define_routines({
      {"ERRORSYS", routine<ERRORSYS>},
      {"DEFERROR", routine<DEFERROR>},
      {"ERRORMESSAGE", routine<error_message_of>},
      {"SHOWERROR", routine<SHOWERROR>},
      {"_LSHOWDETAILERROR", routine<_LSHOWDETAILERROR>},
      {"HTML_ERRORLOG", routine<HTML_ERRORLOG>},
      {"HTML_INI", routine<HTML_INI>},
      {"HTML_LINETEXT", routine<HTML_LINETEXT>},
      {"HTML_LINE", routine<HTML_LINE>},
      {"HTML_END", routine<HTML_END>},
      {"_SETERRORLOGFILE", routine<_SETERRORLOGFILE>},
      {"MSGKITERROR", routine<MSGKITERROR>},
      {"INIT_MAIN$", routine<INIT_MAIN$>},
      {"QZ_ESARES", routine<QZ_ESARES>},
      {"QZ_ESAGOAL", routine<QZ_ESAGOAL>},
      {"QZ_ESASTEP", routine<QZ_ESASTEP>},
      {"QZ_ESMAP", routine<QZ_ESMAP>},
  });
}

}  // namespace errsys
