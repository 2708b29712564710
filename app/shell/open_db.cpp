/*
 * Opens each table of kTablePaths in order, each in a newly selected free work area.
 */
#include "app/shell/open_db.h"

#include "platform/dbf/work_areas.h"

namespace app {

void OPENDB() {
  for (std::string_view path : kTablePaths) {
    dbf::select_free();
    dbf::use(path);
  }
}

}  // namespace app
