/*
 * Connects, sends vetoes and data, disconnects and answers connection requests between servers.
 * Each operation first checks the server location. At the shared-folder location, connects, sends
 * and disconnects go first to the layer-3 client, then to the installed shared-folder way, and
 * only with a non-empty target list. Elsewhere each target is looked up in QZ_SERVERS and its
 * handlers run in-process, with that target as the active server. Sends first set each target's
 * reason and call its receive veto, and only then deliver.
 */
#include "framework/comm/delivery.h"

#include <optional>
#include <string>

#include "framework/comm/active_server_scope.h"
#include "framework/comm/channels.h"
#include "framework/comm/comm_tables.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/comm/layer3_client.h"
#include "framework/comm/name_match.h"
#include "framework/core/call_by_address.h"
#include "framework/core/seams.h"
#include "framework/core/state.h"

namespace qz {

namespace {

const SharedFolderWay& shared_folder_way() {
  return seams<SharedFolderWay>();
}

bool at_shared_folder() {
  return framework_state().QZ_SYSMEM.server_location == kSharedFolderLocation;
}

bool have_targets() {
  return rt::length(framework_state().QZ_SYSMEM.target_servers) > 0;
}

// The position (0-based) of the first server in QZ_SERVERS whose name passes `match`.
template <typename Match>
std::optional<size_t> find_server(Match match) {
  const std::vector<ServerRecord>& servers = framework_state().QZ_SERVERS;
  for (size_t i = 0; i < servers.size(); ++i)
    if (match(servers[i].name)) return i;
  return std::nullopt;
}

std::optional<size_t> server_named_exactly(std::string_view name) {
  return find_server([&](std::string_view n) { return equal_trimmed_upper(n, name); });
}

std::optional<size_t> server_beginning_with(std::string_view name) {
  return find_server([&](std::string_view n) { return begins_with_upper(n, name); });
}

// The server index of the server at position `target` (0-based) of QZ_SERVERS.
int64_t index_of(size_t target) {
  // Server indexes are 1-based, so position 0 is server index 1.
  return static_cast<int64_t>(target + 1);
}

std::optional<size_t> receive_veto_of(size_t target) {
  return last_veto_of(index_of(target), framework_state().QZ_SERVERS[target].receive_veto);
}

// Runs `work` with server `target` (0-based) active; the active server is made active again
// afterwards. Nothing of the tables is held across the work, which may append to any of them.
template <typename Work>
void under_target(size_t target, Work work) {
  // The scope object makes the previous server active again when it is destroyed at the end of
  // this function.
  ActiveServerScope on_behalf(static_cast<double>(index_of(target)));
  work(framework_state().QZ_SERVERS[target]);
}

// Sets the target's reason (and whatever `mark` writes), then calls the veto, if one was found.
template <typename Mark>
void call_veto_under(size_t target, std::optional<size_t> veto, Mark mark) {
  under_target(target, [&](ServerRecord& server) {
    mark(server);
    if (!veto) return;
    // The address is copied out before the call, because the veto may grow QZ_VETOS and move its
    // records.
    const std::string address = veto_address(comm_tables().QZ_VETOS[*veto]);
    QZ_CALLR(address);
  });
}

// Step one of a send: each target found by begins-with gets the reason (and `mark`) and its
// receive veto is called.
template <typename Mark>
void call_receive_vetoes(Mark mark) {
  for_each_target([&](const std::string& name) {
    const std::optional<size_t> target = server_beginning_with(name);
    if (target) call_veto_under(*target, receive_veto_of(*target), mark);
  });
}

void answer_request(bool accepted, const std::function<void()>& shared_folder_answer) {
  State& s = framework_state();
  if (at_shared_folder()) {
    const ServerRecord* own = s.active_server();
    // Nothing is answered unless the active server has a pending request and the transport has
    // installed that answer.
    if (own && own->pending_request != 0 && shared_folder_answer) shared_folder_answer();
    return;
  }
  // The requester is found by the peer name QZ_CCONNECT stored, so the flag lands on the server
  // that connected and its later QZ_CONACC returns the answer.
  if (const std::optional<size_t> requester = server_beginning_with(s.QZ_SYSMEM.peer_name))
    s.QZ_SERVERS[*requester].connection_accepted = accepted;
}

}  // namespace

void QZ_CCONNECT() {
  State& s = framework_state();
  const int64_t selected = s.QZ_SYSMEM.selected_connection;
  // The selection is 1-based: with 3 connections, 0 or 4 returns here and leaves the target list
  // unchanged.
  if (selected < 1 || static_cast<size_t>(selected) > comm_tables().QZ_CONNECTIONS.size()) return;
  s.QZ_SYSMEM.target_servers =
      comm_tables().QZ_CONNECTIONS[static_cast<size_t>(selected) - 1].targets;
  const ServerRecord* own = s.active_server();
  // Without an active server the peer slots become empty texts.
  s.QZ_SYSMEM.peer_name = own ? own->name : "";
  s.QZ_SYSMEM.peer_type_keyword = own ? own->type_keyword : "";
  s.QZ_SYSMEM.peer_eigenvalue = own ? own->eigenvalue : "";
  if (at_shared_folder()) {
    // The shared-folder connect runs only when the layer-3 client did not take the operation.
    if (have_targets() && !layer3_connect() && shared_folder_way().connect)
      shared_folder_way().connect();
    return;
  }
  for_each_target([](const std::string& name) {
    // Connect matches a server name exactly (trimmed, upper-cased), while sends take the first
    // server name beginning with the target.
    const std::optional<size_t> target = server_named_exactly(name);
    if (!target) return;
    call_veto_under(*target, receive_veto_of(*target),
                    [](ServerRecord& server) { server.veto_reason = kConnectionRequest; });
  });
}

rt::Value QZ_CSV(std::string_view veto_text) {
  if (!QZ_CONACC()) return false;
  if (at_shared_folder()) {
    // False only when the installed way reports failure; a send taken by the client, or with no
    // way installed, yields nil.
    if (have_targets() && !layer3_send_veto(veto_text) && shared_folder_way().send_veto &&
        !shared_folder_way().send_veto(veto_text))
      return false;
    return {};
  }
  const std::string text(veto_text);  // the caller's text may live in a table a handler grows
  call_receive_vetoes([&](ServerRecord& server) {
    server.veto_reason = kVetoArrived;
    server.received_veto = text;
  });
  for_each_target([&](const std::string& name) {
    const std::optional<size_t> target = server_beginning_with(name);
    if (!target) return;
    // After the receive vetoes, each target's veto named by the text itself is called, with the
    // reason left as the first step set it.
    const std::optional<size_t> named = last_veto_of(index_of(*target), text);
    if (named) call_veto_under(*target, named, [](ServerRecord&) {});
  });
  return {};
}

rt::Value QZ_CSD(const rt::Value& data) {
  if (!QZ_CONACC()) return false;
  if (at_shared_folder()) {
    if (have_targets() && !layer3_send_data(data) && shared_folder_way().send_data &&
        !shared_folder_way().send_data(data))
      return false;
    return {};
  }
  // Every target stores this one copy, taken before any handler runs.
  const rt::Value block = data;
  call_receive_vetoes([](ServerRecord& server) { server.veto_reason = kDataArrived; });
  for_each_target([&](const std::string& name) {
    const std::optional<size_t> target = server_beginning_with(name);
    if (target) under_target(*target, [&](ServerRecord&) { store_data_block(block); });
  });
  return {};
}

void QZ_CDISCONNECT() {
  State& s = framework_state();
  if (at_shared_folder()) {
    if (have_targets() && !layer3_disconnect() && shared_folder_way().disconnect)
      shared_folder_way().disconnect();
    return;
  }
  // The in-process disconnect only clears the selection and the target list: no handler is called
  // and no accepted flag is reset.
  s.QZ_SYSMEM.selected_connection = 0;
  s.QZ_SYSMEM.target_servers = rt::make_list();
}

void QZ_ACCCON() {
  answer_request(true, shared_folder_way().accept);
}

void QZ_REFCON() {
  answer_request(false, shared_folder_way().refuse);
}

bool QZ_CONACC() {
  // At location 2 acceptance is not checked here; a send without a request record fails in the
  // shared-folder way instead.
  if (at_shared_folder()) return true;
  const ServerRecord* own = framework_state().active_server();
  return own && own->connection_accepted;
}

}  // namespace qz
