#include "framework/elements/virtual_data_files.h"

#include <algorithm>
#include <optional>

#include "framework/core/trace_screen.h"
#include "framework/elements/atoms.h"
#include "framework/elements/domain.h"
#include "framework/elements/element_tables.h"
#include "platform/runtime/error.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

constexpr std::string_view kRecordName = "DATA_BLOCK";
constexpr char kPartSeparator = '_';
constexpr size_t kFieldName = 1;  // slots of a field descriptor in slot 9
constexpr size_t kFieldType = 2;
constexpr size_t kFieldLength = 3;

SystemMemoryRecord& memory() {
  return framework_state().QZ_SYSMEM;
}

bool file_open() {
  return !memory().vdf_name.empty();
}

// A slot of ids holds a number, or nil where its level found nothing.
rt::Value id_slot(ElementId id) {
  return id.known() ? rt::Value(static_cast<double>(id.value())) : rt::Value();
}
ElementId slot_id(const rt::Value& slot) {
  if (!slot.is_number()) return ElementId();
  const std::optional<long long> id = rt::clamp_whole(slot.number(), INT64_MIN, INT64_MAX);
  return id ? ElementId(*id) : ElementId();  // NaN names no id
}

SubshellIds data_ids() {
  const SystemMemoryRecord& m = memory();
  return {slot_id(m.data_atom_id), slot_id(m.data_shell_id), slot_id(m.data_subshell_id)};
}

bool starts_with(std::string_view text, std::string_view beginning) {
  return text.starts_with(beginning);  // case-sensitive, nothing trimmed
}

// The last definition whose name begins with `name`: a later one wins.
const VirtualDataFileDescriptor* last_definition(std::string_view name) {
  const auto& definitions = virtual_data_file_tables().QZ_VDFSA;
  auto it = std::find_if(definitions.rbegin(), definitions.rend(),
                         [name](const auto& d) { return starts_with(d.file_name, name); });
  return it == definitions.rend() ? nullptr : &*it;
}

// The fields named by the variable electrons of a details subshell, in table order.
rt::Value field_list(const FoundSubshell& details) {
  rt::List fields;
  const ElectronTable& table = element_tables().QZ_VARS;
  for (size_t i : table.of_subshell(details.server, details.ids)) {
    const ElectronRecord& e = table[i];
    if (!e.is_variable()) continue;
    VirtualFieldDescriptor f = split_field_name(e.name);
    fields.push_back(rt::make_list({std::move(f.name), std::move(f.type), std::move(f.length)}));
  }
  return rt::make_list(std::move(fields));
}

void show_open_screen(const std::string& name, const rt::Value& fields) {
  if (!framework_state().visible()) return;
  std::vector<std::string> lines = {" Open Virtual Data File...", "  " + name, "     Details :"};
  for (const rt::Value& f : *fields.list())
    for (size_t part : {kFieldName, kFieldType, kFieldLength})
      lines.push_back(rt::slot(f, part).text() + " ");
  show_trace_lines(lines);
}

// The value list of the current record, shared with its electron; null when there is no
// current record or its value is no list.
rt::ListRef current_values() {
  const size_t e = virtual_record_electron(memory().vdf_record);
  if (e == 0) return nullptr;
  return element_tables().QZ_VARS[e].value.list();
}

// While a condition is evaluated, its errors fail it without reaching the error block it found,
// which would end the program; only calls nested too deep go on to that block, since they end
// the search and every call it runs in. The block found is restored however the evaluation ends.
class ConditionErrors {
 public:
  ConditionErrors()
      : saved_(rt::set_error_block([this](const rt::Error& e) -> rt::Value {
          if (e.gen_code == rt::kErrCallDepth && saved_) return saved_(e);
          throw rt::ErrorThrown(e);
        })) {}
  ~ConditionErrors() { rt::set_error_block(std::move(saved_)); }
  ConditionErrors(const ConditionErrors&) = delete;
  ConditionErrors& operator=(const ConditionErrors&) = delete;

 private:
  rt::ErrorBlock saved_;
};

// A search condition, evaluated under name resolution. One that cannot be evaluated or that is
// not logical counts as false. Calls nested too deep (a condition calling a routine that
// searches again, without end) end the search with their error instead: counted false, each
// level would search every record again.
bool condition_holds(const rt::Value& condition) {
  if (!condition.is_text()) return false;
  ConditionErrors errors;
  try {
    return rt::eval(condition.text()).is_true();
  } catch (const rt::ErrorThrown& e) {
    if (e.error.gen_code == rt::kErrCallDepth) throw;
    return false;
  }
}

// Tests the numbers from `first` up to the count the search started with, each made current and
// loaded, against the condition in slot 19. The count stays when electrons leave the data
// subshell, so a number may have no record: nothing is loaded there, and the condition is still
// evaluated, on what the last load left. A failure leaves the last number tested current.
void search_from(int64_t first) {
  SystemMemoryRecord& m = memory();
  const int64_t last = m.vdf_record_count;
  for (int64_t k = first; k <= last; ++k) {
    m.vdf_record = k;
    QZ_LR();
    if (condition_holds(m.search_condition)) {
      m.search_result = true;
      return;
    }
  }
  m.search_result = false;
}

}  // namespace

VirtualFieldDescriptor split_field_name(std::string_view name) {
  const size_t first = name.find(kPartSeparator);
  const size_t second =
      first == std::string_view::npos ? first : name.find(kPartSeparator, first + 1);
  if (second == std::string_view::npos) return {std::string(name), {}, {}};
  return {std::string(name.substr(0, first)),
          std::string(name.substr(first + 1, second - first - 1)),
          std::string(name.substr(second + 1))};
}

rt::Value start_value(std::string_view type) {
  const std::string t = rt::upper(type);
  if (t.starts_with('N')) return 0;
  return "";  // C..., and any other type
}

size_t virtual_record_electron(int64_t k) {
  if (!file_open() || k < 1) return 0;
  return element_tables().QZ_VARS.nth_of_subshell(virtual_data_file_tables().data_server,
                                                  data_ids(), static_cast<size_t>(k));
}

void QZ_NVDF(std::string_view file_name, const rt::Value& details_atom,
             const rt::Value& details_shell, const rt::Value& details_subshell,
             const rt::Value& data_atom, const rt::Value& data_shell,
             const rt::Value& data_subshell) {
  const VirtualDataFileDescriptor& d = virtual_data_file_tables().QZ_VDFSA.emplace_back(
      VirtualDataFileDescriptor{std::string(file_name), details_atom, details_shell,
                                details_subshell, data_atom, data_shell, data_subshell});
  auto joined = [](const rt::Value& a, const rt::Value& s, const rt::Value& ss) {
    return trace_value_text(a) + " " + trace_value_text(s) + " " + trace_value_text(ss);
  };
  show_trace_screen(
      " Creating New Virtual Data File...",
      {{"     File Name :", d.file_name},
       {"     Details in :", joined(d.details_atom, d.details_shell, d.details_subshell)},
       {"     Data in :", joined(d.data_atom, d.data_shell, d.data_subshell)}});
}

void QZ_OVDF(std::string_view file_name) {
  SystemMemoryRecord& m = memory();
  if (starts_with(m.vdf_name, file_name)) return;  // open already, or the empty name
  const VirtualDataFileDescriptor* d = last_definition(file_name);
  if (!d) return;  // no definition: the open file stays as it was
  VirtualDataFileTables& files = virtual_data_file_tables();
  files.QZ_AREAS.push_back({m.area_number, std::string(file_name)});
  m.vdf_name = std::string(file_name);
  // The names are found among every server's atoms, then under the atom found.
  const FoundSubshell data = find_named_subshell(std::nullopt, NameWay::StartsWith, d->data_atom,
                                                 d->data_shell, d->data_subshell);
  files.data_server = data.server;
  m.data_atom_id = id_slot(data.ids.atom);
  m.data_shell_id = id_slot(data.ids.shell);
  m.data_subshell_id = id_slot(data.ids.subshell);
  const FoundSubshell details = find_named_subshell(
      std::nullopt, NameWay::StartsWith, d->details_atom, d->details_shell, d->details_subshell);
  m.details_atom_id = id_slot(details.ids.atom);
  m.details_shell_id = id_slot(details.ids.shell);
  m.details_subshell_id = id_slot(details.ids.subshell);
  m.vdf_fields = field_list(details);
  m.vdf_record = 0;
  m.vdf_record_count =
      static_cast<int64_t>(element_tables().QZ_VARS.count_of_subshell(data.server, data.ids));
  show_open_screen(m.vdf_name, m.vdf_fields);
}

std::string QZ_GAVDFNAME() {
  return memory().vdf_name;
}

double QZ_GAANUM() {
  return memory().area_number;
}

void QZ_SAREA(double area_number) {
  memory().area_number = area_number;
}

void QZ_CVDF() {
  SystemMemoryRecord& m = memory();
  m.vdf_name.clear();
  m.area_number = 0;
  m.vdf_fields = rt::make_list();
}

void QZ_ADDNR() {
  if (!file_open()) return;
  const SubshellIds ids = data_ids();
  // Without a data subshell a record would belong to no subshell: none is made.
  if (!ids.atom.known() || !ids.shell.known() || !ids.subshell.known()) return;
  State& s = framework_state();
  const int64_t server_index = virtual_data_file_tables().data_server;
  if (server_index < 1 || static_cast<size_t>(server_index) > s.QZ_SERVERS.size()) return;
  ServerRecord& server = s.QZ_SERVERS[static_cast<size_t>(server_index) - 1];
  SystemMemoryRecord& m = memory();
  ++server.electron_counter;
  ++m.vdf_record_count;
  m.vdf_record = m.vdf_record_count;
  rt::List values;
  for (const rt::Value& f : *m.vdf_fields.list())
    values.push_back(start_value(rt::slot(f, kFieldType).text()));
  element_tables().QZ_VARS.append({server_index, ids.atom, ids.shell, ids.subshell,
                                   server.electron_counter, kDataBlockElectron,
                                   std::string(kRecordName), rt::make_list(std::move(values))});
}

void QZ_DELTR() {
  SystemMemoryRecord& m = memory();
  const size_t e = virtual_record_electron(m.vdf_record);
  if (e == 0) return;
  remove_electron(e);
  --m.vdf_record;  // record 1 deleted: no current record
  --m.vdf_record_count;
}

void QZ_GOTOFR() {
  SystemMemoryRecord& m = memory();
  if (file_open() && m.vdf_record_count > 0) m.vdf_record = 1;
}

void QZ_GOTOLR() {
  SystemMemoryRecord& m = memory();
  if (file_open()) m.vdf_record = m.vdf_record_count;
}

void QZ_GOTONR() {
  SystemMemoryRecord& m = memory();
  if (file_open() && m.vdf_record < m.vdf_record_count) ++m.vdf_record;
}

void QZ_GOTOPR() {
  SystemMemoryRecord& m = memory();
  if (file_open() && m.vdf_record > 1) --m.vdf_record;
}

int64_t QZ_GRN() {
  return memory().vdf_record;
}

int64_t QZ_GRC() {
  return memory().vdf_record_count;
}

void QZ_LR() {
  const rt::ListRef values = current_values();
  if (!values) return;
  const rt::ListRef fields = memory().vdf_fields.list();
  for (size_t i = 0; i < fields->size(); ++i) {
    const std::string& name = rt::slot((*fields)[i], kFieldName).text();
    if (!is_variable_name(name)) continue;
    load_into_variable(name, i < values->size() ? (*values)[i] : rt::Value());
  }
}

void QZ_UR() {
  // Both lists are held here: a field read may raise an error whose handler changes anything.
  const rt::ListRef values = current_values();
  if (!values) return;
  const rt::ListRef fields = memory().vdf_fields.list();
  for (size_t i = 0; i < fields->size(); ++i) {
    const std::string name = rt::slot((*fields)[i], kFieldName).text();
    if (!is_variable_name(name)) continue;
    rt::Value value;
    if (!read_by_name(name, value)) continue;  // neither a field nor a variable: kept
    if (values->size() <= i) values->resize(i + 1);
    (*values)[i] = std::move(value);
  }
}

void QZ_SEARABOUT(const rt::Value& condition) {
  if (!file_open()) return;
  SystemMemoryRecord& m = memory();
  m.search_condition = condition;
  QZ_GOTOFR();
  if (m.vdf_record_count < 1) {
    m.search_result = false;
    return;
  }
  search_from(1);
}

void QZ_SEAROTHER() {
  if (!file_open()) return;
  SystemMemoryRecord& m = memory();
  if (!m.search_condition.is_text()) {
    m.search_result = false;  // no search before this one
    return;
  }
  search_from(m.vdf_record + 1);
}

rt::Value QZ_TAR() {
  return memory().search_result;
}

}  // namespace qz
