// The application's reset for tests: every mutable static of app/ back to what a fresh process
// holds. The program never calls it; a test fixture calls it after the resets of the layers below
// (the run-time, the table engine, the kit, the library calls, the framework, the error module).
//
// It covers the class slots of AFRAD and THEDAY (built anew at the next class call, from FALSE as
// it is then), the worker the edit form follows and the day the sheet form shows (none), and the
// library ring of CALLDLL32 (empty, its end work not registered).
//
// It leaves the words of the search form's scan: they are set only while find or find next scans
// the table, by a guard that clears them when the scan ends. The lookup lists and the business
// objects live in the main circuit procedure's privates, which the run-time's reset drops.
#pragma once

namespace app {

void reset_for_tests();

}  // namespace app
