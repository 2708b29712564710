/*
 * Calls each module's registration routine once, in a fixed sequence, so that every routine the
 * program calls by name is defined before the start-up sequence runs anything.
 */
#include "app/program_modules.h"

#include "app/daysheet/register.h"
#include "app/shell/calldll32.h"
#include "app/shell/register.h"
#include "app/workers/register.h"
#include "errors/register.h"
#include "framework/comm/register.h"
#include "framework/core/register.h"
#include "framework/elements/register_elements.h"
#include "framework/objects/register.h"
#include "framework/run/register.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/register.h"
#include "platform/runtime/builtins.h"

namespace app {

void register_program_modules() {
  register_shell_routines();
  register_workers_routines();
  register_daysheet_routines();
  qz::register_routines();
  qz::register_element_routines();
  qz::register_object_routines();
  qz::register_comm_routines();
  qz::register_run_routines();
  hdll::register_routines();
  errsys::register_routines();
  gui::register_routines();
  rt::register_builtins();
  // The table engine is installed last, after the run-time's builtins and every module's routines
  // are already registered.
  dbf::install();
}

}  // namespace app
