// The operations of the objects in the routine registry, under the names generated programs
// call them by, so that a call text such as "QZ_OOP2('VSL3.STARTUP()')" reaches them.
#pragma once

namespace qz {

void register_object_routines();

}  // namespace qz
