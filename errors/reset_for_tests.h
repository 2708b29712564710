// The error module's reset for tests: its mutable statics back to what a fresh process holds. The
// program never calls it; a test fixture calls it after the resets of the layers below (the error
// block lives in the run-time, the log's path and switch in the kit state table, the step map in
// the framework's State, so their resets cover those).
//
// It covers the show-details flag (on) and the flag that marks an error being handled (off).
// The step map's entries are constant data and stay.
#pragma once

namespace errsys {

void reset_for_tests();

}  // namespace errsys
