// INIT_MAIN$: the application module's start-up procedure. It runs after ERRORSYS and before
// MAIN, creates the framework tables (QZ_ON) and registers the step map once.
#pragma once

namespace errsys {

void INIT_MAIN$();

}  // namespace errsys
