/*
 * Builds the per-owner position lists lazily. Each lookup first files every entry added since the
 * previous lookup under its owner's key, then returns the list for the key asked for. The three
 * levels share one template and differ only in their table and in how a record's key is formed.
 */
#include "framework/run/firing_index.h"

#include <functional>

namespace qz {

size_t FiringIndex::KeyHash::operator()(const Key& k) const {
  size_t h = 0;
  // The parts are mixed in order, so the place of a part within the key counts as well as its
  // value.
  for (int64_t part : k) h = h * 1000003u ^ std::hash<int64_t>()(part);
  return h;
}

template <typename Record, typename KeyOf>
const FiringIndex::Positions& FiringIndex::lookup(Level& level, const std::vector<Record>& table,
                                                  KeyOf key_of, const Key& key) {
  // A table can be shorter than what was indexed only after a new State was made; the stale lists
  // are dropped and indexing starts again from the first entry.
  if (table.size() < level.indexed) level = Level{};
  for (; level.indexed < table.size(); ++level.indexed)
    level.by_owner[key_of(table[level.indexed])].push_back(level.indexed + 1);
  // An owner with no entries gets this shared empty list, so looking it up adds no slot to the
  // map.
  static const Positions none;
  const auto found = level.by_owner.find(key);
  return found == level.by_owner.end() ? none : found->second;
}

const FiringIndex::Positions& FiringIndex::circuits_of(int64_t server) {
  return lookup(
      circuits_, framework_state().QZ_CIRCUITS,
      [](const CircuitRecord& c) {
        // Circuits are owned by a server alone; the unused key parts stay 0 on both sides of the
        // lookup.
        return Key{c.server, 0, 0};
      },
      Key{server, 0, 0});
}

const FiringIndex::Positions& FiringIndex::branches_of(int64_t server, int64_t circuit_id) {
  return lookup(
      branches_, framework_state().QZ_BRANCHES,
      [](const BranchRecord& b) {
        return Key{b.server, b.circuit_id, 0};
      },
      Key{server, circuit_id, 0});
}

const FiringIndex::Positions& FiringIndex::resistances_of(int64_t server, int64_t circuit_id,
                                                          int64_t branch_id) {
  return lookup(
      resistances_, framework_state().QZ_RES,
      [](const ResistanceRecord& r) {
        return Key{r.server, r.circuit_id, r.branch_id};
      },
      Key{server, circuit_id, branch_id});
}

}  // namespace qz
