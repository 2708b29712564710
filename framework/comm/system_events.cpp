/*
 * Keeps the handler lists of the 23 system events and raises them. Registering appends an entry
 * with the handler address, the type number, the net name and the current QZ_AS value; removing
 * erases entries by prefix. Raising walks the event's list only while system events are switched
 * on, calling each handler whose net matches the current net. The event_feedback flag carries each
 * handler's answer back: it is read after every call and set to true again, so the result is the
 * last called handler's answer, or true when none ran.
 */
#include "framework/comm/system_events.h"

#include <cmath>
#include <vector>

#include "framework/comm/active_server_scope.h"
#include "framework/comm/nets.h"
#include "framework/comm/server_types.h"
#include "framework/core/call_by_address.h"
#include "framework/core/state.h"
#include "platform/runtime/text.h"

namespace qz {

// Indexed by event number minus one, as register_builtin reads it; the header's three ranges split
// it into data, code and veto events.
const std::array<std::string_view, 23> kSystemEventAddresses = {
    "Circuits\\networks_data_events\\Atoms_Events\\atom_open",
    "Circuits\\networks_data_events\\Atoms_Events\\atom_close",
    "Circuits\\networks_data_events\\Shells_Events\\shell_open",
    "Circuits\\networks_data_events\\Shells_Events\\shell_close",
    "Circuits\\networks_data_events\\SubShells_Events\\subshell_open",
    "Circuits\\networks_data_events\\SubShells_Events\\subshell_close",
    "Circuits\\networks_data_events\\SubShells_Events\\electron_add",
    "Circuits\\networks_data_events\\SubShells_Events\\electron_delete",
    "Circuits\\networks_data_events\\SubShells_Events\\electron_read",
    "Circuits\\networks_data_events\\SubShells_Events\\electron_change",
    "Circuits\\networks_data_events\\Vessels_Events\\vessel_open",
    "Circuits\\networks_data_events\\Vessels_Events\\vessel_close",
    "Circuits\\networks_data_events\\Reactions_Events\\Reaction_open",
    "Circuits\\networks_data_events\\Reactions_Events\\Reaction_close",
    "Circuits\\networks_Code_events\\Circuit_Events\\Circuit_Start",
    "Circuits\\networks_Code_events\\Circuit_Events\\Circuit_end",
    "Circuits\\networks_Code_events\\Branch_Events\\Branch_Start",
    "Circuits\\networks_Code_events\\Branch_Events\\Branch_end",
    "Circuits\\networks_Code_events\\Resistances_Events\\Resistance_Start",
    "Circuits\\networks_Code_events\\Resistances_Events\\Resistance_end",
    "Circuits\\networks_veto_events\\Veto_Events\\Veto_request",
    "Circuits\\networks_veto_events\\Veto_Events\\Veto_accepted",
    "Circuits\\networks_veto_events\\Veto_Events\\Veto_refused",
};

namespace {

// The handler list of an event number; null for a number outside 1 to 23 or not whole.
std::vector<SystemEventEntry>* event_list(const rt::Value& event) {
  // A value that is not a number, nil or text for instance, names no list.
  if (!event.is_number()) return nullptr;
  const double n = event.number();
  std::vector<std::vector<SystemEventEntry>>& lists = framework_state().QZ_QZSYS;
  // A NaN fails the first test, since NaN never equals itself; 2.5 fails it too, and 0 or 24 fall
  // outside the range, whose top is the list count reset_state sets.
  if (n != std::trunc(n) || n < 1 || n > static_cast<double>(lists.size())) return nullptr;
  // Event 1 lives at index 0.
  return &lists[static_cast<size_t>(n) - 1];
}

// The table is indexed unchecked here, so first and last must lie within 1 to 23.
void register_builtin(int first, int last) {
  // Read once, so every event of the range gets the same type number.
  const double type = QZ_SERTYPE();
  for (int n = first; n <= last; ++n)
    QZ_SYSADD(n, kSystemEventAddresses[static_cast<size_t>(n) - 1], type,
              std::string(framework_state().QZ_SYSMEM.net_name));
}

}  // namespace

void QZ_SYSON() {
  framework_state().QZ_SYSMEM.system_events = true;
}
void QZ_SYSOFF() {
  framework_state().QZ_SYSMEM.system_events = false;
}
bool QZ_SYSSTATUS() {
  return framework_state().QZ_SYSMEM.system_events;
}
void QZ_SFON() {
  framework_state().QZ_SYSMEM.event_feedback = true;
}
void QZ_SFOFF() {
  framework_state().QZ_SYSMEM.event_feedback = false;
}

void QZ_SYSADD(const rt::Value& event, std::string_view address, double type,
               std::string_view net) {
  std::vector<SystemEventEntry>* list = event_list(event);
  if (!list) return;
  // The QZ_AS value stored here is the server QZ_SYSRUN makes active for this handler; appending
  // means handlers run in the order they were added.
  list->push_back(SystemEventEntry{std::string(address), type, std::string(net),
                                   framework_state().vars().QZ_AS->number()});
}

void QZ_SYSDEL(const rt::Value& event, std::string_view address, double type,
               std::string_view net) {
  std::vector<SystemEventEntry>* list = event_list(event);
  if (!list) return;
  // The remaining entries keep their order; an empty address and an empty net match every entry of
  // that type.
  std::erase_if(*list, [&](const SystemEventEntry& e) {
    return e.handler_address.starts_with(address) && e.server_type == type &&
           e.net_name.starts_with(net);
  });
}

bool QZ_SYSRUN(const rt::Value& event) {
  bool result = true;
  State& s = framework_state();
  // With system events off, or an event number naming no list, nothing is called and the answer is
  // true.
  if (!s.QZ_SYSMEM.system_events || !event_list(event)) return result;
  // Both sides are trimmed and upper-cased, so an entry for " net1" runs when the current net is
  // "NET1 ".
  const std::string net = rt::upper(rt::trim(QZ_GETNETNAME()));
  // By index over the list's current length: a handler may add or remove entries of this event.
  for (size_t i = 0; i < event_list(event)->size(); ++i) {
    // Copied, not referenced: a handler that adds entries can reallocate the list and leave a
    // reference dangling.
    const SystemEventEntry entry = (*event_list(event))[i];
    if (rt::upper(rt::trim(entry.net_name)) != net) continue;
    {
      // The scope ends before the feedback is read, so the raising server is active again for the
      // next entry.
      ActiveServerScope on_behalf(entry.server);
      QZ_CALLR(entry.handler_address);
    }
    // Example: handler A calls QZ_SFOFF, handler B does not; after A the result is false, after B
    // it is true again.
    result = s.QZ_SYSMEM.event_feedback;
    // Each handler starts from true, so one that never calls QZ_SFOFF answers true.
    s.QZ_SYSMEM.event_feedback = true;
  }
  return result;
}

void QZ_SRDATA() {
  register_builtin(kFirstDataEvent, kLastDataEvent);
}
void QZ_SRCODE() {
  register_builtin(kFirstCodeEvent, kLastCodeEvent);
}
void QZ_SRVETO() {
  register_builtin(kFirstVetoEvent, kLastVetoEvent);
}

}  // namespace qz
