/*
 * Reads and writes the communication slots of the active server's record, and reads the peer
 * server's fields from the system memory. The setters share one helper that takes a member
 * pointer. The reason tests share one helper that compares the last delivery's veto reason.
 */
#include "framework/comm/communication_state.h"

#include "framework/core/state.h"

namespace qz {

namespace {

// Only one reason is stored per server, so at most one of QZ_RTCON, QZ_RTSD and QZ_RTSV is true at
// a time. All three are false when no server is active.
bool veto_reason_is(int reason) {
  const ServerRecord* server = framework_state().active_server();
  return server && server->veto_reason == reason;
}

// The member pointer lets the three setters share one null check; for example, QZ_SICH passes
// &ServerRecord::input_channel.
void set_own(std::string ServerRecord::*slot, std::string_view value) {
  if (ServerRecord* server = framework_state().active_server()) server->*slot = std::string(value);
}

}  // namespace

void QZ_SICH(std::string_view channel) {
  set_own(&ServerRecord::input_channel, channel);
}
void QZ_RECVETO(std::string_view veto) {
  set_own(&ServerRecord::receive_veto, veto);
}
void QZ_SENVETO(std::string_view veto) {
  set_own(&ServerRecord::send_veto, veto);
}

bool QZ_RTCON() {
  return veto_reason_is(kConnectionRequest);
}
bool QZ_RTSD() {
  return veto_reason_is(kDataArrived);
}
bool QZ_RTSV() {
  return veto_reason_is(kVetoArrived);
}

std::string QZ_RVNAME() {
  const ServerRecord* server = framework_state().active_server();
  return server ? server->received_veto : std::string();
}

// The peer getters read the system memory, not a server record, so they need no active server.
std::string QZ_GSSNAME() {
  return framework_state().QZ_SYSMEM.peer_name;
}
std::string QZ_GSSTYPE() {
  return framework_state().QZ_SYSMEM.peer_type_keyword;
}
std::string QZ_GSSEV() {
  return framework_state().QZ_SYSMEM.peer_eigenvalue;
}

}  // namespace qz
