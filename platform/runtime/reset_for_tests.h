// The run-time's reset for tests: every mutable static of platform/runtime back to what a fresh
// process holds, so that no test sees what an earlier one in the same process left. The program
// never calls it; a test fixture calls it first, before the resets of the layers above it.
//
// It covers: the public variables (none left; references taken before are stale, see
// publics_generation), the call stack (the root frame alone, without privates), the call depth
// (no level), the settings and the date format, the console sink, the error block (none), the
// exit function (the default, which ends the process: a fixture that lets a test exit installs
// its own after the reset), the end work (none), the field resolver (none: dbf::install puts the
// engine's back), the file fault (none) and the parse cache (empty, its parse count at 0).
//
// It leaves the routine registry: routines are registered once per process, and a test restores
// the registry it found with rt::RoutineScope. The count of publics resets only grows, so a
// reference from before a reset is always seen to be stale.
#pragma once

namespace rt {

// Called between tests, while no routine runs (no rt::Frame is alive).
void reset_for_tests();

}  // namespace rt
