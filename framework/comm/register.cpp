/*
 * Ties messaging to the core and to the run-time's routine registry. register_comm_routines first
 * fills the core's seams: the veto and element fills, the server registry entry that writes a new
 * server into QZ1.DBF, and the shared-folder way made of the six mailbox paths. It then binds each
 * routine name to its function, so a generated program's call by name reaches the C++ code. The
 * same registry serves the run-time's own calls by name, such as QZ_SVSL's call of QZ_L3STARTUP
 * and the start functions run by QZ_SYSWORK. Eight names are bound to an operation with no effect.
 */
#include "framework/comm/register.h"

#include <span>

#include "framework/comm/channels.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/comm/delivery.h"
#include "framework/comm/layer3_client.h"
#include "framework/comm/mailbox.h"
#include "framework/comm/mailbox_poll.h"
#include "framework/comm/nets.h"
#include "framework/comm/server_types.h"
#include "framework/comm/shared_folder.h"
#include "framework/comm/system_events.h"
#include "framework/core/circuits.h"
#include "framework/core/seams.h"
#include "framework/elements/atoms.h"
#include "platform/runtime/routines.h"

namespace qz {

namespace {

// The operations the interface offers that do nothing, whatever they are given.
rt::Value does_nothing(std::span<const rt::Value>) {
  // The result is a default-made value, the nil that other getters here also return for "none",
  // whatever the arguments.
  return {};
}

}  // namespace

void register_comm_routines() {
  // The core's define operations fill the current veto and element through these seams, which are
  // set before any routine name below is defined.
  seams<CoreSeams>().veto_fill = fill_current_veto;
  seams<ElementSeams>().element_fill = fill_current_element;
  // The core hands over the whole server record; only its name, type keyword and eigenvalue go on,
  // as the three fields of the registry record.
  seams<CoreSeams>().server_registry = [](const ServerRecord& server) {
    register_in_server_registry(server.name, server.type_keyword, server.eigenvalue);
  };
  // Assigned by position, so the six paths must follow the order in which SharedFolderWay declares
  // its members. Connect, disconnect, accept and refuse share one signature, so swapping two of
  // them would still compile.
  seams<SharedFolderWay>() = {mailbox_connect,    mailbox_send_veto, mailbox_send_data,
                              mailbox_disconnect, mailbox_accept,    mailbox_refuse};
  using rt::routine;
  // Each entry binds a name to rt::routine's wrapper of the function. The names must be spelled as
  // generated programs call them. QZ_L3STARTUP must stay listed, because QZ_SVSL runs it only when
  // routine_exists finds it, and QZ_CVSER is the entry through which programs drive the mailbox
  // poll.
  rt::define_routines({
      // Vetoes, channels and connections.
      {"QZ_NEWVETO", routine<QZ_NEWVETO>},
      {"QZ_VTYPE", routine<QZ_VTYPE>},
      {"QZ_NEWCHANNEL", routine<QZ_NEWCHANNEL>},
      {"QZ_CHTYPE", routine<QZ_CHTYPE>},
      {"QZ_NEWCONNECTION", routine<QZ_NEWCONNECTION>},
      {"QZ_CONTYPE", routine<QZ_CONTYPE>},
      {"QZ_CONSET", routine<QZ_CONSET>},
      {"QZ_CONSERVER", routine<QZ_CONSERVER>},
      {"QZ_SCC", routine<QZ_SCC>},
      {"QZ_OPCH", routine<QZ_OPCH>},
      {"QZ_CLOSECH", routine<QZ_CLOSECH>},
      {"QZ_CLEARCH", routine<QZ_CLEARCH>},
      {"QZ_SICH", routine<QZ_SICH>},
      {"QZ_RECVETO", routine<QZ_RECVETO>},
      {"QZ_SENVETO", routine<QZ_SENVETO>},
      {"QZ_RTCON", routine<QZ_RTCON>},
      {"QZ_RTSD", routine<QZ_RTSD>},
      {"QZ_RTSV", routine<QZ_RTSV>},
      {"QZ_RVNAME", routine<QZ_RVNAME>},
      {"QZ_GSSNAME", routine<QZ_GSSNAME>},
      {"QZ_GSSTYPE", routine<QZ_GSSTYPE>},
      {"QZ_GSSEV", routine<QZ_GSSEV>},
      {"QZ_SIC", does_nothing},
      {"QZ_CBT", does_nothing},
      {"QZ_CET", does_nothing},
      {"QZ_CSIC", does_nothing},
      {"QZ_CSOC", does_nothing},
      {"QZ_CCPF", does_nothing},
      {"QZ_CCGF", does_nothing},
      {"QZ_GVDEC", does_nothing},
      // Connect, send and disconnect.
      {"QZ_CCONNECT", routine<QZ_CCONNECT>},
      {"QZ_CSV", routine<QZ_CSV>},
      {"QZ_CSD", routine<QZ_CSD>},
      {"QZ_CDISCONNECT", routine<QZ_CDISCONNECT>},
      {"QZ_ACCCON", routine<QZ_ACCCON>},
      {"QZ_REFCON", routine<QZ_REFCON>},
      {"QZ_CONACC", routine<QZ_CONACC>},
      // The shared folder: settings, the shared table, the mailbox poll and open connections.
      {"QZ_SVSL", routine<QZ_SVSL>},
      {"QZ_GVSL", routine<QZ_GVSL>},
      {"QZ_SVSP", routine<QZ_SVSP>},
      {"QZ_GVSP", routine<QZ_GVSP>},
      {"QZ_OVFILE", routine<QZ_OVFILE>},
      {"QZ_CVFILE", routine<QZ_CVFILE>},
      {"QZ_CVSER", routine<QZ_CVSER>},
      {"QZ_VSL2ICA", routine<QZ_VSL2ICA>},
      {"QZ_VSL2DFCA", routine<QZ_VSL2DFCA>},
      // Server types, start-up work, nets and system events.
      {"QZ_SERTYPE", routine<QZ_SERTYPE>},
      {"QZ_SERNAME", routine<QZ_SERNAME>},
      {"QZ_SEREIGEN", routine<QZ_SEREIGEN>},
      {"QZ_SYSWORK", routine<QZ_SYSWORK>},
      {"QZ_SETDS", routine<QZ_SETDS>},
      {"QZ_SETCS", routine<QZ_SETCS>},
      {"QZ_SETVS", routine<QZ_SETVS>},
      {"QZ_SETQZ", routine<QZ_SETQZ>},
      {"QZ_SNEWNET", routine<QZ_SNEWNET>},
      {"QZ_SASER", routine<QZ_SASER>},
      {"QZ_GETNETNAME", routine<QZ_GETNETNAME>},
      {"QZ_GETNETTYPE", routine<QZ_GETNETTYPE>},
      {"QZ_SRDATA", routine<QZ_SRDATA>},
      {"QZ_SRCODE", routine<QZ_SRCODE>},
      {"QZ_SRVETO", routine<QZ_SRVETO>},
      {"QZ_SYSON", routine<QZ_SYSON>},
      {"QZ_SYSOFF", routine<QZ_SYSOFF>},
      {"QZ_SYSSTATUS", routine<QZ_SYSSTATUS>},
      {"QZ_SYSADD", routine<QZ_SYSADD>},
      {"QZ_SYSDEL", routine<QZ_SYSDEL>},
      {"QZ_SYSRUN", routine<QZ_SYSRUN>},
      {"QZ_SFON", routine<QZ_SFON>},
      {"QZ_SFOFF", routine<QZ_SFOFF>},
      // The layer-3 client and its handlers.
      {"QZ_L3STARTUP", routine<QZ_L3STARTUP>},
      {"QZ_IPCLI", routine<QZ_IPCLI>},
      {"QZ_DSAP", routine<QZ_DSAP>},
      {"QZ_SSAP", routine<QZ_SSAP>},
      {"QZ_STARTBIND", routine<QZ_STARTBIND>},
      {"QZ_ENDBIND", routine<QZ_ENDBIND>},
      {"QZ_L3CON", routine<QZ_L3CON>},
      {"QZ_L3DIS", routine<QZ_L3DIS>},
      {"QZ_L3SD", routine<QZ_L3SD>},
      {"QZ_L3SV", routine<QZ_L3SV>},
      {"KEBSLC1", routine<KEBSLC1>},
      {"KEBSLC2", routine<KEBSLC2>},
      {"KEBSLC3", routine<KEBSLC3>},
      {"KEBSLC4", routine<KEBSLC4>},
      {"KEBSLC5", routine<KEBSLC5>},
      {"KEBSLC7", routine<KEBSLC7>},
      {"KEBSLC8", routine<KEBSLC8>},
      {"KEBSLC9", routine<KEBSLC9>},
      {"KEBSLC10", routine<KEBSLC10>},
  });
}

}  // namespace qz
