// The few steps a program takes to stand up a server that talks through the mailbox, shared by
// the test fixtures and the ring program (tests/framework/comm/mailbox_ring.cpp): a receive veto
// bound to a handler, an input channel, and a connection to chosen targets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/comm/comm_tables.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/core/call_by_address.h"
#include "framework/core/circuits.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/variables.h"

namespace qz_mailbox {

// A veto `name` of the active server, its handler `then` bound for that server (replacing a
// handler of that name that a forked child inherited).
inline void bind_veto(const std::string& name, std::function<void()> then) {
  rt::public_var("QZ_FLAG3") = 3;  // veto mode
  qz::QZ_NEWVETO(name);
  qz::QZ_NEWCIRCUIT("C");
  qz::QZ_NEWBRANCH("B");
  qz::QZ_NRESIS(name);
  const std::string routine = name + "_" + std::to_string(qz::framework_state().active_index());
  rt::replace_routine(routine, [then](std::span<const rt::Value>) -> rt::Value {
    then();
    return {};
  });
  qz::QZ_NEWR(routine + "()", "Circuits\\C\\B\\" + name);
  rt::public_var("QZ_FLAG3") = 0;
}

// A new Slave server `name`, made active, whose receive veto RECV runs `on_receive`, with an
// input channel IN for its data blocks. Its index.
inline int64_t make_server(const std::string& name, std::function<void()> on_receive) {
  qz::QZ_NEWSERVER(name, "Slave", "E" + name);
  const int64_t index = qz::framework_state().active_index();
  qz::QZ_RECVETO("RECV");
  bind_veto("RECV", std::move(on_receive));
  rt::public_var("QZ_FLAG3") = 3;
  qz::QZ_NEWCHANNEL("IN");
  qz::QZ_SICH("IN");
  rt::public_var("QZ_FLAG3") = 0;
  return index;
}

// Selects a new connection of the active server to `targets`; the mode is 0 afterwards. False
// when it could not be selected.
inline bool select_connection(const std::vector<std::string>& targets) {
  rt::public_var("QZ_FLAG3") = 4;  // connection mode
  const std::string name = "CON" + std::to_string(qz::comm_tables().QZ_CONNECTIONS.size() + 1);
  qz::QZ_NEWCONNECTION(name);
  qz::QZ_CONSET(name, qz::kConnectionVariable);
  for (const std::string& t : targets) qz::QZ_CONSERVER(t);
  const bool selected = qz::QZ_SCC("", "", "", name);
  rt::public_var("QZ_FLAG3") = 0;
  return selected;
}

}  // namespace qz_mailbox
