// Vessels and reactions: named groups of names beside the element store. A vessel lists atom
// names, a reaction lists vessel, atom, shell and subshell item names; nothing links an entry to
// an element record. Vessel atoms and items belong to the vessel or reaction their server
// defined last (0 when none, and such records are never listed).
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

// QZ_NEWATOM's vessel atom (QZ_FLAG = 2, QZ_FLAG2 = 1): the name under the active server's
// current vessel, with its trace screen. Nothing without an active server.
void add_vessel_atom(std::string_view atom_name);
// Appends an item of `type` to the active server's current reaction whatever the mode.
void QZ_NEWRITEM(std::string_view name, const rt::Value& type);

}  // namespace qz
