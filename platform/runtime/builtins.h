// The run-time's own routines that expressions and call texts use (TRIM, UPPER, STR, SUBSTR, ...),
// registered under their xBase names. They follow the run-time's helpers in text.h and dates.h;
// an argument of the wrong type raises the run-time's argument error (general code 1).
#pragma once

namespace rt {

// Registers the built-in routines in the routine registry. Calling it again re-registers them.
void register_builtins();

}  // namespace rt
