/*
 * Binds each routine name to its function through rt::routine, so the runtime can call THEDAY and
 * the THEDAY_ method routines by name.
 */
#include "app/daysheet/register.h"

#include "app/daysheet/theday_class.h"
#include "app/daysheet/theday_methods.h"
#include "platform/runtime/routines.h"

namespace app {

void register_daysheet_routines() {
  using rt::routine;
  using namespace daysheet;
  // These names must match the bindings built in theday_class, which are THEDAY_ plus the method
  // name in upper case.
  rt::define_routines({
      {"THEDAY", routine<THEDAY>},
      {"THEDAY_WINDOW", routine<THEDAY_WINDOW>},
      {"THEDAY_CLOSEWINDOW", routine<THEDAY_CLOSEWINDOW>},
      {"THEDAY_OPENDAY", routine<THEDAY_OPENDAY>},
      {"THEDAY_SETDAYDATA", routine<THEDAY_SETDAYDATA>},
      {"THEDAY_CLOSEWINSET", routine<THEDAY_CLOSEWINSET>},
      {"THEDAY_SAVEGROUPS", routine<THEDAY_SAVEGROUPS>},
      {"THEDAY_UPDATE", routine<THEDAY_UPDATE>},
      {"THEDAY_SETSELAH", routine<THEDAY_SETSELAH>},
  });
}

}  // namespace app
