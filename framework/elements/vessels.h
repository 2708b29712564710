// Vessels and reactions: named groups of names beside the element store. A vessel lists atom
// names, a reaction lists vessel, atom, shell and subshell item names; nothing links an entry to
// an element record. Vessel atoms and items belong to the vessel or reaction their server
// defined last (0 when none, and such records are never listed).
//
// What each keeps: QZ_OVESSEL and QZ_AR take the last record in table order of the active server
// whose name, trimmed and upper-cased, begins with the given name trimmed and upper-cased, and
// copy its names into system memory slots 45 and 47 to 50 (new lists, so later definitions show
// only at the next open). Each list has a cursor (slots 46, 51 to 54) that stays between 0 and
// the list's length; reading the current name at cursor 0 gives "".
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

void QZ_NEWVESSEL(std::string_view name);
// QZ_NEWATOM's vessel atom (QZ_FLAG = 2, QZ_FLAG2 = 1): the name under the active server's
// current vessel, with its trace screen. Nothing without an active server.
void add_vessel_atom(std::string_view atom_name);
void QZ_OVESSEL(std::string_view name);
void QZ_CVESSEL();
// The current vessel atom, trimmed, becomes the selected atom; nothing at cursor 0.
void QZ_SAA();
void QZ_NEWREACTION(std::string_view name);
// Appends an item of `type` to the active server's current reaction whatever the mode.
void QZ_NEWRITEM(std::string_view name, const rt::Value& type);
void QZ_AR(std::string_view name);
void QZ_UNAR();

// The lists of the open vessel and the active reaction, each with its cursor, and the moves that
// QZ_AACOUNT ... QZ_RGTPSS make on them.
enum class NameList {
  VesselAtoms,
  ReactionVessels,
  ReactionAtoms,
  ReactionShells,
  ReactionSubshells
};
int64_t list_count(NameList list);
rt::Value list_current_name(NameList list);  // "" without a current entry
void list_first(NameList list);
void list_last(NameList list);
void list_next(NameList list);
void list_previous(NameList list);

}  // namespace qz
