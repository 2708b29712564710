// Registers the error module's routines by name: the handler, the HTML log routines, the path
// setter, the kit's fatal error entry, the step map routines and INIT_MAIN$. The run-time, the kit
// and the start-up sequence reach them only by these names.
#pragma once

namespace errsys {

void register_routines();

}  // namespace errsys
