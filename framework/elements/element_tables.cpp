/*
 * Implements the element store's name indexes and its electron table. NameIndex keeps, under each
 * key of server and parent ids, the first position of each upper-cased name and of each trimmed
 * upper-cased name, so that find answers the three NameWay comparisons through map lookups.
 * ElectronTable owns its records through plain pointers and keeps a parallel vector of rising
 * serials, plus the sorted serials of each subshell's electrons. append, remove, remove_all and
 * move_to change these three together. ElementTables gives each new atom, shell and subshell to
 * its NameIndex with the record's 0-based position before appending it.
 */
#include "framework/elements/element_tables.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "framework/core/state.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

// Each id's hash is mixed with shifts of the running value, so the result depends on the order of
// the ids, not only on which ids they are.
size_t hash_ids(const int64_t* ids, size_t n) {
  size_t h = 0;
  for (size_t i = 0; i < n; ++i)
    h ^= std::hash<int64_t>{}(ids[i]) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

// The comparisons are made in place: a name is compared far more often than it changes, so no
// upper-cased copy is made of either side.
bool name_matches(NameWay way, std::string_view record_name, std::string_view given) {
  switch (way) {
    case NameWay::Exact:
      return rt::equal_upper(rt::trim_view(record_name), rt::trim_view(given));
    case NameWay::StartsWith:
      // The record's name is not trimmed here: a record named " AB" does not start with "A",
      // though it matches "ab" the Exact way.
      return rt::starts_with_upper(record_name, given);
    case NameWay::TrimmedStartsWith:
      return rt::starts_with_upper(rt::trim_view(record_name), rt::trim_view(given));
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

// ---- NameIndex

size_t NameIndex::KeyHash::operator()(const Key& k) const {
  return hash_ids(k.data(), k.size());
}

void NameIndex::add(const Key& key, std::string_view name, size_t position) {
  // The group is made on the first add under a key, so g.first is that first add's position.
  // Callers add positions in rising order, so it is the lowest, which answers a starts-with search
  // for the empty prefix.
  auto [it, made] = groups_.try_emplace(key);
  Group& g = it->second;
  if (made) g.first = position;
  // try_emplace keeps an existing name: the first record of a name stays the one found.
  g.upper.try_emplace(rt::upper(name), position);
  // Exact and TrimmedStartsWith search this map, StartsWith the untrimmed one above.
  g.trimmed.try_emplace(rt::upper(rt::trim(name)), position);
}

std::optional<size_t> NameIndex::first_with_prefix(
    const std::map<std::string, size_t, std::less<>>& m, const std::string& prefix) {
  // The names that begin with the prefix stand together in the map's order.
  std::optional<size_t> first;
  // The map is ordered by name, not by position, so the smallest position among all matching names
  // is taken: with "AB" at 5 and "AC" at 2, the prefix "A" gives 2.
  for (auto it = m.lower_bound(prefix); it != m.end() && it->first.starts_with(prefix); ++it)
    if (!first || it->second < *first) first = it->second;
  return first;
}

std::optional<size_t> NameIndex::find(const Key& key, NameWay way, std::string_view given) const {
  auto it = groups_.find(key);
  if (it == groups_.end()) return std::nullopt;
  const Group& g = it->second;
  switch (way) {
    case NameWay::Exact: {
      // The trimmed map kept the first position of each trimmed name, so this is the first record
      // whose name equals the given one the Exact way.
      auto found = g.trimmed.find(rt::upper(rt::trim(given)));
      if (found == g.trimmed.end()) return std::nullopt;
      return found->second;
    }
    case NameWay::StartsWith: {
      const std::string prefix = rt::upper(given);
      // Only the untrimmed upper-casing is applied, so a given name of blanks is a real prefix
      // here, and only names beginning with those blanks match.
      if (prefix.empty()) return g.first;
      return first_with_prefix(g.upper, prefix);
    }
    case NameWay::TrimmedStartsWith: {
      const std::string prefix = rt::upper(rt::trim(given));
      if (prefix.empty()) return g.first;
      return first_with_prefix(g.trimmed, prefix);
    }
  }
  return std::nullopt;
}

// ---- ElectronTable

size_t ElectronTable::KeyHash::operator()(const Key& k) const {
  return hash_ids(k.data(), k.size());
}

// An electron with any missing id has no key and is never listed in by_subshell_.
std::optional<ElectronTable::Key> ElectronTable::key_of(const ElectronRecord& e) {
  if (!e.atom_id.known() || !e.shell_id.known() || !e.subshell_id.known()) return std::nullopt;
  return Key{e.server, e.atom_id.value(), e.shell_id.value(), e.subshell_id.value()};
}

ElectronTable::~ElectronTable() {
  for (ElectronRecord* r : records_) delete r;
}

// The source is left with empty vectors, so its destructor deletes none of the records now held
// here.
ElectronTable::ElectronTable(ElectronTable&& other) noexcept
    : records_(std::exchange(other.records_, {})),
      serials_(std::exchange(other.serials_, {})),
      by_subshell_(std::exchange(other.by_subshell_, {})) {}

ElectronTable& ElectronTable::operator=(ElectronTable&& other) noexcept {
  if (this == &other) return *this;
  // The records held so far are freed before the other table's are taken.
  for (ElectronRecord* r : records_) delete r;
  records_ = std::exchange(other.records_, {});
  serials_ = std::exchange(other.serials_, {});
  by_subshell_ = std::exchange(other.by_subshell_, {});
  return *this;
}

// Serials start at 1 and rise by at least one per record, so the electron with serial s sits at an
// index of at most s. With serials [1,2,4,5], serial 4 gives the guess 4, whose serial is 5, and
// the search among the first four finds index 3.
size_t ElectronTable::index_of_serial(uint64_t serial) const {
  // Serials rise with the index and no index exceeds its serial; while nothing was removed
  // before it, an electron's index is its serial.
  const size_t guess = static_cast<size_t>(std::min<uint64_t>(serial, serials_.size()));
  if (guess > 0 && serials_[guess - 1] == serial) return guess;
  auto it =
      std::lower_bound(serials_.begin(), serials_.begin() + static_cast<ptrdiff_t>(guess), serial);
  // For an absent serial this is where it would stand, which can be size() + 1; index_of checks
  // for that.
  return static_cast<size_t>(it - serials_.begin()) + 1;
}

size_t ElectronTable::index_of(uint64_t serial) const {
  // No record carries serial 0, since serials begin at 1.
  if (serial == 0) return 0;
  const size_t index = index_of_serial(serial);
  return index <= serials_.size() && serials_[index - 1] == serial ? index : 0;
}

size_t ElectronTable::append(ElectronRecord record) {
  // One past the last serial present, so serials_ stays rising and the new serial is the largest
  // in its subshell's list.
  const uint64_t serial = serials_.empty() ? 1 : serials_.back() + 1;
  // The record stays owned by the unique_ptr until records_ has taken its pointer, and only then
  // is it released.
  auto owned = std::make_unique<ElectronRecord>(std::move(record));
  if (auto key = key_of(*owned)) by_subshell_[*key].push_back(serial);
  records_.push_back(owned.get());
  owned.release();
  serials_.push_back(serial);
  return records_.size();
}

// Needs the electron's ids unchanged since it was listed. The subshell's list is sorted, so a
// serial that is not last is found by binary search.
void ElectronTable::unlist(size_t index) {
  auto key = key_of(*records_[index - 1]);
  if (!key) return;
  auto it = by_subshell_.find(*key);
  std::vector<uint64_t>& serials = it->second;
  const uint64_t serial = serials_[index - 1];
  if (serials.back() == serial)
    serials.pop_back();  // the usual case: the subshell's last electron
  else
    serials.erase(std::lower_bound(serials.begin(), serials.end(), serial));
  // An emptied list is erased, so serials_of gives null rather than an empty list.
  if (serials.empty()) by_subshell_.erase(it);
}

void ElectronTable::remove(size_t index) {
  // Unlisting reads the record's ids, so it comes before the delete.
  unlist(index);
  delete records_[index - 1];
  records_.erase(records_.begin() + static_cast<ptrdiff_t>(index) - 1);
  serials_.erase(serials_.begin() + static_cast<ptrdiff_t>(index) - 1);
}

void ElectronTable::remove_all(const std::vector<size_t>& indexes) {
  if (indexes.empty()) return;
  // Only the part of the table from the first removed electron on moves.
  const size_t from = *std::min_element(indexes.begin(), indexes.end());
  // One flag per position from `from` on; a repeated index sets the same flag, so its electron is
  // removed once.
  std::vector<bool> removed(records_.size() - from + 1, false);
  for (size_t i : indexes) removed[i - from] = true;
  // Per subshell, the serials to drop, in table order.
  std::unordered_map<Key, std::vector<uint64_t>, KeyHash> dropped;
  // Caching the last key's list saves a hash lookup for each further removed electron of the same
  // subshell.
  std::optional<Key> last_key;  // removed electrons mostly come in runs of one subshell
  std::vector<uint64_t>* last_gone = nullptr;
  for (size_t i = from; i <= records_.size(); ++i) {
    if (!removed[i - from]) continue;
    const std::optional<Key> key = key_of(*records_[i - 1]);
    if (!key) continue;
    if (key != last_key) {
      last_key = key;
      last_gone = &dropped[*key];
    }
    // The scan is in table order, so each gone list is in rising serial order, as binary_search
    // below needs.
    last_gone->push_back(serials_[i - 1]);
  }
  for (auto& [key, gone] : dropped) {
    auto it = by_subshell_.find(key);
    std::vector<uint64_t>& serials = it->second;
    // When the gone serials are exactly the tail of the subshell's list, truncating it replaces a
    // full scan.
    if (gone.size() <= serials.size() &&
        std::equal(gone.begin(), gone.end(), serials.end() - static_cast<ptrdiff_t>(gone.size())))
      serials.resize(serials.size() - gone.size());  // the subshell's last electrons
    else
      std::erase_if(
          serials, [&gone](uint64_t s) { return std::binary_search(gone.begin(), gone.end(), s); });
    if (serials.empty()) by_subshell_.erase(it);
  }
  // kept is the next 0-based place to write; records before `from` stay where they are.
  size_t kept = from - 1;
  for (size_t i = from; i <= records_.size(); ++i) {
    if (removed[i - from]) {
      delete records_[i - 1];
      continue;
    }
    if (kept != i - 1) {
      records_[kept] = records_[i - 1];
      serials_[kept] = serials_[i - 1];
    }
    ++kept;
  }
  records_.resize(kept);
  serials_.resize(kept);
}

void ElectronTable::move_to(size_t index, const SubshellIds& to) {
  // Unlisted under the old ids before they change; an unknown id in `to` leaves the electron in no
  // subshell's list.
  unlist(index);
  ElectronRecord& e = *records_[index - 1];
  e.atom_id = to.atom;
  e.shell_id = to.shell;
  e.subshell_id = to.subshell;
  if (auto key = key_of(e)) {
    std::vector<uint64_t>& serials = by_subshell_[*key];
    const uint64_t serial = serials_[index - 1];
    // Inserted at its sorted place, since serials kept in table order may be smaller than the ones
    // already listed.
    serials.insert(std::upper_bound(serials.begin(), serials.end(), serial), serial);
  }
}

const std::vector<uint64_t>* ElectronTable::serials_of(int64_t server,
                                                       const SubshellIds& ids) const {
  if (!ids.atom.known() || !ids.shell.known() || !ids.subshell.known()) return nullptr;
  auto it =
      by_subshell_.find(Key{server, ids.atom.value(), ids.shell.value(), ids.subshell.value()});
  return it == by_subshell_.end() ? nullptr : &it->second;
}

std::vector<size_t> ElectronTable::of_subshell(int64_t server, const SubshellIds& ids) const {
  std::vector<size_t> indexes;
  const std::vector<uint64_t>* serials = serials_of(server, ids);
  if (!serials) return indexes;
  indexes.reserve(serials->size());
  // Serials rise in table order, so the indexes come out in table order too.
  for (uint64_t serial : *serials) indexes.push_back(index_of_serial(serial));
  return indexes;
}

size_t ElectronTable::count_of_subshell(int64_t server, const SubshellIds& ids) const {
  const std::vector<uint64_t>* serials = serials_of(server, ids);
  return serials ? serials->size() : 0;
}

size_t ElectronTable::nth_of_subshell(int64_t server, const SubshellIds& ids, size_t k) const {
  const std::vector<uint64_t>* serials = serials_of(server, ids);
  // k counts from 1; 0 and anything past the count give 0, which is no electron index.
  if (!serials || k < 1 || k > serials->size()) return 0;
  return index_of_serial((*serials)[k - 1]);
}

// ---- ElementTables

void ElementTables::add_atom(AtomRecord atom) {
  // The size before the push is the new atom's 0-based position.
  const size_t position = QZ_ATOMS.size();
  atom_names_.add({atom.server, 0, 0}, atom.name, position);
  // The second entry under kEveryServer lets find_atom without a server find the first match over
  // all servers.
  atom_names_.add({kEveryServer, 0, 0}, atom.name, position);
  QZ_ATOMS.push_back(std::move(atom));
}

void ElementTables::add_shell(ShellRecord shell) {
  shell_names_.add({shell.server, shell.atom_id, 0}, shell.name, QZ_SHELLS.size());
  QZ_SHELLS.push_back(std::move(shell));
}

void ElementTables::add_subshell(SubshellRecord subshell) {
  subshell_names_.add({subshell.server, subshell.atom_id, subshell.shell_id}, subshell.name,
                      QZ_SUBSHELLS.size());
  QZ_SUBSHELLS.push_back(std::move(subshell));
}

const AtomRecord* ElementTables::find_atom(std::optional<int64_t> server, NameWay way,
                                           std::string_view name) const {
  auto p = atom_names_.find({server.value_or(kEveryServer), 0, 0}, way, name);
  return p ? &QZ_ATOMS[*p] : nullptr;
}

const ShellRecord* ElementTables::find_shell(int64_t server, int64_t atom_id, NameWay way,
                                             std::string_view name) const {
  auto p = shell_names_.find({server, atom_id, 0}, way, name);
  return p ? &QZ_SHELLS[*p] : nullptr;
}

const SubshellRecord* ElementTables::find_subshell(int64_t server, int64_t atom_id,
                                                   int64_t shell_id, NameWay way,
                                                   std::string_view name) const {
  auto p = subshell_names_.find({server, atom_id, shell_id}, way, name);
  return p ? &QZ_SUBSHELLS[*p] : nullptr;
}

ElementTables& element_tables() {
  return framework_state().tables<ElementTables>();
}

}  // namespace qz
