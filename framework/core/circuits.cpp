/*
 * Builds circuits, branches and resistances as records in the state's tables, each stamped with
 * the active server's index and counters. The constructors raise the active server's counter and
 * append a record, which becomes the current one; the setters find that record through
 * current_circuit or current_branch and change it. Outside code mode every operation returns
 * without a change, except that in veto mode the four naming operations first pass their name to
 * the veto fill seam.
 */
#include "framework/core/circuits.h"

#include "framework/core/trace_screen.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

bool code_mode() {
  return framework_state().flag3() == kCodeMode;
}

// Veto mode's fill of the current veto, when the vetoes have installed it.
void veto_fill(VetoFill what, std::string_view name) {
  const auto& fill = seams<CoreSeams>().veto_fill;
  // Both tests are needed: the mode decides, and an empty function, a seam not yet installed, is
  // skipped.
  if (framework_state().flag3() == kVetoMode && fill) fill(what, name);
}

// The record of `table` made by the active server with id `id`. Ids are unique per server, so
// the search runs from the end, where the record made last usually is.
template <typename Record, typename IdOf>
Record* find_current(std::vector<Record>& table, int64_t id, IdOf id_of) {
  // A QZ_AS that is not whole gives -1, which matches no record, so the search finds nothing.
  const int64_t server = framework_state().active_index();
  // Reverse search: the current record is usually the one appended last.
  for (auto it = table.rbegin(); it != table.rend(); ++it)
    if (it->server == server && id_of(*it) == id) return &*it;
  return nullptr;
}

}  // namespace

bool switch_on(std::string_view switch_text) {
  return rt::upper(rt::trim(switch_text)).starts_with("ON");
}

CircuitRecord* current_circuit() {
  ServerRecord* server = framework_state().active_server();
  // A counter of 0 means the server has defined none yet; ids start at 1.
  if (!server || server->circuit_counter == 0) return nullptr;
  return find_current(framework_state().QZ_CIRCUITS, server->circuit_counter,
                      [](const CircuitRecord& c) { return c.id; });
}

BranchRecord* current_branch() {
  ServerRecord* server = framework_state().active_server();
  if (!server || server->branch_counter == 0) return nullptr;
  return find_current(framework_state().QZ_BRANCHES, server->branch_counter,
                      [](const BranchRecord& b) { return b.id; });
}

void QZ_NEWCIRCUIT(std::string_view name) {
  veto_fill(VetoFill::Circuit, name);
  if (!code_mode()) return;
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  // Raised before the record is made, so the first circuit gets id 1 and the record's id equals
  // the counter that current_circuit looks for.
  ++server->circuit_counter;
  s.QZ_CIRCUITS.push_back(
      CircuitRecord{s.active_index(), server->circuit_counter, std::string(name), "", "OFF"});
  show_trace_screen(" Creating New CIRCUIT...",
                    {{" CIRCUIT NAME       : ", std::string(name)},
                     {" CIRCUIT ID         : ", server->circuit_counter}});
}

void QZ_MRESIS(std::string_view address) {
  veto_fill(VetoFill::MainResistance, address);
  if (!code_mode()) return;
  if (CircuitRecord* c = current_circuit()) c->main_resistance = std::string(address);
}

void QZ_MSWITCH(std::string_view switch_text) {
  if (!code_mode()) return;
  if (CircuitRecord* c = current_circuit()) c->switch_text = std::string(switch_text);
}

void QZ_NEWBRANCH(std::string_view name) {
  veto_fill(VetoFill::Branch, name);
  if (!code_mode()) return;
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  // Branch ids are not restarted per circuit: two circuits with one branch each give branch ids 1
  // and 2.
  ++server->branch_counter;
  // The circuit counter ties the branch to the circuit defined last; it is 0 when the server has
  // no circuit yet.
  s.QZ_BRANCHES.push_back(BranchRecord{s.active_index(), server->circuit_counter,
                                       server->branch_counter, std::string(name), 0, "OFF"});
  show_trace_screen(" Creating New BRANCH...", {{" BRANCH NAME       : ", std::string(name)},
                                                {" BRANCH ID         : ", server->branch_counter}});
}

void QZ_BPATO(const rt::Value& parallel) {
  if (!code_mode()) return;
  // The value is stored as given, whatever its type.
  if (BranchRecord* b = current_branch()) b->parallel = parallel;
}

void QZ_BSWITCH(std::string_view switch_text) {
  if (!code_mode()) return;
  if (BranchRecord* b = current_branch()) b->switch_text = std::string(switch_text);
}

void QZ_NRESIS(std::string_view name) {
  veto_fill(VetoFill::Resistance, name);
  if (!code_mode()) return;
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  ++server->resistance_counter;
  // Carries both the circuit and the branch counter, so a resistance belongs to the branch defined
  // last within the circuit defined last.
  s.QZ_RES.push_back(ResistanceRecord{s.active_index(), server->circuit_counter,
                                      server->branch_counter, server->resistance_counter,
                                      std::string(name)});
  show_trace_screen(" Creating New RESISTANCE...",
                    {{" RESISTANCE NAME       : ", std::string(name)},
                     {" RESISTANCE ID         : ", server->resistance_counter}});
}

}  // namespace qz
