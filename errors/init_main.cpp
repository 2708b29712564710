/*
 * Start-up work: creates the framework tables, then registers the step map.
 */
#include "errors/init_main.h"

#include "errors/step_map.h"
#include "framework/core/servers.h"

namespace errsys {

void INIT_MAIN$() {
  qz::QZ_ON();
  register_step_map();
}

}  // namespace errsys
