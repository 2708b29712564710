/*
 * Keeps vessels and reactions as records in the element tables, and copies the names of one vessel
 * or reaction into lists in system memory. QZ_NEWVESSEL and QZ_NEWREACTION raise a per-server
 * counter that becomes the record's id. add_vessel_atom and QZ_NEWRITEM attach entries to whatever
 * id that counter holds, so they must follow the vessel or reaction they belong to. QZ_OVESSEL and
 * QZ_AR rebuild the lists through fill_list. The list_* functions then move or read each list's
 * cursor, reaching its slots through the member pointers that slots() returns.
 */
#include "framework/elements/vessels.h"

#include <algorithm>

#include "framework/core/state.h"
#include "framework/core/trace_screen.h"
#include "framework/elements/atoms.h"
#include "framework/elements/domain.h"
#include "framework/elements/element_tables.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

// The level argument QZ_SAA passes to QZ_SELECT.
constexpr double kAtomLevel = 1;

// A pair of member pointers, applied with .* to the system memory record, so one code path serves
// all five lists.
struct ListSlots {
  rt::Value SystemMemoryRecord::*names;
  int64_t SystemMemoryRecord::*cursor;
};

// ReactionSubshells breaks out to the final return, so every path returns. A value outside the
// enum also maps to the subshell slots.
ListSlots slots(NameList list) {
  switch (list) {
    case NameList::VesselAtoms:
      return {&SystemMemoryRecord::vessel_atoms, &SystemMemoryRecord::vessel_atom_cursor};
    case NameList::ReactionVessels:
      return {&SystemMemoryRecord::reaction_vessels, &SystemMemoryRecord::reaction_vessel_cursor};
    case NameList::ReactionAtoms:
      return {&SystemMemoryRecord::reaction_atoms, &SystemMemoryRecord::reaction_atom_cursor};
    case NameList::ReactionShells:
      return {&SystemMemoryRecord::reaction_shells, &SystemMemoryRecord::reaction_shell_cursor};
    case NameList::ReactionSubshells:
      break;
  }
  return {&SystemMemoryRecord::reaction_subshells, &SystemMemoryRecord::reaction_subshell_cursor};
}

int64_t length_of(NameList list) {
  return static_cast<int64_t>(rt::length(framework_state().QZ_SYSMEM.*slots(list).names));
}

// Returns a reference so callers set or step the stored cursor in place.
int64_t& cursor_of(NameList list) {
  return framework_state().QZ_SYSMEM.*slots(list).cursor;
}

// A new list of `names` in `list`, its cursor on the first entry (0 when empty).
void fill_list(NameList list, rt::List names) {
  // Tested before the move, because names is moved from on the next line.
  const bool any = !names.empty();
  framework_state().QZ_SYSMEM.*slots(list).names = rt::make_list(std::move(names));
  cursor_of(list) = any ? 1 : 0;
}

// The last record of the active server whose name, trimmed and upper-cased,
// begins with `name` trimmed and upper-cased.
template <typename Record>
const Record* last_named(const std::vector<Record>& table, std::string_view name) {
  // The search runs in reverse, so the latest match wins. Example: the active server defines
  // "ALPHA", then "ALPHABET". A lookup of "alpha" returns the ALPHABET record, since both names
  // begin with ALPHA.
  const int64_t server = framework_state().active_index();
  auto it = std::find_if(table.rbegin(), table.rend(), [&](const Record& r) {
    return r.server == server && name_matches(NameWay::TrimmedStartsWith, r.name, name);
  });
  return it == table.rend() ? nullptr : &*it;
}

}  // namespace

void QZ_NEWVESSEL(std::string_view name) {
  State& s = framework_state();
  // From kNoItemsFrom on, nothing is recorded. flag2 values other than the two handled below also
  // do nothing.
  if (s.flag() >= kNoItemsFrom) return;
  if (s.flag2() == kDataDefinitions) {
    ServerRecord* server = s.active_server();
    if (!server) return;
    // The counter is raised before the push, so ids start at 1. Atoms added before any vessel
    // carry id 0.
    ++server->vessel_counter;
    element_tables().QZ_VESSELS.push_back(
        {s.active_index(), server->vessel_counter, std::string(name)});
    show_trace_screen(" Creating New VESSEL...",
                      {{" VESSEL NAME                : ", std::string(name)},
                       {" VESSEL ID                  : ", server->vessel_counter}});
  } else if (s.flag2() == kReactionItems) {
    // In reaction mode, the vessel name becomes an item of the current reaction instead of a
    // vessel.
    QZ_NEWRITEM(name, kVesselItem);
  }
}

void add_vessel_atom(std::string_view atom_name) {
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  // vessel_counter is read, not raised, so the atom joins the vessel this server created last.
  element_tables().QZ_VSATOMS.push_back(
      {s.active_index(), server->vessel_counter, std::string(atom_name)});
  show_trace_screen(" Adding New ATOM TO VESSEL...",
                    {{" ATOM NAME                  : ", std::string(atom_name)},
                     {" VESSEL ID                  : ", server->vessel_counter}});
}

void QZ_OVESSEL(std::string_view name) {
  const ElementTables& t = element_tables();
  rt::List names;
  // Without a matching vessel, names stays empty: the list is cleared and its cursor set to 0.
  if (const VesselRecord* vessel = last_named(t.QZ_VESSELS, name))
    for (const VesselAtomRecord& a : t.QZ_VSATOMS)
      if (a.server == vessel->server && a.vessel_id == vessel->id) names.emplace_back(a.atom_name);
  fill_list(NameList::VesselAtoms, std::move(names));
}

void QZ_CVESSEL() {
  fill_list(NameList::VesselAtoms, {});
}

void QZ_SAA() {
  const int64_t cursor = cursor_of(NameList::VesselAtoms);
  // Without a current entry nothing: selecting "" would select every atom.
  if (cursor < 1 || cursor > length_of(NameList::VesselAtoms)) return;
  QZ_SELECT(kAtomLevel, rt::trim(list_current_name(NameList::VesselAtoms).text()));
}

// Unlike QZ_NEWVESSEL, this checks no mode flags.
void QZ_NEWREACTION(std::string_view name) {
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  ++server->reaction_counter;
  element_tables().QZ_REACTIONS.push_back(
      {s.active_index(), server->reaction_counter, std::string(name)});
  show_trace_screen(" Creating New REACTION...",
                    {{" REACTION NAME             : ", std::string(name)},
                     {" REACTION ID               : ", server->reaction_counter}});
}

void QZ_NEWRITEM(std::string_view name, const rt::Value& type) {
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  // reaction_counter is read unchanged, so the item joins the reaction created last.
  element_tables().QZ_RITEMS.push_back(
      {s.active_index(), server->reaction_counter, type, std::string(name)});
  show_trace_screen(" Adding Item to REACTION...",
                    {{" ITEM TYPE           : ", type},
                     {" ITEM NAME           : ", std::string(name)},
                     {" REACTION ID         : ", server->reaction_counter}});
}

void QZ_AR(std::string_view name) {
  const ElementTables& t = element_tables();
  rt::List vessels, atoms, shells, subshells;
  if (const ReactionRecord* reaction = last_named(t.QZ_REACTIONS, name)) {
    for (const ReactionItemRecord& item : t.QZ_RITEMS) {
      if (item.server != reaction->server || item.reaction_id != reaction->id) continue;
      // Items whose type is not a number, or matches none of the four item constants, go into no
      // list.
      if (!item.type.is_number()) continue;
      const double type = item.type.number();
      if (type == kVesselItem) vessels.emplace_back(item.name);
      if (type == kAtomItem) atoms.emplace_back(item.name);
      if (type == kShellItem) shells.emplace_back(item.name);
      if (type == kSubshellItem) subshells.emplace_back(item.name);
    }
  }
  // All four lists are replaced even when no reaction matched, which leaves them empty.
  fill_list(NameList::ReactionVessels, std::move(vessels));
  fill_list(NameList::ReactionAtoms, std::move(atoms));
  fill_list(NameList::ReactionShells, std::move(shells));
  fill_list(NameList::ReactionSubshells, std::move(subshells));
}

void QZ_UNAR() {
  for (NameList list : {NameList::ReactionVessels, NameList::ReactionAtoms,
                        NameList::ReactionShells, NameList::ReactionSubshells})
    fill_list(list, {});
}

int64_t list_count(NameList list) {
  return length_of(list);
}

rt::Value list_current_name(NameList list) {
  const int64_t cursor = cursor_of(list);
  // Covers an empty list (cursor 0) and any cursor outside 1 to length. For example, a length-3
  // list with cursor 4 gives "".
  if (cursor < 1 || cursor > length_of(list)) return "";
  // List slots are 1-based, matching the cursor.
  return rt::slot(framework_state().QZ_SYSMEM.*slots(list).names, static_cast<size_t>(cursor));
}

void list_first(NameList list) {
  cursor_of(list) = length_of(list) > 0 ? 1 : 0;
}

void list_last(NameList list) {
  // On an empty list this gives 0.
  cursor_of(list) = length_of(list);
}

void list_next(NameList list) {
  int64_t& cursor = cursor_of(list);
  // Stops at the last entry. On an empty list, cursor 0 stays 0.
  if (cursor < length_of(list)) ++cursor;
}

void list_previous(NameList list) {
  int64_t& cursor = cursor_of(list);
  // Stops at 1, so once on an entry the cursor never returns to 0.
  if (cursor > 1) --cursor;
}

}  // namespace qz
