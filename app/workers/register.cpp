/*
 * Makes AFRAD callable by name, through the runtime's routine adapter.
 */
#include "app/workers/register.h"

#include "app/workers/afrad_class.h"
#include "platform/runtime/routines.h"

namespace app {

void register_workers_routines() {
  rt::define_routines({{"AFRAD", rt::routine<AFRAD>}});
}

}  // namespace app
