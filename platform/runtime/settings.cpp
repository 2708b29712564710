/*
 * Holds the single Settings instance and restores it, along with the date format and century, to
 * the defaults.
 */
#include "platform/runtime/settings.h"

#include "platform/runtime/dates.h"

namespace rt {

Settings& settings() {
  static Settings s;
  return s;
}

void reset_settings() {
  settings() = Settings{};
  set_date_format("mm/dd/yy");
  set_century(false);
}

}  // namespace rt
