#include "app/program_modules.h"

#include "app/shell/calldll32.h"
#include "app/shell/register.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/register.h"
#include "platform/runtime/builtins.h"
#if HOTEL_HAS_WORKERS
#include "app/workers/register.h"
#endif
#if HOTEL_HAS_DAYSHEET
#include "app/daysheet/register.h"
#endif
#if HOTEL_HAS_QZ_CORE
#include "framework/core/register.h"
#endif
#if HOTEL_HAS_QZ_ELEMENTS
#include "framework/elements/register_elements.h"
#endif
#if HOTEL_HAS_QZ_COMM
#include "framework/comm/register.h"
#endif
#if HOTEL_HAS_ERRORS
#include "errors/register.h"
#endif

namespace app {

void register_program_modules() {
  register_shell_routines();
#if HOTEL_HAS_WORKERS
  register_workers_routines();
#endif
#if HOTEL_HAS_DAYSHEET
  register_daysheet_routines();
#endif
#if HOTEL_HAS_QZ_CORE
  qz::register_routines();
#endif
#if HOTEL_HAS_QZ_ELEMENTS
  qz::register_element_routines();
#endif
#if HOTEL_HAS_QZ_COMM
  qz::register_comm_routines();
#endif
  hdll::register_routines();
#if HOTEL_HAS_ERRORS
  errsys::register_routines();
#endif
  gui::register_routines();
  rt::register_builtins();
  dbf::install();
}

}  // namespace app
