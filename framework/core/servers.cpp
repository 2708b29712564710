/*
 * Starts the framework and creates servers. QZ_ON drops the whole state back to its starting
 * values. QZ_NEWSERVER appends a record, sets QZ_AS to its 1-based position so it becomes the
 * active server for every operation that follows until QZ_AS changes, enters it in the shared
 * registry at shared-folder location, and then shows its counters on the trace screen.
 */
#include "framework/core/servers.h"

#include "framework/core/seams.h"
#include "framework/core/trace_screen.h"

namespace qz {

void enter_in_server_registry(const ServerRecord& server) {
  // Without an installed seam the server is entered nowhere, and no error is raised.
  if (const auto& enter = seams<CoreSeams>().server_registry) enter(server);
}

void QZ_ON() {
  // Besides emptying the tables, this gives the public variables QZ_VISIBLE to QZ_FLAG3 their
  // starting values and makes the system event lists anew.
  reset_state();
}

void QZ_NEWSERVER(std::string_view name, std::string_view type_keyword,
                  std::string_view eigenvalue) {
  State& s = framework_state();
  ServerRecord record;
  record.name = std::string(name);
  record.type_keyword = std::string(type_keyword);
  record.eigenvalue = std::string(eigenvalue);
  s.QZ_SERVERS.push_back(std::move(record));
  *s.vars().QZ_AS = static_cast<double>(s.QZ_SERVERS.size());
  // Read from the table, since the local record was moved into it.
  const ServerRecord& server = s.QZ_SERVERS.back();
  // The registry entry comes before the trace screen.
  if (s.QZ_SYSMEM.server_location == kSharedFolderLocation) enter_in_server_registry(server);
  show_trace_screen(" Creating New Server...",
                    {{" SERVER NAME                : ", server.name},
                     {" SERVER TYPE                : ", server.type_keyword},
                     {" SERVER EIGENVALUE          : ", server.eigenvalue},
                     {" ATOMS NUMBER               : ", server.atom_counter},
                     {" SHELLS NUMBER              : ", server.shell_counter},
                     {" SUBSHELLS NUMBER           : ", server.subshell_counter},
                     {" ELECTRONS NUMBER           : ", server.electron_counter},
                     {" VESSELS NUMBER             : ", server.vessel_counter},
                     {" REACTIONS NUMBER           : ", server.reaction_counter},
                     {" CIRCUITS NUMBER            : ", server.circuit_counter},
                     {" BRANCHES NUMBER            : ", server.branch_counter},
                     {" RESISTANCES NUMBER         : ", server.resistance_counter},
                     {" VETOS NUMBER               : ", server.veto_counter},
                     {" CHANNELS NUMBER            : ", server.channel_counter},
                     {" CONNECTIONS NUMBER         : ", server.connection_counter}});
}

}  // namespace qz
