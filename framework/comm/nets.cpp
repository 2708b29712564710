/*
 * Keeps the nets in QZ_NETS. QZ_SNEWNET appends a net whose first member is the active server
 * itself, as a network server with its eigenvalue. QZ_SASER appends a member to the nets matching
 * the current net name. The two getters find the active server's net by searching the members.
 */
#include "framework/comm/nets.h"

#include "framework/comm/comm_tables.h"
#include "framework/comm/name_match.h"
#include "framework/comm/server_types.h"
#include "framework/core/state.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

constexpr double kFounderType = kNetworkServer;

// The first net, in table order, with a member named like the active server.
const NetRecord* net_of_active_server() {
  const std::string own = QZ_SERNAME();
  for (const NetRecord& net : comm_tables().QZ_NETS)
    for (const NetMemberEntry& member : net.members)
      if (rt::upper(rt::trim(member.name)) == own) return &net;
  return nullptr;
}

}  // namespace

void QZ_SNEWNET() {
  State& s = framework_state();
  const std::string name = QZ_SERNAME();
  comm_tables().QZ_NETS.push_back(
      NetRecord{name, s.QZ_SYSMEM.new_net_type, {{name, kFounderType, QZ_SEREIGEN()}}});
  s.QZ_SYSMEM.net_name = name;
}

void QZ_SASER(std::string_view name, double type, const rt::Value& eigenvalue) {
  State& s = framework_state();
  const std::string current = s.QZ_SYSMEM.net_name;
  // A blank current net name, as before any QZ_SNEWNET, adds no member anywhere.
  if (rt::trim(current).empty()) return;
  for (NetRecord& net : comm_tables().QZ_NETS)
    if (equal_trimmed_upper(net.name, current))
      net.members.push_back(NetMemberEntry{std::string(name), type, eigenvalue});
}

std::string QZ_GETNETNAME() {
  const NetRecord* net = net_of_active_server();
  return net ? net->name : std::string();
}

rt::Value QZ_GETNETTYPE() {
  const NetRecord* net = net_of_active_server();
  return net ? net->type : rt::Value();
}

}  // namespace qz
