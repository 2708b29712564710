// The element store's operations in the routine registry, under the names generated programs
// call them by ("QZ_NEWATOM('DATA')", "QZ_LOADSUBSHELL()").
#pragma once

namespace qz {

void register_element_routines();

}  // namespace qz
