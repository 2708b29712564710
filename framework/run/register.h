// The firing loop's and run control's operations in the routine registry, under the names
// generated programs call them by.
#pragma once

namespace qz {

void register_run_routines();

}  // namespace qz
