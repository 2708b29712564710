/*
 * Acts only on the server record that QZ_AS names, fetched again by each operation. With no active
 * server, a setter does nothing and a getter of the work branch gives nil. The work circuit and
 * work branch are stored as 1-based positions and turned back into records at each use after a
 * range check, so a position that is past the end of its table behaves as none.
 */
#include "framework/run/run_control.h"

#include <string>

#include "framework/core/state.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

template <typename Set>
void on_own(Set set) {
  if (ServerRecord* server = framework_state().active_server()) set(*server);
}

// Names are compared trimmed and upper-cased: " c1 " matches "C1".
std::string key(std::string_view name) {
  return rt::upper(rt::trim(name));
}

// Positions of 0, below 0 or past the end of the table give null, so callers need only test the
// pointer.
CircuitRecord* work_circuit() {
  State& s = framework_state();
  const ServerRecord* server = s.active_server();
  if (!server || server->work_circuit < 1 ||
      static_cast<size_t>(server->work_circuit) > s.QZ_CIRCUITS.size())
    return nullptr;
  return &s.QZ_CIRCUITS[static_cast<size_t>(server->work_circuit) - 1];
}

BranchRecord* work_branch() {
  State& s = framework_state();
  const ServerRecord* server = s.active_server();
  if (!server || server->work_branch < 1 ||
      static_cast<size_t>(server->work_branch) > s.QZ_BRANCHES.size())
    return nullptr;
  return &s.QZ_BRANCHES[static_cast<size_t>(server->work_branch) - 1];
}

void set_direction(int64_t direction) {
  on_own([&](ServerRecord& s) { s.direction = direction; });
}

}  // namespace

void QZ_SHUTDOWN() {
  on_own([](ServerRecord& s) { s.shutdown = true; });
}
void QZ_RESTART() {
  on_own([](ServerRecord& s) { s.restart = true; });
}
void QZ_SDDOWN() {
  set_direction(1);
}
void QZ_SDUP() {
  set_direction(2);
}
void QZ_SDDU() {
  set_direction(3);
}
void QZ_SDUD() {
  set_direction(4);
}

void QZ_WCIRCUIT(std::string_view name) {
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  const int64_t own = s.active_index();
  const std::string wanted = key(name);
  // Only the active server's circuits are searched, and the first match in table order wins.
  // Without a match, the work circuit stays as it was.
  for (size_t i = 0; i < s.QZ_CIRCUITS.size(); ++i)
    if (s.QZ_CIRCUITS[i].server == own && key(s.QZ_CIRCUITS[i].name) == wanted) {
      server->work_circuit = static_cast<int64_t>(i + 1);
      return;
    }
}

void QZ_EWCIRCUIT() {
  on_own([](ServerRecord& s) { s.work_circuit = 0; });
}

void QZ_SMRES(std::string_view address) {
  if (CircuitRecord* c = work_circuit()) c->main_resistance = std::string(address);
}
void QZ_SMSON() {
  if (CircuitRecord* c = work_circuit()) c->switch_text = "ON";
}
void QZ_SMSOFF() {
  if (CircuitRecord* c = work_circuit()) c->switch_text = "OFF";
}

void QZ_WBRANCH(std::string_view name) {
  State& s = framework_state();
  const CircuitRecord* circuit = work_circuit();
  if (!circuit) return;
  const int64_t own = s.active_index();
  const std::string wanted = key(name);
  for (size_t i = 0; i < s.QZ_BRANCHES.size(); ++i) {
    const BranchRecord& b = s.QZ_BRANCHES[i];
    // Only branches of the work circuit are searched; a branch of the same name in another circuit
    // is never chosen.
    if (b.server == own && b.circuit_id == circuit->id && key(b.name) == wanted) {
      // There is an active server here, since work_circuit() returned a circuit.
      s.active_server()->work_branch = static_cast<int64_t>(i + 1);
      return;
    }
  }
}

void QZ_EWBRANCH() {
  on_own([](ServerRecord& s) { s.work_branch = 0; });
}
void QZ_SSON() {
  if (BranchRecord* b = work_branch()) b->switch_text = "ON";
}
void QZ_SSOFF() {
  if (BranchRecord* b = work_branch()) b->switch_text = "OFF";
}
void QZ_SPARALLEL(const rt::Value& value) {
  if (BranchRecord* b = work_branch()) b->parallel = value;
}

rt::Value QZ_GBSS() {
  const BranchRecord* b = work_branch();
  return b ? rt::Value(b->switch_text) : rt::Value();
}
rt::Value QZ_GPARALLEL() {
  const BranchRecord* b = work_branch();
  return b ? b->parallel : rt::Value();
}
rt::Value QZ_GACIRCUIT() {
  return framework_state().QZ_SYSMEM.firing_circuit;
}
rt::Value QZ_GABRANCH() {
  return framework_state().QZ_SYSMEM.firing_branch;
}
rt::Value QZ_GARES() {
  return framework_state().QZ_SYSMEM.firing_resistance;
}

}  // namespace qz
