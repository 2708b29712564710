// The layer-3 client: a class VSL3 with its class object, built in one server, that turns the
// connects, sends and disconnects of the process into mailbox messages to the outside socket
// server "TCPIP" (data items as op "3", then a command veto as op "2"). It never touches a
// socket. While a call into the client runs, the client counts as inactive (system memory slot
// 43), so the sends its methods make take the mailbox way and never enter the client again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/state.h"
#include "platform/runtime/value.h"

namespace qz {

// One entry of QZ_SAP, made by QZ_DSAP: a server reached through the socket server.
struct AccessPointRecord {
  std::string server;   // 1: looked up trimmed, upper-cased, exact
  std::string address;  // 2: sent as a data item
  std::string port;     // 3: sent as a data item
};

struct Layer3Tables {
  std::vector<AccessPointRecord> QZ_SAP;
  // The server that built the client last (its index), 0 before any: the client object lives
  // among its objects.
  int64_t client_server = 0;
};

// The access points and the client's server (their part of the State), emptied by QZ_ON.
inline Layer3Tables& layer3_tables() {
  return framework_state().tables<Layer3Tables>();
}

// The file in the current folder whose contents name the shared folder.
inline constexpr std::string_view kVetoPathFile = "VETOPATH.TXT";
// The server name of the socket server in the mailbox.
inline constexpr std::string_view kSocketServer = "TCPIP";

void QZ_L3STARTUP();
// Makes every definition of the client in the active server, then calls its MAIN; a second call
// makes them all again.
void QZ_IPCLI();
void QZ_DSAP(std::string_view server, std::string_view address, std::string_view port);
// True when an access point of that name exists, after loading its address and port into the
// client object; the first record of a name counts.
bool QZ_SSAP(std::string_view server);
void QZ_STARTBIND();
void QZ_ENDBIND();
void QZ_L3CON();
void QZ_L3DIS();
void QZ_L3SD(const rt::Value& data);
void QZ_L3SV(const rt::Value& veto_text);

// The client's handlers, bound by QZ_IPCLI as "kebSLC1()" to "kebSLC10()"; there is no sixth.
void KEBSLC1();   // CONNECT, method call only
void KEBSLC2();   // SENDDATA, method call only
void KEBSLC3();   // DATAARRIVAL
void KEBSLC4();   // CLOSE
void KEBSLC5();   // STARTUP and the server main resistance
void KEBSLC7();   // SENDVETO, method call only
void KEBSLC8();   // NEW_CONNECTION
void KEBSLC9();   // MAIN: the class VSL3 and its class object
void KEBSLC10();  // LISTEN

// The folder named by the contents of "VETOPATH.TXT": leading blanks, tabs, CR and LF and
// trailing blanks removed; a line break after the name stays part of it.
std::string shared_folder_from(std::string_view contents);

// The layer-3 column of the transport choice at server location 2, for a non-empty target
// server list: true when the client took the operation, false when it goes into the mailbox.
bool layer3_connect();
bool layer3_send_veto(std::string_view veto_text);
bool layer3_send_data(const rt::Value& data);
bool layer3_disconnect();

}  // namespace qz
