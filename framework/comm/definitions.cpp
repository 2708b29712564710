/*
 * Defines vetoes, channels and connections for the active server, and fills their slots as circuit
 * and element definitions arrive. Each define increases the server's own counter for its kind,
 * appends a record with the server's index and the new id, and shows a trace screen. Later setters
 * find that record again by scanning back for the server's last entry. QZ_SCC searches from the
 * front over every server, while last_veto_of searches from the back over one server; both match
 * by name prefix.
 */
#include "framework/comm/definitions.h"

#include <cmath>

#include "framework/comm/comm_tables.h"
#include "framework/comm/name_match.h"
#include "framework/core/state.h"
#include "framework/core/trace_screen.h"

namespace qz {

namespace {

bool veto_mode() {
  return framework_state().flag3() == kVetoMode;
}
bool connection_mode() {
  return framework_state().flag3() == kConnectionMode;
}

// The last record of `table` that the active server made; null when it has made none.
template <typename Record>
Record* current_record(std::vector<Record>& table) {
  // The search runs from the end, so the latest record of the active server is found even when
  // other servers appended after it.
  const int64_t server = framework_state().active_index();
  for (auto it = table.rbegin(); it != table.rend(); ++it)
    if (it->server == server) return &*it;
  return nullptr;
}

struct TraceLabels {
  std::string_view title;
  std::string_view name;
  std::string_view id;
};

// Increases the active server's `counter` and appends a record of that server with the new id
// and `name`, its other slots at their initial values.
template <typename Record>
void define(std::vector<Record>& table, int64_t ServerRecord::*counter, std::string_view name,
            const TraceLabels& labels) {
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  // With no active server, nothing is counted, appended or traced.
  if (!server) return;
  // The counter belongs to the server, so ids rise by one within each server and kind, and two
  // servers can each own a veto with the same id.
  const int64_t id = ++(server->*counter);
  Record record;
  record.server = s.active_index();
  record.id = id;
  record.name = std::string(name);
  table.push_back(std::move(record));
  show_trace_screen(labels.title, {{labels.name, std::string(name)}, {labels.id, id}});
}

}  // namespace

std::string veto_address(const VetoRecord& veto) {
  constexpr std::string_view kCircuits = "Circuits\\";
  std::string address;
  // Reserves the prefix, the three names and the two separators in advance. For example, circuit
  // "Main", branch "B" and resistance "R" give "Circuits\Main\B\R".
  address.reserve(kCircuits.size() + veto.circuit.size() + veto.branch.size() +
                  veto.resistance.size() + 2);
  address.append(kCircuits).append(veto.circuit).append(1, '\\').append(veto.branch);
  address.append(1, '\\').append(veto.resistance);
  return address;
}

std::optional<size_t> last_veto_of(int64_t server, std::string_view prefix) {
  const std::vector<VetoRecord>& vetoes = comm_tables().QZ_VETOS;
  // The test i-- > 0 checks before it decrements, so the body sees size-1 down to 0, and an empty
  // table never enters the loop.
  for (size_t i = vetoes.size(); i-- > 0;)
    if (vetoes[i].server == server && begins_with_upper(vetoes[i].name, prefix)) return i;
  return std::nullopt;
}

void QZ_NEWVETO(std::string_view name) {
  if (veto_mode())
    define(comm_tables().QZ_VETOS, &ServerRecord::veto_counter, name,
           {" Creating New VETO...", " VETO NAME       : ", " VETO ID         : "});
}

void QZ_VTYPE(const rt::Value& type) {
  if (!veto_mode()) return;
  if (VetoRecord* veto = current_record(comm_tables().QZ_VETOS)) veto->type = type;
}

void QZ_NEWCHANNEL(std::string_view name) {
  if (veto_mode())
    define(comm_tables().QZ_CHANNELS, &ServerRecord::channel_counter, name,
           {" Creating New CHANNEL...", " CHANNEL NAME       : ", " CHANNEL ID         : "});
}

void QZ_CHTYPE(const rt::Value& type) {
  if (!veto_mode()) return;
  if (ChannelRecord* channel = current_record(comm_tables().QZ_CHANNELS)) channel->type = type;
}

void QZ_NEWCONNECTION(std::string_view name) {
  if (connection_mode())
    define(
        comm_tables().QZ_CONNECTIONS, &ServerRecord::connection_counter, name,
        {" Creating New CONNECTION...", " CONNECTION NAME       : ", " CONNECTION ID         : "});
}

void QZ_CONTYPE(const rt::Value& type) {
  if (!connection_mode()) return;
  if (ConnectionRecord* c = current_record(comm_tables().QZ_CONNECTIONS)) c->type = type;
}

void QZ_CONSET(const rt::Value& value, const rt::Value& k) {
  // A k that is not a number, such as the text "5", is ignored.
  if (!connection_mode() || !k.is_number()) return;
  const double n = k.number();
  // k must be whole and within 1..8: 2.5, 0 and 9 are ignored. A k of 5 sets settings[4], which is
  // slot 9, the atom of the variable address.
  if (n != std::trunc(n) || n < 1 || n > kConnectionSetSlots) return;
  if (ConnectionRecord* c = current_record(comm_tables().QZ_CONNECTIONS))
    c->settings[static_cast<size_t>(n) - 1] = value;
}

void QZ_CONSERVER(std::string_view name) {
  if (!connection_mode()) return;
  if (ConnectionRecord* c = current_record(comm_tables().QZ_CONNECTIONS))
    rt::append(c->targets, std::string(name));
}

void fill_current_veto(VetoFill what, std::string_view name) {
  if (!veto_mode()) return;
  VetoRecord* veto = current_record(comm_tables().QZ_VETOS);
  if (!veto) return;
  switch (what) {
    case VetoFill::Circuit:
      veto->circuit = std::string(name);
      break;
    case VetoFill::Branch:
      veto->branch = std::string(name);
      break;
    case VetoFill::MainResistance:
    // The main resistance and an ordinary resistance fill the same field, so the later fill
    // overwrites the earlier one.
    case VetoFill::Resistance:
      veto->resistance = std::string(name);
      break;
  }
}

void fill_current_element(ElementFillMode mode, ElementLevel level, std::string_view name) {
  // Connection mode goes through QZ_CONSET, which checks the mode and finds the current connection
  // itself. Atom maps to 5, shell to 6, and any other level to 7.
  if (mode == ElementFillMode::Connection) {
    const int64_t k = level == ElementLevel::Atom    ? kConnectionAtom
                      : level == ElementLevel::Shell ? kConnectionShell
                                                     : kConnectionSubshell;
    // k is wrapped as a number because QZ_CONSET ignores any k that is not a number.
    QZ_CONSET(std::string(name), static_cast<double>(k));
    return;
  }
  // Any mode other than veto mode stops here, so this path never touches a channel in another
  // mode.
  if (!veto_mode()) return;
  ChannelRecord* channel = current_record(comm_tables().QZ_CHANNELS);
  if (!channel) return;
  std::string& slot = level == ElementLevel::Atom    ? channel->atom
                      : level == ElementLevel::Shell ? channel->shell
                                                     : channel->subshell;
  slot = std::string(name);
}

bool QZ_SCC(std::string_view atom, std::string_view shell, std::string_view subshell,
            std::string_view variable) {
  State& s = framework_state();
  const std::vector<ConnectionRecord>& connections = comm_tables().QZ_CONNECTIONS;
  // Connections of every server are checked in table order; the first one whose four parts all
  // match is selected.
  for (size_t i = 0; i < connections.size(); ++i) {
    const ConnectionRecord& c = connections[i];
    // The slots hold values rather than texts, so each is read through name_text before the prefix
    // test.
    if (begins_with_upper(name_text(c.slot(kConnectionAtom)), atom) &&
        begins_with_upper(name_text(c.slot(kConnectionShell)), shell) &&
        begins_with_upper(name_text(c.slot(kConnectionSubshell)), subshell) &&
        begins_with_upper(name_text(c.slot(kConnectionVariable)), variable)) {
      // The selection is stored 1-based, as the framework counts, so the first connection gives 1.
      s.QZ_SYSMEM.selected_connection = static_cast<int64_t>(i + 1);
      return true;
    }
  }
  return false;
}

}  // namespace qz
