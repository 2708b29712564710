// The tables of messaging between servers: vetoes, channels, connections and nets. Every entry
// but a net begins with the index of the server that made it; the tables only grow, so an entry's
// position (1-based, as the framework counts) stays valid until the process ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/state.h"
#include "platform/runtime/value.h"

namespace qz {

// One entry of QZ_VETOS, made by QZ_NEWVETO in veto mode. The veto address is "Circuits\" +
// circuit + "\" + branch + "\" + resistance, built at each call. Names not yet filled are nil in
// the record and read as empty texts; no operation tells the two apart.
struct VetoRecord {
  int64_t server = 0;      // 1
  int64_t id = 0;          // 2
  std::string name;        // 3
  rt::Value type;          // 4: a type word such as "GENERAL"; read by nothing
  std::string circuit;     // 5
  std::string branch;      // 6
  std::string resistance;  // 7
};

// One entry of QZ_CHANNELS, made by QZ_NEWCHANNEL in veto mode: a named subshell of its server's
// element store. Names not yet filled read as empty texts.
struct ChannelRecord {
  int64_t server = 0;    // 1
  int64_t id = 0;        // 2
  std::string name;      // 3
  rt::Value type;        // 4: "Input", "Output"; read by nothing
  std::string atom;      // 5
  std::string shell;     // 6
  std::string subshell;  // 7
};

inline constexpr int64_t kConnectionSetSlots = 8;  // QZ_CONSET reaches slots 5 to 12

// One entry of QZ_CONNECTIONS, made by QZ_NEWCONNECTION in connection mode. Slots 4 to 12 start
// as 0 and may be set to any value; the variable address (9 to 12) serves QZ_SCC only.
struct ConnectionRecord {
  int64_t server = 0;  // 1
  int64_t id = 0;      // 2
  std::string name;    // 3
  rt::Value type = 0;  // 4
  // Slots 5 to 12: input channel, output channel, two free slots, then the variable address
  // (atom, shell, subshell, variable name).
  rt::Value settings[kConnectionSetSlots] = {0, 0, 0, 0, 0, 0, 0, 0};
  rt::Value targets = rt::make_list();  // 13: target server names; QZ_CCONNECT shares this list

  const rt::Value& slot(int64_t k) const { return settings[k - 1]; }  // slot 4 + k
};

// Positions of the variable address among the settings: QZ_CONSET's k for atom .. variable.
inline constexpr int64_t kConnectionAtom = 5;
inline constexpr int64_t kConnectionShell = 6;
inline constexpr int64_t kConnectionSubshell = 7;
inline constexpr int64_t kConnectionVariable = 8;

// A member of a net: the founder (type 5) or a server that joined with QZ_SASER.
struct NetMemberEntry {
  std::string name;      // 1
  double type = 0;       // 2: server type number
  rt::Value eigenvalue;  // 3: as the member's server record holds it
};

// One entry of QZ_NETS, made by QZ_SNEWNET and named after its founding server.
struct NetRecord {
  std::string name;                     // 1: trimmed and upper-cased
  rt::Value type = 0;                   // 2: system memory slot 31 at creation
  std::vector<NetMemberEntry> members;  // 3: in order of joining, the founder first
};

struct CommTables {
  std::vector<VetoRecord> QZ_VETOS;
  std::vector<ChannelRecord> QZ_CHANNELS;
  std::vector<ConnectionRecord> QZ_CONNECTIONS;
  std::vector<NetRecord> QZ_NETS;
};

// The messaging tables of the process (their part of the State), emptied by QZ_ON.
inline CommTables& comm_tables() {
  return framework_state().tables<CommTables>();
}

}  // namespace qz
