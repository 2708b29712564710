// Run-time settings that change how operations behave, with the run-time's defaults.
#pragma once

namespace rt {

struct Settings {
  bool exact = false;     // exact text comparison for "="; off: "=" is begins-with
  bool exclusive = true;  // tables open exclusive unless shared is asked for
};
Settings& settings();
// Back to the defaults (and the date format "mm/dd/yy", four-digit years off).
void reset_settings();

}  // namespace rt
