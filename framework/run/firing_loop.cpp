/*
 * Runs the firing loop as nested walks: passes over the active server's circuits, then each
 * switched-on circuit's branches, then each branch's resistances, forward or backward by the
 * server's direction. Every walk jumps over non-matching positions with FiringIndex, and it reads
 * the table sizes, the State and QZ_AS again after each call, because handlers may append records,
 * change QZ_AS or make a new State. A Walk result carries End up through every level once the
 * server shuts down. Left means the restart flag cut a walk short, and it unwinds to the circuit
 * walk, where the flag is cleared.
 */
#include "framework/run/firing_loop.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "framework/comm/mailbox_poll.h"
#include "framework/comm/server_types.h"
#include "framework/core/call_by_address.h"
#include "framework/core/circuits.h"
#include "framework/core/state.h"
#include "framework/run/firing_index.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

// Done: the walk reached its end; Left: the stop test said to leave.
enum class Walk { Done, Left, End };  // End: QZ_FIREON returns

using Positions = FiringIndex::Positions;

// The plain loop "for each position of the table: fire it when it matches; after every position,
// matching or not, leave when `stop` says so", over the index of the matching positions. Between
// two matching positions nothing can change the flag `stop` tests, so one test stands for the
// non-matching positions in between (there is such a test only when there are such positions).
// `matching` is asked again at each step: a handler may append to the table or change QZ_AS.
Walk walk_forward(const std::function<const Positions&()>& matching,
                  const std::function<size_t()>& size, const std::function<Walk(size_t)>& fire,
                  const std::function<bool()>& stop) {
  size_t pos = 1;
  while (pos <= size()) {
    const Positions& m = matching();
    const auto it = std::lower_bound(m.begin(), m.end(), pos);
    // The first matching position at or after pos, capped one past the end; e.g. matches {2,5},
    // pos 3, size 4: next is 5, which is size+1, so the walk ends after one stop test.
    const size_t next = it == m.end() ? size() + 1 : std::min(*it, size() + 1);
    // pos itself does not match: a single stop test covers the run of positions being skipped.
    if (next > pos) {
      if (stop()) return Walk::Left;
      pos = next;
      continue;
    }
    if (fire(pos) == Walk::End) return Walk::End;
    if (stop()) return Walk::Left;
    ++pos;
  }
  return Walk::Done;
}

// The same from position `from` down to 1.
Walk walk_backward(size_t from, const std::function<const Positions&()>& matching,
                   const std::function<Walk(size_t)>& fire, const std::function<bool()>& stop) {
  size_t pos = from;
  while (pos >= 1) {
    const Positions& m = matching();
    const auto it = std::upper_bound(m.begin(), m.end(), pos);
    // The last matching position at or before pos, 0 when there is none; e.g. matches {2,5}, pos
    // 4: prev is 2.
    const size_t prev = it == m.begin() ? 0 : *(it - 1);
    if (prev < pos) {
      if (stop()) return Walk::Left;
      pos = prev;
      continue;
    }
    if (fire(pos) == Walk::End) return Walk::End;
    if (stop()) return Walk::Left;
    --pos;
  }
  return Walk::Done;
}

bool blank(std::string_view text) {
  return rt::trim(text).empty();
}

void call_unless_blank(const std::string& address) {
  if (!blank(address)) QZ_CALLR(address);
}

// The loop ends when the active server is shut down, or when QZ_AS names no server.
bool shut_down() {
  // A QZ_AS that names no server also counts as shut down.
  const ServerRecord* server = framework_state().active_server();
  return !server || server->shutdown;
}

bool restart_set() {
  const ServerRecord* server = framework_state().active_server();
  return server && server->restart;
}

int64_t active() {
  return framework_state().active_index();
}

class FiringRun {
 public:
  void run();

 private:
  Walk circuit(size_t position);
  Walk branch(size_t position, int64_t circuit_id, const std::string& circuit_name,
              const std::string& circuit_main);
  Walk forward(int64_t circuit_id, int64_t branch_id, const std::string& prefix,
               const std::string& circuit_main);
  Walk backward(int64_t circuit_id, int64_t branch_id, const std::string& prefix,
                const std::string& circuit_main);
  void poll_with_saved_area();
  // Sets the firing position to resistance `k` and gives its address.
  static std::string resistance_address(size_t k, const std::string& prefix);

  // Looked up at each use: a handler may even have made a new State (QZ_ON).
  static FiringIndex& index() { return run_tables().index; }
  std::string server_main_;
};

void FiringRun::run() {
  State& s = framework_state();
  // The server's main resistance is read once, called once before the first pass, and used by
  // every backward firing.
  if (const ServerRecord* server = s.active_server()) server_main_ = server->main_resistance;
  call_unless_blank(server_main_);
  // Nothing is fired when QZ_SYSWORK gives false, or when there are no circuits at all at the
  // start.
  if (!QZ_SYSWORK()) return;
  if (s.QZ_CIRCUITS.empty()) return;
  // Each pass runs the idle entries, then the mailbox poll, then the circuit walk. A restart
  // repeats only the circuit walk, from the first circuit, without a new poll.
  while (true) {
    QZ_DOEVENTS();
    poll_with_saved_area();
    Walk w;
    do {
      w = walk_forward([&]() -> const Positions& { return index().circuits_of(active()); },
                       [] { return framework_state().QZ_CIRCUITS.size(); },
                       [&](size_t i) { return circuit(i); },
                       [] {
                         // Only this level clears the restart flag. The inner walks just read it,
                         // so a restart set anywhere unwinds to here.
                         if (!restart_set()) return false;
                         framework_state().active_server()->restart = false;
                         return true;
                       });
    } while (w == Walk::Left);
    if (w == Walk::End || shut_down()) return;
  }
}

void FiringRun::poll_with_saved_area() {
  SystemMemoryRecord& m = framework_state().QZ_SYSMEM;
  const std::string alias = dbf::alias();
  // The record number is read only while some alias is selected; it is 0 otherwise.
  const int recno = alias.empty() ? 0 : dbf::recno();
  m.saved_area_valid = true;
  m.saved_alias = alias;
  m.saved_recno = recno;
  QZ_CVSER();
  // Fetched again because QZ_CVSER may have made a new State, so the earlier reference may no
  // longer be the live record.
  SystemMemoryRecord& after = framework_state().QZ_SYSMEM;
  after.saved_area_valid = false;
  after.saved_alias.clear();
  after.saved_recno = 0;
  // Only while its table is still open: a handler may have closed it.
  if (!alias.empty() && dbf::area_of(alias) != 0) {
    dbf::select_alias(alias);
    dbf::go(recno);
  }
}

Walk FiringRun::circuit(size_t position) {
  State& s = framework_state();
  // Copied because a handler may append to QZ_CIRCUITS and move its records.
  const CircuitRecord c = s.QZ_CIRCUITS[position - 1];
  s.QZ_SYSMEM.firing_circuit = c.name;
  s.QZ_SYSMEM.firing_branch = "No branch";
  s.QZ_SYSMEM.firing_resistance = "No resistance";
  call_unless_blank(c.main_resistance);
  // The circuit's main resistance may itself have shut the server down.
  if (shut_down()) return Walk::End;
  // With no branches in any table, or with the circuit's switch text not on, the circuit's
  // branches are skipped.
  if (framework_state().QZ_BRANCHES.empty() || !switch_on(c.switch_text)) return Walk::Done;
  const Walk w = walk_forward(
      [&]() -> const Positions& { return index().branches_of(active(), c.id); },
      [] { return framework_state().QZ_BRANCHES.size(); },
      [&](size_t j) { return branch(j, c.id, c.name, c.main_resistance); }, restart_set);
  // Left from the branch walk turns into Done, so the circuit walk's own stop test finds the
  // restart flag still set and clears it.
  return w == Walk::End ? Walk::End : Walk::Done;
}

Walk FiringRun::branch(size_t position, int64_t circuit_id, const std::string& circuit_name,
                       const std::string& circuit_main) {
  State& s = framework_state();
  // The direction is read again for each branch; with no active server it is 1.
  const int64_t direction = s.active_server() ? s.active_server()->direction : 1;
  const BranchRecord b = s.QZ_BRANCHES[position - 1];
  s.QZ_SYSMEM.firing_branch = b.name;
  if (s.QZ_RES.empty() || !switch_on(b.switch_text)) return Walk::Done;
  // E.g. circuit "C1" and branch "B1" give "Circuits\C1\B1\", and resistance "R1" is then called
  // at "Circuits\C1\B1\R1".
  const std::string prefix = "Circuits\\" + circuit_name + "\\" + b.name + "\\";
  // Direction 3 fires forward, then backward; 2 and 4 fire backward only; any other value fires
  // nothing in the branch.
  if (direction == 1 || direction == 3)
    if (forward(circuit_id, b.id, prefix, circuit_main) == Walk::End) return Walk::End;
  if (direction == 2 || direction == 3 || direction == 4)
    if (backward(circuit_id, b.id, prefix, circuit_main) == Walk::End) return Walk::End;
  return Walk::Done;
}

std::string FiringRun::resistance_address(size_t k, const std::string& prefix) {
  State& s = framework_state();
  const std::string name = s.QZ_RES[k - 1].name;
  s.QZ_SYSMEM.firing_resistance = name;
  return prefix + name;
}

Walk FiringRun::forward(int64_t circuit_id, int64_t branch_id, const std::string& prefix,
                        const std::string& circuit_main) {
  // Forward firing calls the circuit's main resistance before and after the resistance, and it
  // tests for shutdown after every call.
  auto fire = [&](size_t k) {
    const std::string address = resistance_address(k, prefix);
    if (shut_down()) return Walk::End;
    call_unless_blank(circuit_main);
    if (shut_down()) return Walk::End;
    QZ_CALLR(address);
    if (shut_down()) return Walk::End;
    call_unless_blank(circuit_main);
    if (shut_down()) return Walk::End;
    QZ_DOEVENTS();
    return shut_down() ? Walk::End : Walk::Done;
  };
  return walk_forward(
      [&]() -> const Positions& { return index().resistances_of(active(), circuit_id, branch_id); },
      [] { return framework_state().QZ_RES.size(); }, fire, restart_set);
}

Walk FiringRun::backward(int64_t circuit_id, int64_t branch_id, const std::string& prefix,
                         const std::string& circuit_main) {
  // Backward firing calls the server's main resistance before and the circuit's after, and it
  // tests for shutdown only at the end.
  auto fire = [&](size_t k) {
    const std::string address = resistance_address(k, prefix);
    call_unless_blank(server_main_);
    QZ_CALLR(address);
    call_unless_blank(circuit_main);
    QZ_DOEVENTS();
    return shut_down() ? Walk::End : Walk::Done;
  };
  // Starts from the size at this moment, so entries appended during the walk lie beyond it and are
  // not fired.
  return walk_backward(
      framework_state().QZ_RES.size(),
      [&]() -> const Positions& { return index().resistances_of(active(), circuit_id, branch_id); },
      fire, restart_set);
}

}  // namespace

void QZ_FIREON() {
  FiringRun().run();
}

void QZ_DOEVENTS() {
  State& s = framework_state();
  if (s.QZ_IDLE.empty()) return;
  // QZ_AS is saved here because every entry replaces it with its own server.
  const rt::Value saved = *s.vars().QZ_AS;
  // The size is read at each step, so entries appended while the idle entries run are run in this
  // same call.
  for (size_t i = 0; i < framework_state().QZ_IDLE.size(); ++i) {
    State& now = framework_state();
    const ServerRecord* server = now.active_server();
    // After the first entry, the server tested here is the previous entry's server, unless its
    // handler changed QZ_AS.
    if (server && server->shutdown) continue;
    const IdleEntry entry = now.QZ_IDLE[i];
    *now.vars().QZ_AS = entry.server;
    QZ_CALLR(entry.address);
  }
  *framework_state().vars().QZ_AS = saved;
}

void QZ_SLEEPT(std::string_view seconds) {
  // Beyond a year the wait is a year: longer ones would overflow the clock's count.
  constexpr double kLongestWait = 365.0 * 24 * 60 * 60;
  const double wait = std::min(rt::val(seconds), kLongestWait);
  // Written as a negation, so a NaN also returns at once.
  if (!(wait > 0)) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(wait));
  // While there are idle entries they run back to back until the end time. Otherwise the thread
  // sleeps, and the clock is checked again afterwards.
  while (Clock::now() < end) {
    if (framework_state().QZ_IDLE.empty()) {
      std::this_thread::sleep_until(end);
      continue;
    }
    QZ_DOEVENTS();
  }
}

}  // namespace qz
