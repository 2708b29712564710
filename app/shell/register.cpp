#include "app/shell/register.h"

#include "app/shell/main_procedure.h"
#include "app/shell/main_window.h"
#include "app/shell/name_match.h"
#include "app/shell/open_db.h"
#include "app/shell/start_routine.h"
#include "app/shell/worker_code.h"
#include "platform/gui/forms.h"
#include "platform/runtime/routines.h"

namespace app {

namespace {
// A routine without arguments or result.
rt::Routine plain(void (*fn)()) {
  return [fn](std::span<const rt::Value>) -> rt::Value {
    fn();
    return {};
  };
}
}  // namespace

void register_shell_routines() {
  rt::define_routine("MAIN", [](std::span<const rt::Value> args) -> rt::Value {
    MAIN(args);
    return {};
  });
  rt::mark_start_routine("MAIN");
  rt::define_routine(kMainProcedure, plain(R8555908324_1));
  rt::define_routine("OPENDB", plain(OPENDB));
  rt::define_routine("SYS_EXIT", plain(SYS_EXIT));
  rt::define_routine("WIN32EVENTS", plain(gui::process_messages));
  // The framework's firing loop for the active server; the application itself never enters it.
  rt::define_routine("STARTSERVER", plain([] { rt::call("QZ_FIREON"); }));
  rt::define_routine("GETNEWCODE", [](std::span<const rt::Value>) { return GETNEWCODE(); });
  rt::define_routine("STARFIND", [](std::span<const rt::Value> args) {
    return STARFIND(rt::arg(args, 0), rt::arg(args, 1));
  });
}

}  // namespace app
