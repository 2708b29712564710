// ElementTables holds the element store: atoms, shells, subshells and electrons, vessels and
// reactions. Atoms, shells, subshells and the vessel and reaction records are only appended;
// electrons are also removed (closing the gap) and moved to other subshells, always through
// ElectronTable, so that its index of electrons by subshell lists, in table order, exactly the
// electrons a scan of the table would find.
//
// What the API keeps, for the subsystems built on it:
// - element_tables() is the one accessor (the element store's part of the State); QZ_ON empties
//   every table.
// - find_atom/find_shell/find_subshell give the first match in table order for one of the name
//   comparisons of NameWay, among the records of one server (or of every server for atoms), the
//   same record a scan from the first entry would give.
// - ElectronTable::append/remove/remove_all/move_to are the only ways an electron's place or
//   parents change; name, type and value may be set freely (set_name, set_type, value()).
// - The electron table holds its records through handles, so that a removal moves handles, not
//   records: taking the first of many electrons costs what moving a pointer per later electron
//   costs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <ranges>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/value.h"

namespace qz {

// An element id, or no id: what a lookup that found nothing gives, and what an electron made in
// a missing subshell carries. No id equals nothing, not even another no id, while 0 is a real id
// (a shell made before any atom of its server has atom id 0).
class ElementId {
 public:
  constexpr ElementId() = default;
  constexpr ElementId(int64_t id) : id_(id), known_(true) {}  // NOLINT: ids read as numbers
  constexpr bool known() const { return known_; }
  constexpr int64_t value() const { return id_; }  // 0 for no id
  friend constexpr bool operator==(ElementId a, ElementId b) {
    return a.known_ && b.known_ && a.id_ == b.id_;
  }
  friend std::ostream& operator<<(std::ostream& os, ElementId id) {
    return id.known_ ? os << id.id_ : os << "no id";
  }

 private:
  int64_t id_ = 0;
  bool known_ = false;
};

// One entry of QZ_ATOMS.
struct AtomRecord {
  int64_t server = 0;  // 1
  int64_t id = 0;      // 2: unique within the server
  std::string name;    // 3: as given, neither trimmed nor upper-cased
};

// One entry of QZ_SHELLS. Its atom is the last one its server defined (0 when none).
struct ShellRecord {
  int64_t server = 0;   // 1
  int64_t atom_id = 0;  // 2
  int64_t id = 0;       // 3
  std::string name;     // 4
};

// One entry of QZ_SUBSHELLS.
struct SubshellRecord {
  int64_t server = 0;    // 1
  int64_t atom_id = 0;   // 2
  int64_t shell_id = 0;  // 3
  int64_t id = 0;        // 4
  std::string name;      // 5
};

inline constexpr double kVariableElectron = 1;   // exchanged with the variable of its name
inline constexpr double kDataBlockElectron = 2;  // a stored value only
inline constexpr double kReferenceElectron = 3;  // stored and shown like a data block

// One entry of QZ_VARS, the electron table. It belongs to the subshell whose server index and
// three ids all equal its own; with any id missing it belongs to none.
struct ElectronRecord {
  int64_t server = 0;     // 1
  ElementId atom_id;      // 2
  ElementId shell_id;     // 3
  ElementId subshell_id;  // 4
  int64_t id = 0;         // 5: distinct among the electrons one server made
  rt::Value type;         // 6: 1 variable, 2 data block, 3 reference; any other stored unchanged
  std::string name;       // 7
  rt::Value value;        // 8
  bool is_variable() const { return type.is_number() && type.number() == kVariableElectron; }
};

// One entry of QZ_VESSELS.
struct VesselRecord {
  int64_t server = 0;  // 1
  int64_t id = 0;      // 2
  std::string name;    // 3
};

// One entry of QZ_VSATOMS: an atom name of the vessel its server defined last (0 when none).
struct VesselAtomRecord {
  int64_t server = 0;     // 1
  int64_t vessel_id = 0;  // 2
  std::string atom_name;  // 3
};

// One entry of QZ_REACTIONS.
struct ReactionRecord {
  int64_t server = 0;  // 1
  int64_t id = 0;      // 2
  std::string name;    // 3
};

// One entry of QZ_RITEMS, an item of the reaction its server defined last (0 when none).
struct ReactionItemRecord {
  int64_t server = 0;       // 1
  int64_t reaction_id = 0;  // 2
  rt::Value type;           // 3: 1 vessel, 2 atom, 3 shell, 4 subshell; others never listed
  std::string name;         // 4
};

// How a lookup compares a record's name with the given one, taking the first match.
enum class NameWay {
  Exact,              // both trimmed and upper-cased, then equal
  StartsWith,         // the record's name, upper-cased, begins with the given one upper-cased
  TrimmedStartsWith,  // as StartsWith, both trimmed first
};

// True when `record_name` matches `given` the way `way` says: the plain statement of the
// comparisons, which the indexes below answer faster.
bool name_matches(NameWay way, std::string_view record_name, std::string_view given);

// The names of the records of one table under one key (server and parent ids), with the first
// position of each name, upper-cased and trimmed-upper-cased. Positions are 0-based.
class NameIndex {
 public:
  using Key = std::array<int64_t, 3>;
  void add(const Key& key, std::string_view name, size_t position);
  // The first position under `key` whose name matches `given`.
  std::optional<size_t> find(const Key& key, NameWay way, std::string_view given) const;
  void clear() { groups_.clear(); }

 private:
  struct Group {
    size_t first = 0;                                    // any name starts with ""
    std::map<std::string, size_t, std::less<>> upper;    // name upper-cased
    std::map<std::string, size_t, std::less<>> trimmed;  // name trimmed and upper-cased
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  static std::optional<size_t> first_with_prefix(
      const std::map<std::string, size_t, std::less<>>& m, const std::string& prefix);
  std::unordered_map<Key, Group, KeyHash> groups_;
};

// The three ids of a subshell, each missing where its level found nothing.
struct SubshellIds {
  ElementId atom;
  ElementId shell;
  ElementId subshell;
};

// QZ_VARS with its index of electrons by subshell. Electron indexes are 1-based positions.
class ElectronTable {
 public:
  ElectronTable() = default;
  ~ElectronTable();
  ElectronTable(const ElectronTable&) = delete;
  ElectronTable& operator=(const ElectronTable&) = delete;
  ElectronTable(ElectronTable&& other) noexcept;
  ElectronTable& operator=(ElectronTable&& other) noexcept;

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  // 1 <= index <= size(); any other index throws std::out_of_range.
  const ElectronRecord& operator[](size_t index) const { return *records_.at(index - 1); }
  // The records in table order.
  auto records() const {
    return records_ | std::views::transform(
                          [](const ElectronRecord* r) -> const ElectronRecord& { return *r; });
  }
  rt::Value& value(size_t index) { return records_.at(index - 1)->value; }
  void set_name(size_t index, std::string name) { records_.at(index - 1)->name = std::move(name); }
  void set_type(size_t index, rt::Value type) { records_.at(index - 1)->type = std::move(type); }

  // Appends at the end and returns the new electron's index (the new size).
  size_t append(ElectronRecord record);
  // Removes one electron; every later one moves one position down.
  void remove(size_t index);
  // Removes the electrons at `indexes` (each 1 <= i <= size(), in any order, repeats removing
  // once); the others keep their order.
  void remove_all(const std::vector<size_t>& indexes);
  // Puts the electron under other parents; its place in the table stays.
  void move_to(size_t index, const SubshellIds& to);

  // A name of the electron at `index` that stays with it while its index shifts and is given to
  // no other electron of this table; index_of() finds the electron again by it, 0 once it is gone.
  uint64_t serial(size_t index) const { return serials_.at(index - 1); }
  size_t index_of(uint64_t serial) const;

  // The indexes, in table order, of the electrons of `server` carrying the three ids.
  std::vector<size_t> of_subshell(int64_t server, const SubshellIds& ids) const;
  // How many electrons of_subshell would list, and the index of the k-th of them (k from 1; 0
  // when there are fewer), without listing them.
  size_t count_of_subshell(int64_t server, const SubshellIds& ids) const;
  size_t nth_of_subshell(int64_t server, const SubshellIds& ids, size_t k) const;

 private:
  using Key = std::array<int64_t, 4>;
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  // The subshell key of an electron; none when an id is missing.
  static std::optional<Key> key_of(const ElectronRecord& e);
  // The sorted serials of a subshell's electrons; null when it has none.
  const std::vector<uint64_t>* serials_of(int64_t server, const SubshellIds& ids) const;
  size_t index_of_serial(uint64_t serial) const;
  void unlist(size_t index);

  // Owned plain pointers: a removal moves them as the bytes they are.
  std::vector<ElectronRecord*> records_;
  // A serial per record, rising in table order: it names an electron while its index shifts.
  std::vector<uint64_t> serials_;
  std::unordered_map<Key, std::vector<uint64_t>, KeyHash> by_subshell_;  // sorted serials
};

struct ElementTables {
  std::vector<AtomRecord> QZ_ATOMS;
  std::vector<ShellRecord> QZ_SHELLS;
  std::vector<SubshellRecord> QZ_SUBSHELLS;
  ElectronTable QZ_VARS;
  std::vector<VesselRecord> QZ_VESSELS;
  std::vector<VesselAtomRecord> QZ_VSATOMS;
  std::vector<ReactionRecord> QZ_REACTIONS;
  std::vector<ReactionItemRecord> QZ_RITEMS;

  void add_atom(AtomRecord atom);
  void add_shell(ShellRecord shell);
  void add_subshell(SubshellRecord subshell);

  // Lookups, first match in table order; null when none matches. find_atom with no server
  // searches the atoms of every server.
  const AtomRecord* find_atom(std::optional<int64_t> server, NameWay way,
                              std::string_view name) const;
  const ShellRecord* find_shell(int64_t server, int64_t atom_id, NameWay way,
                                std::string_view name) const;
  const SubshellRecord* find_subshell(int64_t server, int64_t atom_id, int64_t shell_id,
                                      NameWay way, std::string_view name) const;

 private:
  static constexpr int64_t kEveryServer = -1;
  NameIndex atom_names_;      // keys {server, 0, 0} and {kEveryServer, 0, 0}
  NameIndex shell_names_;     // keys {server, atom id, 0}
  NameIndex subshell_names_;  // keys {server, atom id, shell id}
};

// The element store of the process (its part of the State), emptied by QZ_ON.
ElementTables& element_tables();

}  // namespace qz
