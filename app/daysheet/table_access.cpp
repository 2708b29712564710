/*
 * Reads a field of another work area by switching to it and back.
 */
#include "app/daysheet/table_access.h"

#include "platform/dbf/work_areas.h"

namespace app::daysheet {

rt::Value alias_get(std::string_view alias, std::string_view field) {
  const int saved = dbf::current_area();
  // The destructor restores the area, so it is also restored when select_alias or get raises.
  struct Restore {
    int area;
    ~Restore() { dbf::select_area(area); }
  } restore{saved};
  dbf::select_alias(alias);
  return dbf::get(field);
}

}  // namespace app::daysheet
