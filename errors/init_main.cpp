#include "errors/init_main.h"

#include "errors/step_map.h"
#include "platform/runtime/routines.h"

namespace errsys {

void INIT_MAIN$() {
  rt::call("QZ_ON");
  register_step_map();
}

}  // namespace errsys
