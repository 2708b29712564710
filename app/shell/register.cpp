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
// The framework's firing loop for the active server. The application itself never enters it, so
// QZ_FIREON is not among the routines the start-up checks for.
void STARTSERVER() {
  rt::call("QZ_FIREON");
}
}  // namespace

void register_shell_routines() {
  using rt::routine;
  rt::define_routines({
      {"MAIN", routine<MAIN>},
      {kMainProcedure, routine<R8555908324_1>},
      {"OPENDB", routine<OPENDB>},
      {"SYS_EXIT", routine<SYS_EXIT>},
      {"WIN32EVENTS", routine<gui::process_messages>},
      {"STARTSERVER", routine<STARTSERVER>},
      {"GETNEWCODE", routine<GETNEWCODE>},
      {"STARFIND", routine<STARFIND>},
  });
  rt::mark_start_routine("MAIN");
  rt::declare_called_routines("the start-up sequence", {"ERRORSYS", "INIT_MAIN$"});
  rt::declare_called_routines(
      "MAIN", {"QZ_NEWSERVER", "QZ_NEWCIRCUIT", "QZ_NEWBRANCH", "QZ_NRESIS", "QZ_NEWR", "QZ_ADDRES",
               "QZ_CALLR", "WIN32EVENTS", kMainProcedure});
  rt::declare_called_routines(kMainProcedure, {"OPENDB", "AFRAD", "THEDAY", "SYS_EXIT"});
}

}  // namespace app
