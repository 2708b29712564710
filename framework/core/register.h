// The framework's operations in the routine registry, under the names generated programs call
// them by, so that a call text such as "QZ_NEWSERVER('Server1','Slave','000')" reaches them.
#pragma once

namespace qz {

void register_routines();

}  // namespace qz
