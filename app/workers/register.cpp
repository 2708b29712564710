#include "app/workers/register.h"

#include "app/workers/afrad_class.h"
#include "platform/runtime/routines.h"

namespace app {

void register_workers_routines() {
  rt::define_routine("AFRAD", [](std::span<const rt::Value>) { return AFRAD(); });
}

}  // namespace app
