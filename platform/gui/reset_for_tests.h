// The GUI kit's reset for tests: every mutable static of the kit back to what a fresh process
// holds (the Qt application made if there is none yet). The program never calls it; a test
// fixture calls it after the resets of the run-time and the table engine. The test driver's own
// records have their reset beside the driver (gui::test::reset_for_tests).
//
// It covers: the forms (every one closed and freed, with their windows, menus, controls and
// handlers; no form left in definition), the nested loops (ended), the pending exception of an
// action (dropped), the font definitions, the kit state table (empty until kit_init runs), the
// status bar and main menu being defined (none), and the menu style (not owner-drawn).
//
// It leaves what lives once per process and no test changes: the Qt application with its style
// and translators; the next form handle (handles are never reused, so a handle a test kept can
// never reach a later test's form); the message watcher, a seam the test driver installs once at
// start and that a scenario puts back as it found it.
#pragma once

namespace gui {

// Called between tests, while no loop of the kit runs.
void reset_for_tests();

namespace detail {
// Pieces of reset_for_tests, each defined beside the statics it clears.
void reset_kit_state();
void reset_status_bar_definition();
void reset_menu_definition();
}  // namespace detail

}  // namespace gui
