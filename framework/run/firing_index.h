// FiringIndex gives the firing loop the positions of one server's circuits, of one circuit's
// branches and of one branch's resistances without scanning the whole tables: lists of 1-based
// positions per owner, in table order. The tables only grow and an entry's owner never changes,
// so the index catches up with new entries at each lookup and stays exact; a table that shrank
// (QZ_ON made a new State) is indexed anew.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/core/state.h"

namespace qz {

class FiringIndex {
 public:
  using Positions = std::vector<size_t>;

  const Positions& circuits_of(int64_t server);
  const Positions& branches_of(int64_t server, int64_t circuit_id);
  const Positions& resistances_of(int64_t server, int64_t circuit_id, int64_t branch_id);

 private:
  using Key = std::array<int64_t, 3>;
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Level {
    std::unordered_map<Key, Positions, KeyHash> by_owner;
    size_t indexed = 0;
  };
  template <typename Record, typename KeyOf>
  static const Positions& lookup(Level& level, const std::vector<Record>& table, KeyOf key_of,
                                 const Key& key);

  Level circuits_, branches_, resistances_;
};

struct RunTables {
  FiringIndex index;
};

inline RunTables& run_tables() {
  return framework_state().tables<RunTables>();
}

}  // namespace qz
