// Connect, send and disconnect between servers. At any server location but 2 every target is a
// server of this process: its handlers run at once, inside the sender's call, with the target as
// the active server, and the sender is active again when each handler returns. At location 2 the
// operations take the shared-folder way, which the transport between processes installs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/comm/name_match.h"
#include "framework/core/state.h"
#include "platform/runtime/value.h"

namespace qz {

// Connects the active server to the targets of the selected connection (system memory slot 23):
// the target server list becomes that connection's list and the peer server slots the active
// server's name, type keyword and eigenvalue; nothing without a selected connection.
void QZ_CCONNECT();
// Walks the target server list (system memory slot 24) as it stands now, giving each name as a
// text. The names are copied first: the list is the selected connection's own, so a handler that
// adds a target to that connection (QZ_CONSERVER), connects or disconnects changes the list the
// next walk takes, not this one. The in-process and the mailbox paths both send along it.
template <typename Step>
void for_each_target(Step step) {
  std::vector<std::string> names;
  {
    const rt::Value& targets = framework_state().QZ_SYSMEM.target_servers;
    const size_t n = rt::length(targets);
    names.reserve(n);
    for (size_t i = 1; i <= n; ++i) names.emplace_back(name_text(rt::slot(targets, i)));
  }
  for (const std::string& name : names) step(name);
}

// False, sending nothing, while QZ_CONACC() is false, and at location 2 when the shared-folder
// way finds the connection without a request record; otherwise nil.
rt::Value QZ_CSV(std::string_view veto_text);
rt::Value QZ_CSD(const rt::Value& data);
void QZ_CDISCONNECT();
// The answers of a receive veto to a connection request: they set the requesting server's
// connection accepted flag in-process; at location 2 they do nothing without a pending request.
void QZ_ACCCON();
void QZ_REFCON();
// True at server location 2; elsewhere the active server's connection accepted flag.
bool QZ_CONACC();

// The shared-folder way of each operation at server location 2. Connects, sends and disconnects
// are handed over only with a non-empty target server list, acceptance and refusal only with a
// pending request record; until the transport is installed they do nothing there. These are the
// messaging layer's seams (see framework/core/seams.h): seams<SharedFolderWay>().
struct SharedFolderWay {
  std::function<void()> connect;
  // False, writing nothing, when the active server's connection has no request record.
  std::function<bool(std::string_view veto_text)> send_veto;
  std::function<bool(const rt::Value& data)> send_data;
  std::function<void()> disconnect;
  std::function<void()> accept;
  std::function<void()> refuse;
};

}  // namespace qz
