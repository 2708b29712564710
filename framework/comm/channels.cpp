/*
 * Opens, closes and clears channels of the active server, and stores arriving data in its input
 * channel. A channel is found by name prefix among the active server's entries in QZ_CHANNELS.
 * Opening a channel selects its atom, shell and subshell in turn, then loads that subshell into
 * the element domain.
 */
#include "framework/comm/channels.h"

#include <string>
#include <utility>

#include "framework/comm/comm_tables.h"
#include "framework/comm/name_match.h"
#include "framework/core/state.h"
#include "framework/elements/atoms.h"
#include "framework/elements/domain.h"

namespace qz {

namespace {

constexpr std::string_view kDataBlockName = "DATA_BLOCK";
// The level numbers QZ_SELECT takes: 1 for the atom, 2 for the shell, 3 for the subshell.
constexpr int kAtomLevel = 1;
constexpr int kShellLevel = 2;
constexpr int kSubshellLevel = 3;

// The first channel of the active server whose name begins with `name`, upper-cased.
const ChannelRecord* first_channel_of_active_server(std::string_view name) {
  const int64_t server = framework_state().active_index();
  // The scan runs in table order, so the earliest-made channel wins when several names share the
  // prefix. For example, "IN" matches both "INPUT" and "INBOX", and whichever was made first is
  // returned.
  for (const ChannelRecord& channel : comm_tables().QZ_CHANNELS)
    if (channel.server == server && begins_with_upper(channel.name, name)) return &channel;
  return nullptr;
}

}  // namespace

bool QZ_OPCH(std::string_view name) {
  const ChannelRecord* channel = first_channel_of_active_server(name);
  if (!channel) return false;
  // Copies: the selection and the load may not keep a reference into the channel table.
  const std::string atom = channel->atom, shell = channel->shell, subshell = channel->subshell;
  // Atom, then shell, then subshell are selected before the load, so the load reads the subshell
  // under that atom and shell.
  QZ_SELECT(kAtomLevel, atom);
  QZ_SELECT(kShellLevel, shell);
  QZ_SELECT(kSubshellLevel, subshell);
  QZ_LOADSUBSHELL();
  return true;
}

void QZ_CLOSECH() {
  // Closing uploads the subshell that the element domain holds now; it takes no channel name.
  QZ_UPLOADSUBSHELL();
}

void QZ_CLEARCH() {
  QZ_DAAE();
}

void store_data_block(rt::Value data) {
  const ServerRecord* server = framework_state().active_server();
  // With no active server, or no channel matching its input channel name, the data is dropped.
  if (!server) return;
  const ChannelRecord* channel = first_channel_of_active_server(server->input_channel);
  if (!channel) return;
  const SubshellIds in =
      find_subshell_ids(NameWay::StartsWith, channel->atom, channel->shell, channel->subshell);
  make_electron(in, kDataBlockElectron, kDataBlockName, std::move(data));
}

}  // namespace qz
