#include "framework/comm/layer3_client.h"

#include <optional>
#include <string>

#include "framework/comm/active_server_scope.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/comm/delivery.h"
#include "framework/comm/mailbox_tables.h"
#include "framework/comm/name_match.h"
#include "framework/comm/shared_folder.h"
#include "framework/core/call_by_address.h"
#include "framework/core/circuits.h"
#include "framework/elements/atoms.h"
#include "framework/objects/classes.h"
#include "framework/objects/dotted_expressions.h"
#include "platform/runtime/console.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace qz {

namespace {

constexpr int64_t kConnectionInput = 1;   // QZ_CONSET's k of the input channel
constexpr int64_t kConnectionOutput = 2;  // and of the output channel

constexpr std::string_view kMainAddress = "Circuits\\SYS_C1\\B2\\MAIN";

// The handler bindings in their order: call text, resistance address.
constexpr std::string_view kBindings[][2] = {
    {"kebSLC1()", "Circuits\\SYS_C1\\B1\\CONNECT"},
    {"kebSLC2()", "Circuits\\SYS_C1\\B1\\SENDDATA"},
    {"kebSLC3()", "Circuits\\SYS_C1\\B1\\DATAARRIVAL"},
    {"kebSLC4()", "Circuits\\SYS_C1\\B1\\CLOSE"},
    {"kebSLC5()", "Circuits\\SYS_C1\\B1\\STARTUP"},
    {"kebSLC7()", "Circuits\\SYS_C1\\B1\\SENDVETO"},
    {"kebSLC8()", "Circuits\\SYS_C1\\B1\\NEW_CONNECTION"},
    {"kebSLC9()", "Circuits\\SYS_C1\\B2\\MAIN"},
    {"kebSLC10()", "Circuits\\SYS_C1\\B1\\LISTEN"},
};

void set_modes(double flag, double flag2, double flag3) {
  rt::public_var("QZ_FLAG") = flag;
  rt::public_var("QZ_FLAG2") = flag2;
  rt::public_var("QZ_FLAG3") = flag3;
}

void define_elements() {
  set_modes(1, 1, 1);
  QZ_NEWATOM("DATA");
  QZ_NEWSHELL("K");
  QZ_NEWSUBSHELL("S");
  QZ_NEWSUBSHELL("P");
  QZ_NEWVAR("MYCON", kVariableElectron);
  QZ_NEWSUBSHELL("D");
  QZ_NEWSUBSHELL("F");
  QZ_NEWSHELL("L");
  QZ_NEWSUBSHELL("S");
  for (std::string_view attribute :
       {"Socket_Address", "Socket_Port", "DATASTR", "Feedback", "MultiSend"})
    QZ_NEWVAR(attribute, kVariableElectron);
}

void define_code() {
  set_modes(4, 3, kCodeMode);
  QZ_SMSR("CIRCUITS\\SYS_C1\\B1\\STARTUP");
  QZ_NEWCIRCUIT("SYS_C1");
  QZ_NEWBRANCH("B1");
  QZ_BPATO(0);
  for (std::string_view method : {"CONNECT", "SENDDATA", "DATAARRIVAL", "CLOSE", "STARTUP",
                                  "SENDVETO", "NEW_CONNECTION", "LISTEN"})
    QZ_NRESIS(method);
  QZ_NEWBRANCH("B2");
  QZ_BPATO(0);
  QZ_NRESIS("MAIN");
}

// With QZ_FLAG at 4 the atom, shell and subshell definitions make no element: they fill the
// current veto's channel or connection.
void channel(std::string_view name, std::string_view type, std::string_view subshell) {
  QZ_NEWCHANNEL(name);
  QZ_CHTYPE(std::string(type));
  QZ_NEWATOM("DATA");
  QZ_NEWSHELL("K");
  QZ_NEWSUBSHELL(subshell);
}

void define_veto_and_channels() {
  rt::public_var("QZ_FLAG3") = kVetoMode;
  QZ_NEWVETO("DATA_ARRIVAL");
  QZ_VTYPE(std::string("GENERAL"));
  QZ_NEWCIRCUIT("SYS_C1");
  QZ_NEWBRANCH("B1");
  QZ_NRESIS("DATAARRIVAL");
  channel("MY_INPUT_CHANNEL", "Input", "S");
  channel("MY_OUTPUT_CHANNEL", "Output", "D");
}

void define_connection() {
  rt::public_var("QZ_FLAG3") = kConnectionMode;
  QZ_NEWCONNECTION("MYCON");
  QZ_CONTYPE(1);
  QZ_CONSET(std::string("MY_INPUT_CHANNEL"), kConnectionInput);
  QZ_CONSET(std::string("MY_OUTPUT_CHANNEL"), kConnectionOutput);
  QZ_NEWATOM("DATA");
  QZ_NEWSHELL("K");
  QZ_NEWSUBSHELL("P");
  QZ_CONSET(std::string("MYCON"), kConnectionVariable);
  QZ_CONSERVER(kSocketServer);
}

// Marks the client inactive for the length of a call into it, so that the sends its methods
// make go into the mailbox.
class InactiveClient {
 public:
  InactiveClient() { framework_state().QZ_SYSMEM.layer3_active = false; }
  ~InactiveClient() { framework_state().QZ_SYSMEM.layer3_active = true; }
  InactiveClient(const InactiveClient&) = delete;
  InactiveClient& operator=(const InactiveClient&) = delete;
};

void call_method(std::string_view expression) {
  InactiveClient inactive;
  QZ_OOP2(expression);
}

// Data and veto texts reach the client by value, through its attribute DATASTR; they are never
// part of a call text.
void call_with_datastr(const rt::Value& text, std::string_view expression) {
  InactiveClient inactive;
  QZ_OOP1("VSL3.DATASTR", text);
  QZ_OOP2(expression);
}

// Sends one data item; false when a record of it was left unwritten, so that the step's command
// veto is not sent after it and the socket server never pairs a command with the wrong data.
bool data_item(const rt::Value& value) {
  const int64_t before = mailbox_tables().unwritten_records;
  QZ_CSD(value);
  return mailbox_tables().unwritten_records == before;
}

// Steps (1) to (4) of CONNECT and LISTEN: the connect request to "TCPIP" and the address and
// port of the last access point loaded; false when a data item could not be written.
bool connect_to_socket_server() {
  QZ_SCC("DATA", "K", "P", "MYCON");
  QZ_CCONNECT();
  return data_item(QZ_OOP2("VSL3.SOCKET_ADDRESS")) && data_item(QZ_OOP2("VSL3.SOCKET_PORT"));
}

void send_datastr(std::string_view command) {
  if (data_item(QZ_OOP2("VSL3.DATASTR"))) QZ_CSV(command);
}

// True when a target of the target server list has an access point; its address and port are
// then in the client object. Only the first such target counts.
bool target_with_access_point() {
  const rt::Value targets = framework_state().QZ_SYSMEM.target_servers;
  for (size_t i = 1; i <= rt::length(targets); ++i)
    if (QZ_SSAP(name_text(rt::slot(targets, i)))) return true;
  return false;
}

// The rows of the transport choice: the client inactive (every call into it) or no target with
// an access point while unbound goes into the mailbox.
enum class Way { Mailbox, Bound, AccessPoint };

// While the link is bound every connect and send of the process goes through the client, also
// those made with another server active; they run with the client's own server active, where
// the client object lives. Any other way runs with the active server as it is.
std::optional<ActiveServerScope> on_client_server(Way way) {
  const int64_t client = layer3_tables().client_server;
  if (way != Way::Bound || client < 1) return std::nullopt;
  return std::optional<ActiveServerScope>(std::in_place, static_cast<double>(client));
}

Way client_way() {
  const SystemMemoryRecord& memory = framework_state().QZ_SYSMEM;
  if (!memory.layer3_active) return Way::Mailbox;
  if (memory.layer3_bound) return Way::Bound;
  return target_with_access_point() ? Way::AccessPoint : Way::Mailbox;
}

// Hands the operation to the client unless it goes into the mailbox; `call` learns the way.
template <typename Call>
bool through_client(Call call) {
  const Way way = client_way();
  if (way == Way::Mailbox) return false;
  const std::optional<ActiveServerScope> scope = on_client_server(way);
  call(way);
  return true;
}

bool& link_bound() {
  return framework_state().QZ_SYSMEM.layer3_bound;
}

}  // namespace

std::string shared_folder_from(std::string_view contents) {
  return std::string(trim_read_name(contents));
}

void QZ_L3STARTUP() {
  QZ_IPCLI();
}

void QZ_IPCLI() {
  layer3_tables().client_server = framework_state().active_index();
  define_elements();
  define_code();
  define_veto_and_channels();
  define_connection();
  for (const auto& [call_text, address] : kBindings) QZ_NEWR(call_text, address);
  QZ_CALLR(kMainAddress);
}

void QZ_DSAP(std::string_view server, std::string_view address, std::string_view port) {
  layer3_tables().QZ_SAP.push_back({std::string(server), std::string(address), std::string(port)});
}

bool QZ_SSAP(std::string_view server) {
  for (const AccessPointRecord& point : layer3_tables().QZ_SAP) {
    if (!equal_trimmed_upper(point.server, server)) continue;
    const AccessPointRecord found = point;  // the assignments may run code that grows the table
    QZ_OOP1("VSL3.SOCKET_ADDRESS", found.address);
    QZ_OOP1("VSL3.SOCKET_PORT", found.port);
    return true;
  }
  return false;
}

void QZ_STARTBIND() {
  const ServerRecord* own = framework_state().active_server();
  if (!QZ_SSAP(own ? own->name : "")) return;
  call_method("VSL3.LISTEN()");
  link_bound() = true;
}

void QZ_ENDBIND() {}

void QZ_L3CON() {
  call_method("VSL3.CONNECT()");
}

void QZ_L3DIS() {
  call_method("VSL3.CLOSE()");
}

void QZ_L3SD(const rt::Value& data) {
  call_with_datastr(data, "VSL3.SENDDATA()");
}

void QZ_L3SV(const rt::Value& veto_text) {
  call_with_datastr(veto_text, "VSL3.SENDVETO()");
}

void KEBSLC1() {
  if (!QZ_CASMETHOD()) return;
  if (connect_to_socket_server()) QZ_CSV("CONNECT");
}

void KEBSLC2() {
  if (QZ_CASMETHOD()) send_datastr("SENDDATA");
}

void KEBSLC3() {}

void KEBSLC4() {
  QZ_CSV("CLOSE");
  QZ_CDISCONNECT();
}

void KEBSLC5() {
  const std::string folder = shared_folder_from(rt::read_file(kVetoPathFile).value_or(""));
  QZ_SVSL("2");  // the client flag stays as it is
  QZ_SVSP(folder);
}

void KEBSLC7() {
  if (QZ_CASMETHOD()) send_datastr("SENDVETO");
}

void KEBSLC8() {
  if (!QZ_RTCON()) return;
  rt::console_print("THERE ARE CONNECTION");
  QZ_ACCCON();
}

void KEBSLC9() {
  QZ_NCLASS("VSL3", "", "DATA:L:S", "SYS_C1\\B1");
  QZ_OOP2("VSL3.STARTUP()");
  QZ_OOP1("VSL3.FEEDBACK", false);
  QZ_OOP1("VSL3.MULTISEND", false);
}

void KEBSLC10() {
  if (!connect_to_socket_server()) return;
  QZ_CSV("BIND");
  QZ_CSV(QZ_OOP2("VSL3.MULTISEND").is_true() ? "MULTISENDON" : "MULTISENDOFF");
  QZ_CSV(QZ_OOP2("VSL3.FEEDBACK").is_true() ? "FEEDBACKON" : "FEEDBACKOFF");
}

bool layer3_connect() {
  return through_client([](Way way) {
    QZ_L3CON();
    if (way == Way::AccessPoint) link_bound() = true;
  });
}

bool layer3_send_veto(std::string_view veto_text) {
  const std::string text(veto_text);
  return through_client([&](Way) { QZ_L3SV(text); });
}

bool layer3_send_data(const rt::Value& data) {
  const rt::Value block = data;
  return through_client([&](Way) { QZ_L3SD(block); });
}

bool layer3_disconnect() {
  return through_client([](Way way) {
    if (way == Way::Bound) link_bound() = false;
    QZ_L3DIS();
  });
}

}  // namespace qz
