// Messaging's operations in the routine registry, under the names generated programs call them
// by, and the fills it installs into the define operations of the core.
#pragma once

namespace qz {

void register_comm_routines();

}  // namespace qz
