/*
 * Makes one reset call per app-level static: the two class slots first, then the shown day and the
 * edited worker, then the library ring.
 */
#include "app/reset_for_tests.h"

#include "app/daysheet/shown_day.h"
#include "app/daysheet/theday_class.h"
#include "app/shell/calldll32.h"
#include "app/workers/afrad_class.h"
#include "app/workers/edited_worker.h"

namespace app {

void reset_for_tests() {
  reset_afrad_class();
  daysheet::reset_theday_class();
  daysheet::forget_shown_day();
  forget_edited_worker();
  hdll::reset_ring();
}

}  // namespace app
