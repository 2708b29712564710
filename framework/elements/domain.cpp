#include "framework/elements/domain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/core/state.h"
#include "framework/elements/atoms.h"
#include "framework/elements/element_tables.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace qz {

namespace {

constexpr double kAtomLevel = 1;
constexpr double kShellLevel = 2;
constexpr double kSubshellLevel = 3;

SystemMemoryRecord& memory() {
  return framework_state().QZ_SYSMEM;
}

const rt::ListRef& domain_ref() {
  SystemMemoryRecord& m = memory();
  if (!m.domain.is_list()) m.domain = rt::make_list();
  return m.domain.list();
}

rt::List& domain_list() {
  return *domain_ref();
}

// What is known of the domain without reading it. While the domain is a list this store made and
// holds alone, and its entries are the numbers first, first + 1, ... (a stack built by pushes), a
// removal knows which entries it renumbers without walking them. The run names its list through
// a weak handle, so that another list made at the same address is never taken for it; any list
// it does not describe, or one that someone else holds as well, is walked.
struct DomainRun {
  std::weak_ptr<rt::List> list;
  double first = 1;
  size_t length = 0;
};

struct DomainTables {
  DomainRun run;
};

DomainRun& run() {
  return framework_state().tables<DomainTables>().run;
}

bool run_describes(const rt::ListRef& d) {
  const DomainRun& r = run();
  return d && !r.list.owner_before(d) && !d.owner_before(r.list) && !r.list.expired() &&
         d.use_count() == 1 && d->size() == r.length;
}

// Every entry greater than `e` drops by one, so that the domain keeps naming the same electrons;
// an entry naming `e` itself becomes 0, which names no electron.
void renumber_after_removal(rt::List& d, double e) {
  for (rt::Value& entry : d) {
    if (!entry.is_number()) continue;
    const double n = entry.number();
    if (n == e)
      entry = 0;
    else if (n > e)
      entry = n - 1;
  }
}

// The electron index an entry names: a whole number from 1 to `table_size`, else 0.
size_t electron_index(const rt::Value& entry, size_t table_size) {
  if (!entry.is_number()) return 0;
  const double n = entry.number();
  if (n < 1 || n > static_cast<double>(table_size) || n != std::trunc(n)) return 0;
  return static_cast<size_t>(n);
}

// The position of the current element in the domain, 0 when the cursor is outside it.
size_t current_position() {
  const int64_t cursor = memory().cursor;
  if (cursor < 1 || static_cast<size_t>(cursor) > domain_list().size()) return 0;
  return static_cast<size_t>(cursor);
}

size_t current_electron() {
  const size_t p = current_position();
  if (p == 0) return 0;
  return electron_index(domain_list()[p - 1], element_tables().QZ_VARS.size());
}

void new_domain() {
  memory().domain = rt::make_list();
  memory().cursor = 0;
  run() = {memory().domain.list(), 1, 0};
}

// The list held by the variable slot 6 names; null when none is open or it holds no list.
rt::List* open_element_list() {
  const rt::Value& name = memory().element_list_name;
  if (!name.is_text()) return nullptr;
  rt::Value* var = rt::find_var(name.text());
  if (!var || !var->is_list()) return nullptr;
  return var->list().get();
}

}  // namespace

bool read_by_name(std::string_view name, rt::Value& out) {
  if (rt::FieldResolver* r = rt::field_resolver())
    if (r->current_field(rt::trim(name), out)) return true;
  if (const rt::Value* v = rt::find_var(name)) {
    out = *v;
    return true;
  }
  return false;
}

void load_into_variable(std::string_view name, const rt::Value& value) {
  if (rt::Value* var = rt::find_var(name))
    *var = value;
  else
    rt::public_var(name) = value;
}

void remove_electron(size_t e) {
  element_tables().QZ_VARS.remove(e);
  const rt::ListRef& d = domain_ref();
  const double removed = static_cast<double>(e);
  if (run_describes(d)) {
    DomainRun& r = run();
    if (r.length == 0 || removed > r.first + static_cast<double>(r.length) - 1) return;
    if (removed < r.first) {
      renumber_after_removal(*d, removed);
      r.first -= 1;  // still a run, one lower
      return;
    }
    r.list.reset();  // an entry inside the run becomes 0
  }
  renumber_after_removal(*d, removed);
}

void append_to_domain(size_t e) {
  const rt::ListRef& d = domain_ref();
  const double entry = static_cast<double>(e);
  DomainRun& r = run();
  // An empty list held by no one else starts a run whoever made it.
  if (!run_describes(d) && d->empty() && d.use_count() == 1) r = {d, entry, 0};
  if (run_describes(d) && entry == r.first + static_cast<double>(r.length))
    ++r.length;
  else
    r.list.reset();
  d->emplace_back(entry);
}

bool is_variable_name(std::string_view name) {
  const std::string n = rt::trim(name);
  if (n.empty()) return false;
  auto letter = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
  if (!letter(static_cast<unsigned char>(n[0]))) return false;
  for (unsigned char c : n)
    if (!letter(c) && !std::isdigit(c)) return false;
  return true;
}

void QZ_SELECT(const rt::Value& level, const rt::Value& name) {
  if (!level.is_number()) return;
  SystemMemoryRecord& m = memory();
  const double l = level.number();
  if (l == kAtomLevel) m.selected_atom = name;
  if (l == kShellLevel) m.selected_shell = name;
  if (l == kSubshellLevel) m.selected_subshell = name;
}

void QZ_LOADSUBSHELL() {
  const SubshellIds ids = find_selected_subshell(NameWay::Exact);
  const std::vector<size_t> electrons =
      element_tables().QZ_VARS.of_subshell(framework_state().active_index(), ids);
  rt::List entries;
  entries.reserve(electrons.size());
  for (size_t i : electrons) {
    const ElectronRecord& e = element_tables().QZ_VARS[i];
    if (e.is_variable() && is_variable_name(e.name)) load_into_variable(e.name, e.value);
    entries.emplace_back(static_cast<double>(i));
  }
  memory().domain = rt::make_list(std::move(entries));
  memory().cursor = electrons.empty() ? 0 : 1;
  run().list.reset();
}

void QZ_UPLOADSUBSHELL() {
  const SubshellIds ids = find_selected_subshell(NameWay::StartsWith);
  new_domain();
  // A field read may raise an error whose handler runs anything, removing electrons too: each
  // electron is found again by its serial before it is read and before its value is written, so
  // a value goes into the electron it was read for, or nowhere once that one is gone.
  std::vector<uint64_t> serials;
  {
    const ElectronTable& table = element_tables().QZ_VARS;
    for (size_t i : table.of_subshell(framework_state().active_index(), ids))
      serials.push_back(table.serial(i));
  }
  for (uint64_t serial : serials) {
    size_t i = element_tables().QZ_VARS.index_of(serial);
    if (i == 0) continue;
    const ElectronRecord& e = element_tables().QZ_VARS[i];
    if (!e.is_variable() || !is_variable_name(e.name)) continue;
    rt::Value value;
    const std::string name = e.name;
    if (!read_by_name(name, value)) continue;
    i = element_tables().QZ_VARS.index_of(serial);
    if (i != 0) element_tables().QZ_VARS.value(i) = std::move(value);
  }
}

rt::Value QZ_EID() {
  const size_t p = current_position();
  return p ? domain_list()[p - 1] : rt::Value(0);
}

int64_t QZ_ENUM() {
  return memory().cursor;
}

rt::Value QZ_ENAME() {
  const size_t i = current_electron();
  return i ? rt::Value(element_tables().QZ_VARS[i].name) : rt::Value("");
}

rt::Value QZ_EVALUE() {
  const size_t i = current_electron();
  return i ? element_tables().QZ_VARS[i].value : rt::Value("");
}

void QZ_SEVALUE(const rt::Value& value) {
  if (const size_t i = current_electron()) element_tables().QZ_VARS.value(i) = value;
}

int64_t QZ_AEC() {
  return static_cast<int64_t>(domain_list().size());
}

void QZ_GTFE() {
  memory().cursor = domain_list().empty() ? 0 : 1;
}

void QZ_GTLE() {
  memory().cursor = static_cast<int64_t>(domain_list().size());
}

void QZ_GTNE() {
  const int64_t length = static_cast<int64_t>(domain_list().size());
  int64_t& cursor = memory().cursor;
  cursor = cursor >= length ? length : cursor + 1;
}

void QZ_GTPE() {
  const int64_t length = static_cast<int64_t>(domain_list().size());
  int64_t& cursor = memory().cursor;
  if (length == 0)
    cursor = 0;
  else if (cursor > 1)
    cursor = std::min(cursor, length + 1) - 1;  // from beyond the list: onto its last entry
}

void QZ_DAE() {
  const size_t p = current_position();
  if (p == 0) return;
  const rt::ListRef& list = domain_ref();
  rt::List& d = *list;
  const size_t e = electron_index(d[p - 1], element_tables().QZ_VARS.size());
  memory().cursor = static_cast<int64_t>(p) - 1;
  if (e != 0 && run_describes(list)) {
    // Taking entry p out of first, first + 1, ... and lowering the ones above it by one leaves
    // first, first + 1, ... one shorter: the list loses its last entry, whichever p was.
    element_tables().QZ_VARS.remove(e);
    d.pop_back();
    --run().length;
    return;
  }
  run().list.reset();  // whatever it described, the list is now walked
  d.erase(d.begin() + static_cast<ptrdiff_t>(p) - 1);
  if (e != 0) remove_electron(e);
}

void QZ_DAAE() {
  rt::List& d = domain_list();
  if (d.empty()) return;
  ElectronTable& table = element_tables().QZ_VARS;
  std::vector<size_t> named;
  named.reserve(d.size());
  for (const rt::Value& entry : d)
    if (const size_t e = electron_index(entry, table.size())) named.push_back(e);
  table.remove_all(named);
  new_domain();
}

void QZ_OEL(const rt::Value& name) {
  memory().element_list_name = name;
}

void QZ_CEL() {
  memory().element_list_name = 0;
}

void QZ_AETL() {
  const rt::Value e = QZ_EID();
  if (rt::List* list = open_element_list()) list->push_back(e);
}

void QZ_DEFL() {
  const rt::Value e = QZ_EID();
  if (rt::List* list = open_element_list())
    std::erase_if(*list, [&e](const rt::Value& v) { return rt::same(v, e); });
}

void QZ_SETDOMAIN(const rt::Value& list) {
  // That very list, shared with the caller; anything but a list gives an empty domain.
  memory().domain = list.is_list() ? list : rt::make_list();
  memory().cursor = 0;
  run().list.reset();
}

void QZ_CLOSEDOMAIN() {
  new_domain();
}

}  // namespace qz
