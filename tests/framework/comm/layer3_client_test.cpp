/*
 * Tests the layer-3 client that QZ_SVSL('3') switches on. It covers the client's definitions in
 * the active server, the shared folder read from VETOPATH.TXT, access points, and how connect,
 * send, veto, disconnect and bind reach the socket server. Each test switches on, drives the qz
 * calls, then compares the mailbox records the fixture's socket server read, in the form
 * "<sender>><addressee> <op> <value>". While the link is bound, each operation becomes data items
 * (op 3) and a command (op 2) addressed to TCPIP. Unbound, records go straight to the connection's
 * targets unless one of them has an access point.
 */
#include "framework/comm/layer3_client.h"

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/comm/channels.h"
#include "framework/comm/comm_tables.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/comm/delivery.h"
#include "framework/core/call_by_address.h"
#include "framework/elements/element_tables.h"
#include "framework/objects/classes.h"
#include "framework/objects/dotted_expressions.h"
#include "framework/objects/object_tables.h"
#include "framework/run/firing_loop.h"
#include "framework/run/run_control.h"
#include "layer3_fixture.h"
#include "platform/runtime/console.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class Layer3ClientTest : public qz_test::Layer3Test {
 protected:
  // Set by a connect through the client or by QZ_STARTBIND, and cleared by QZ_CDISCONNECT, as the
  // tests below show.
  static bool bound() { return s().QZ_SYSMEM.layer3_bound; }
  // The first connect to REMOTE, which has an access point.
  void connect_bound() {
    // The access point under REMOTE is what routes the connect through the client; without one the
    // records go to REMOTE directly, as the unbound test shows.
    qz::QZ_DSAP("REMOTE", "10.0.0.7", "5000");
    connection_to("REMOTE");
    qz::QZ_CCONNECT();
    ASSERT_TRUE(bound());
  }
  // The records of kConnectRecords followed by `more`.
  static std::vector<std::string> after_connect(const std::vector<std::string>& more);
};

// The request (op 1), the address and port as data items (op 3), then the CONNECT command (op 2),
// all addressed to the socket server TCPIP.
const std::vector<std::string> kConnectRecords = {"CLIENT>TCPIP 1", "CLIENT>TCPIP 3 10.0.0.7",
                                                  "CLIENT>TCPIP 3 5000", "CLIENT>TCPIP 2 CONNECT"};

std::vector<std::string> Layer3ClientTest::after_connect(const std::vector<std::string>& more) {
  std::vector<std::string> all = kConnectRecords;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

TEST_F(Layer3ClientTest, AfterSwitchingOnTheClientIsActiveUnboundAtTheSharedFolder) {
  // Leading blanks and line breaks are dropped but the trailing line break stays, giving
  // "/srv/share\n" below.
  write_vetopath("  \t\r\n/srv/share\n");
  switch_on();
  const qz::SystemMemoryRecord& memory = s().QZ_SYSMEM;
  EXPECT_EQ(memory.server_location, 2);
  EXPECT_TRUE(memory.layer3_active);
  EXPECT_FALSE(memory.layer3_bound);
  EXPECT_EQ(memory.shared_folder, "/srv/share\n");
  EXPECT_EQ(s().flag(), 4);
  EXPECT_EQ(s().flag2(), 3);
  EXPECT_EQ(s().flag3(), 4);
  // The lowercase name resolves too, so attribute lookup ignores case; both settings start as
  // logical false.
  for (const char* attribute : {"VSL3.FEEDBACK", "VSL3.MULTISEND", "vsl3.feedback"}) {
    const rt::Value v = qz::QZ_OOP2(attribute);
    EXPECT_TRUE(v.is_logical() && !v.logical()) << attribute;
  }
  // Switch-on registers exactly one class and one object, both VSL3, with attributes at DATA:L:S
  // and methods under SYS_C1\B1.
  const auto& classes = qz::object_tables().QZ_CLASSES;
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].name, "VSL3");
  EXPECT_EQ(classes[0].parent_name, "");
  EXPECT_EQ(classes[0].attribute_location, "DATA:L:S");
  EXPECT_EQ(classes[0].method_location, "SYS_C1\\B1");
  ASSERT_EQ(qz::object_tables().QZ_OBJECTS.size(), 1u);
  EXPECT_EQ(qz::object_tables().QZ_OBJECTS[0].name, "VSL3");
  EXPECT_EQ(s().active_server()->main_resistance, "CIRCUITS\\SYS_C1\\B1\\STARTUP");
}

TEST_F(Layer3ClientTest, DefinitionsAreMadeInTheirOrderInTheActiveServer) {
  // CLIENT was made in SetUp, so it is index 1; with it active, every definition below carries
  // server 1.
  qz::QZ_NEWSERVER("OTHER", "Slave", "EO");
  make_active(1);
  switch_on();
  // Renders each row as "<server>:<name>", so the test also checks which server received it.
  auto names = [](const auto& table) {
    std::vector<std::string> out;
    for (const auto& r : table) out.push_back(std::to_string(r.server) + ":" + r.name);
    return out;
  };
  const qz::ElementTables& e = qz::element_tables();
  EXPECT_THAT(names(e.QZ_ATOMS), ElementsAre("1:DATA"));
  EXPECT_THAT(names(e.QZ_SHELLS), ElementsAre("1:K", "1:L"));
  EXPECT_THAT(names(e.QZ_SUBSHELLS), ElementsAre("1:S", "1:P", "1:D", "1:F", "1:S"));
  std::vector<std::string> electrons;
  // QZ_VARS is read from index 1 up to its size, so the loop runs 1..size rather than from 0.
  for (size_t i = 1; i <= e.QZ_VARS.size(); ++i) {
    const qz::ElectronRecord& r = e.QZ_VARS[i];
    electrons.push_back(r.name + "@" + std::to_string(r.shell_id.value()) + "." +
                        std::to_string(r.subshell_id.value()) + " type " +
                        std::to_string(r.type.integer()));
  }
  EXPECT_THAT(electrons,
              ElementsAre("MYCON@1.2 type 1", "Socket_Address@2.5 type 1", "Socket_Port@2.5 type 1",
                          "DATASTR@2.5 type 1", "Feedback@2.5 type 1", "MultiSend@2.5 type 1"));
  EXPECT_THAT(names(s().QZ_CIRCUITS), ElementsAre("1:SYS_C1"));
  EXPECT_EQ(s().QZ_CIRCUITS[0].switch_text, "OFF");
  EXPECT_THAT(names(s().QZ_BRANCHES), ElementsAre("1:B1", "1:B2"));
  for (const qz::BranchRecord& b : s().QZ_BRANCHES) EXPECT_EQ(b.parallel.integer(), 0);
  EXPECT_THAT(names(s().QZ_RES),
              ElementsAre("1:CONNECT", "1:SENDDATA", "1:DATAARRIVAL", "1:CLOSE", "1:STARTUP",
                          "1:SENDVETO", "1:NEW_CONNECTION", "1:LISTEN", "1:MAIN"));
  const auto& comm = qz::comm_tables();
  ASSERT_EQ(comm.QZ_VETOS.size(), 1u);
  EXPECT_EQ(comm.QZ_VETOS[0].name, "DATA_ARRIVAL");
  EXPECT_EQ(comm.QZ_VETOS[0].type.text(), "GENERAL");
  EXPECT_EQ(qz::veto_address(comm.QZ_VETOS[0]), "Circuits\\SYS_C1\\B1\\DATAARRIVAL");
  std::vector<std::string> channels;
  for (const qz::ChannelRecord& c : comm.QZ_CHANNELS)
    channels.push_back(c.name + " " + c.type.text() + " " + c.atom + ":" + c.shell + ":" +
                       c.subshell);
  EXPECT_THAT(channels,
              ElementsAre("MY_INPUT_CHANNEL Input DATA:K:S", "MY_OUTPUT_CHANNEL Output DATA:K:D"));
  ASSERT_EQ(comm.QZ_CONNECTIONS.size(), 1u);
  const qz::ConnectionRecord& con = comm.QZ_CONNECTIONS[0];
  EXPECT_EQ(con.name, "MYCON");
  EXPECT_EQ(con.type.integer(), 1);
  std::vector<std::string> settings;
  // Slots 3 and 4 are not checked; the ones read hold the two channels, atom, shell, subshell and
  // the connection name.
  for (int64_t k : {1, 2, 5, 6, 7, 8}) settings.push_back(con.slot(k).text());
  EXPECT_THAT(settings,
              ElementsAre("MY_INPUT_CHANNEL", "MY_OUTPUT_CHANNEL", "DATA", "K", "P", "MYCON"));
  ASSERT_EQ(rt::length(con.targets), 1u);
  EXPECT_EQ(rt::slot(con.targets, 1).text(), "TCPIP");
  // Nothing of the client is the server's receive veto or input channel.
  EXPECT_EQ(s().QZ_SERVERS[0].receive_veto, "");
  EXPECT_EQ(s().QZ_SERVERS[0].input_channel, "");
  // The bindings, for the client's server only.
  const std::vector<std::pair<std::string, std::string>> bindings = {
      {"CONNECT", "kebSLC1()"},        {"SENDDATA", "kebSLC2()"}, {"DATAARRIVAL", "kebSLC3()"},
      {"CLOSE", "kebSLC4()"},          {"STARTUP", "kebSLC5()"},  {"SENDVETO", "kebSLC7()"},
      {"NEW_CONNECTION", "kebSLC8()"}, {"LISTEN", "kebSLC10()"}};
  for (const auto& [method, call_text] : bindings)
    EXPECT_EQ(qz::QZ_GRFUNC("Circuits\\SYS_C1\\B1\\" + method).text(), call_text) << method;
  EXPECT_EQ(qz::QZ_GRFUNC("Circuits\\SYS_C1\\B2\\MAIN").text(), "kebSLC9()");
  // OTHER received none of the bindings, so QZ_GRFUNC answers nil for the same address there.
  make_active(2);
  EXPECT_TRUE(qz::QZ_GRFUNC("Circuits\\SYS_C1\\B1\\CONNECT").is_nil());
}

// The contents written to VETOPATH.TXT and the shared folder expected from them.
struct VetoPathCase {
  std::string contents;
  std::string folder;
};

class VetoPathTest : public qz_test::Layer3Test,
                     public ::testing::WithParamInterface<VetoPathCase> {};

TEST_P(VetoPathTest, TheFolderIsTheFileWithoutLeadingSpaceAndTrailingBlanks) {
  write_vetopath(GetParam().contents);
  switch_on();
  EXPECT_EQ(s().QZ_SYSMEM.shared_folder, GetParam().folder);
  EXPECT_EQ(s().QZ_SYSMEM.server_location, 2);
}

// Leading whitespace of every kind goes and trailing spaces go, but a trailing line break and any
// spaces before it stay: "/srv/my share \n  " ends as "/srv/my share \n". All-whitespace and empty
// files both give "".
INSTANTIATE_TEST_SUITE_P(Contents, VetoPathTest,
                         ::testing::Values(VetoPathCase{"/srv/share", "/srv/share"},
                                           VetoPathCase{" \t\r\n \n/srv/share  ", "/srv/share"},
                                           VetoPathCase{"/srv/share\r\n", "/srv/share\r\n"},
                                           VetoPathCase{"/srv/my share \n  ", "/srv/my share \n"},
                                           VetoPathCase{"\r\n\t  ", ""}, VetoPathCase{"", ""}));

TEST_F(Layer3ClientTest, WithoutVetopathTheSharedFolderIsEmpty) {
  std::filesystem::remove(dir_ + "/VETOPATH.TXT");
  // A stale value is planted so the test shows switch-on clears the folder, not merely that it was
  // never set.
  s().QZ_SYSMEM.shared_folder = "/earlier";
  switch_on();
  EXPECT_EQ(s().QZ_SYSMEM.shared_folder, "");
}

TEST_F(Layer3ClientTest, AnAccessPointIsFoundTrimmedAndCaseInsensitiveTheFirstOfANameCounts) {
  switch_on();
  EXPECT_FALSE(qz::QZ_SSAP("REMOTE"));  // no access point at all
  qz::QZ_DSAP(" Remote ", "10.0.0.7", "5000");
  qz::QZ_DSAP("REMOTE", "10.0.0.8", "6000");
  qz::QZ_DSAP("REMOTE2", "10.0.0.9", "7000");
  // A prefix of a name is no match.
  EXPECT_FALSE(qz::QZ_SSAP("REM"));
  EXPECT_TRUE(qz::QZ_SSAP("remote  "));
  // Selecting an access point copies its address and port into VSL3's attributes; selecting
  // REMOTE2 next replaces them.
  EXPECT_EQ(qz::QZ_OOP2("VSL3.SOCKET_ADDRESS").text(), "10.0.0.7");
  EXPECT_EQ(qz::QZ_OOP2("VSL3.SOCKET_PORT").text(), "5000");
  EXPECT_TRUE(qz::QZ_SSAP("REMOTE2"));
  EXPECT_EQ(qz::QZ_OOP2("VSL3.SOCKET_ADDRESS").text(), "10.0.0.9");
}

TEST_F(Layer3ClientTest, FirstConnectGoesToTheSocketServerAndBindsTheLink) {
  switch_on();
  qz::QZ_DSAP("REMOTE", "10.0.0.7", "5000");
  connection_to("REMOTE");
  qz::QZ_CCONNECT();
  EXPECT_TRUE(bound());
  EXPECT_TRUE(s().QZ_SYSMEM.layer3_active);
  EXPECT_THAT(socket_server_saw(), ElementsAreArray(kConnectRecords));
}

TEST_F(Layer3ClientTest, WhileBoundEveryOperationGoesThroughTheClient) {
  switch_on();
  connect_bound();
  // A second connect while bound repeats the four connect records, hence
  // after_connect(kConnectRecords) below.
  qz::QZ_CCONNECT();
  EXPECT_TRUE(bound());
  // Data goes as a data item then SENDDATA, a veto as a data item then SENDVETO; disconnect sends
  // CLOSE and then op 4, unbinding while the client stays active.
  qz::QZ_CSD(std::string("hello there"));
  qz::QZ_CSV("PING");
  qz::QZ_CDISCONNECT();
  EXPECT_FALSE(bound());
  EXPECT_TRUE(s().QZ_SYSMEM.layer3_active);
  std::vector<std::string> expected = after_connect(kConnectRecords);
  for (const char* line :
       {"CLIENT>TCPIP 3 hello there", "CLIENT>TCPIP 2 SENDDATA", "CLIENT>TCPIP 3 PING",
        "CLIENT>TCPIP 2 SENDVETO", "CLIENT>TCPIP 2 CLOSE", "CLIENT>TCPIP 4"})
    expected.push_back(line);
  EXPECT_THAT(socket_server_saw(), ElementsAreArray(expected));
}

// Texts that would change a call or a dotted expression if they were spliced into one.
TEST_F(Layer3ClientTest, DataAndVetoTextsReachTheSocketServerAsTheyAre) {
  switch_on();
  connect_bound();
  std::vector<std::string> expected = kConnectRecords;
  // Each text is sent once as data and once as veto, four records per text. The empty text shows
  // as "CLIENT>TCPIP 3" with no trailing space, because the fake server appends nothing for an
  // empty value.
  for (const std::string text : {"a') + QZ_QUIT() + ('", "VSL3.CLOSE()", "\"x\" ; y", ""}) {
    qz::QZ_CSD(text);
    qz::QZ_CSV(text);
    const std::string item = "CLIENT>TCPIP 3" + (text.empty() ? "" : " " + text);
    for (const std::string& line : {item, std::string("CLIENT>TCPIP 2 SENDDATA"), item,
                                    std::string("CLIENT>TCPIP 2 SENDVETO")})
      expected.push_back(line);
  }
  EXPECT_TRUE(bound());
  EXPECT_THAT(socket_server_saw(), ElementsAreArray(expected));
}

TEST_F(Layer3ClientTest, WhileBoundAnotherServersSendsRunOnTheClientsServer) {
  switch_on();
  connect_bound();
  // Creating OTHER makes it the active server; the sends below run on the client's server, and the
  // active index is the same afterwards.
  qz::QZ_NEWSERVER("OTHER", "Slave", "EO");
  const int64_t other = s().active_index();
  qz::QZ_CSD(std::string("from other"));
  EXPECT_EQ(s().active_index(), other);
  qz::QZ_CCONNECT();  // OTHER has selected no connection of its own: the client's stays selected
  qz::QZ_CDISCONNECT();
  EXPECT_EQ(s().active_index(), other);
  EXPECT_THAT(socket_server_saw(),
              ElementsAreArray(
                  after_connect({"CLIENT>TCPIP 3 from other", "CLIENT>TCPIP 2 SENDDATA",
                                 kConnectRecords[0], kConnectRecords[1], kConnectRecords[2],
                                 kConnectRecords[3], "CLIENT>TCPIP 2 CLOSE", "CLIENT>TCPIP 4"})));
}

// Without any access point no client is in the path: request, data, veto and close go to REMOTE as
// op 1, 3, 2 and 4, and the veto text is itself the op 2 value.
TEST_F(Layer3ClientTest, UnboundWithoutAccessPointsTheTargetsGetTheMailboxThemselves) {
  switch_on();
  connection_to("REMOTE");
  qz::QZ_CCONNECT();
  qz::QZ_CSD(std::string("data"));
  qz::QZ_CSV("VETO");
  qz::QZ_CDISCONNECT();
  EXPECT_FALSE(bound());
  EXPECT_THAT(socket_server_saw(), ElementsAre("CLIENT>REMOTE 1", "CLIENT>REMOTE 3 data",
                                               "CLIENT>REMOTE 2 VETO", "CLIENT>REMOTE 4"));
}

TEST_F(Layer3ClientTest, UnboundTheFirstTargetWithAnAccessPointIsReachedThroughTheClient) {
  switch_on();
  qz::QZ_DSAP("SECOND", "10.0.0.2", "2000");
  qz::QZ_DSAP("THIRD", "10.0.0.3", "3000");
  // The target server list and the connection as an accepted request leaves them, without a
  // connect of our own.
  s().QZ_SYSMEM.target_servers = rt::make_list({"FIRST", "SECOND", "THIRD"});
  s().active_server()->current_connection = 1;
  qz::QZ_CSD(std::string("d"));
  // SECOND is the first target in the list with an access point, so its address is loaded; FIRST
  // has none.
  EXPECT_EQ(qz::QZ_OOP2("VSL3.SOCKET_ADDRESS").text(), "10.0.0.2");
  EXPECT_FALSE(bound());
  // One call into the client, whose sends go to the list as it stands: no record of the mailbox
  // way besides them.
  EXPECT_THAT(socket_server_saw(),
              ElementsAre("CLIENT>FIRST 3 d", "CLIENT>SECOND 3 d", "CLIENT>THIRD 3 d",
                          "CLIENT>FIRST 2 SENDDATA", "CLIENT>SECOND 2 SENDDATA",
                          "CLIENT>THIRD 2 SENDDATA"));
}

struct ListenCase {
  // The two VSL3 settings and the commands STARTBIND must send for them.
  bool multisend;
  bool feedback;
  const char* multisend_command;
  const char* feedback_command;
};

class ListenTest : public Layer3ClientTest, public ::testing::WithParamInterface<ListenCase> {};

TEST_P(ListenTest, StartBindListensWithTheSettingsAndBindsTheLink) {
  switch_on();
  // The access point is named after the active server CLIENT, written in lower case, and STARTBIND
  // still finds it.
  qz::QZ_DSAP("client", "10.0.0.1", "4000");
  qz::QZ_OOP1("VSL3.MULTISEND", GetParam().multisend);
  qz::QZ_OOP1("VSL3.FEEDBACK", GetParam().feedback);
  // Bind sends request, address, port and BIND, then the MULTISEND and FEEDBACK commands in that
  // order.
  qz::QZ_STARTBIND();
  EXPECT_TRUE(bound());
  EXPECT_TRUE(s().QZ_SYSMEM.layer3_active);
  EXPECT_THAT(socket_server_saw(),
              ElementsAre("CLIENT>TCPIP 1", "CLIENT>TCPIP 3 10.0.0.1", "CLIENT>TCPIP 3 4000",
                          "CLIENT>TCPIP 2 BIND",
                          std::string("CLIENT>TCPIP 2 ") + GetParam().multisend_command,
                          std::string("CLIENT>TCPIP 2 ") + GetParam().feedback_command));
}

INSTANTIATE_TEST_SUITE_P(Settings, ListenTest,
                         ::testing::Values(ListenCase{true, false, "MULTISENDON", "FEEDBACKOFF"},
                                           ListenCase{false, false, "MULTISENDOFF", "FEEDBACKOFF"},
                                           ListenCase{false, true, "MULTISENDOFF", "FEEDBACKON"},
                                           ListenCase{true, true, "MULTISENDON", "FEEDBACKON"}));

TEST_F(Layer3ClientTest, StartBindWithoutTheActiveServersAccessPointDoesNothing) {
  switch_on();
  qz::QZ_DSAP("SOMEONE_ELSE", "10.0.0.1", "4000");
  // With no access point named after CLIENT, STARTBIND writes nothing and ENDBIND has nothing to
  // end, so the mailbox stays empty.
  qz::QZ_STARTBIND();
  qz::QZ_ENDBIND();
  EXPECT_FALSE(bound());
  EXPECT_THAT(socket_server_saw(), IsEmpty());
}

struct UnwrittenCase {
  const char* what;
  int failing;  // the record whose lock fails, counting from the connect request
  std::vector<std::string> written;
  friend std::ostream& operator<<(std::ostream& os, const UnwrittenCase& c) { return os << c.what; }
};

class UnwrittenDataItemTest : public Layer3ClientTest,
                              public ::testing::WithParamInterface<UnwrittenCase> {};

TEST_P(UnwrittenDataItemTest, AStepWhoseDataItemWasNotWrittenSendsNoCommand) {
  switch_on();
  qz::QZ_DSAP("REMOTE", "10.0.0.7", "5000");
  connection_to("REMOTE");
  // The fault is armed just before the connect, so positions count from its request; the send
  // afterwards shows what still reaches the mailbox.
  fail_record(GetParam().failing);
  qz::QZ_CCONNECT();
  qz::QZ_CSD(std::string("payload"));
  // The one refused lock is reported on the console exactly once.
  EXPECT_THAT(rt::console_lines(), ElementsAre("Lock Process Failed"));
  EXPECT_THAT(socket_server_saw(), ElementsAreArray(GetParam().written));
}

// When the address (2) or port (3) item fails, no further connect record follows, neither the
// other item nor CONNECT, yet the later send still goes out. When the data item (5) fails,
// SENDDATA is not sent.
INSTANTIATE_TEST_SUITE_P(
    Steps, UnwrittenDataItemTest,
    ::testing::Values(
        // A connection whose request was lost writes nothing more: no server could take it.
        UnwrittenCase{"request", 1, {}},
        UnwrittenCase{
            "address", 2, {"CLIENT>TCPIP 1", "CLIENT>TCPIP 3 payload", "CLIENT>TCPIP 2 SENDDATA"}},
        UnwrittenCase{"port",
                      3,
                      {"CLIENT>TCPIP 1", "CLIENT>TCPIP 3 10.0.0.7", "CLIENT>TCPIP 3 payload",
                       "CLIENT>TCPIP 2 SENDDATA"}},
        UnwrittenCase{"data",
                      5,
                      {"CLIENT>TCPIP 1", "CLIENT>TCPIP 3 10.0.0.7", "CLIENT>TCPIP 3 5000",
                       "CLIENT>TCPIP 2 CONNECT"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Layer3ClientTest, MethodOnlyHandlersRunByAddressWriteNothing) {
  switch_on();
  connect_bound();
  qz::QZ_OOP1("VSL3.DATASTR", std::string("x"));
  // Handlers reached by address write nothing, so only the connect records and the two records of
  // the method call below appear.
  s().QZ_SYSMEM.layer3_active = false;  // as during a call into the client
  for (const char* method : {"CONNECT", "SENDDATA", "SENDVETO"})
    qz::QZ_CALLR(std::string("Circuits\\SYS_C1\\B1\\") + method);
  // The same handler called as a method writes its records.
  qz::QZ_OOP2("VSL3.SENDVETO()");
  EXPECT_THAT(socket_server_saw(),
              ElementsAreArray(after_connect({"CLIENT>TCPIP 3 x", "CLIENT>TCPIP 2 SENDVETO"})));
}

TEST_F(Layer3ClientTest, NewConnectionAcceptsOnlyAConnectionRequest) {
  switch_on();
  connection_to("CLIENT");  // a request of our own stands in for one from outside
  qz::QZ_CCONNECT();
  qz::ServerRecord& client = s().QZ_SERVERS[0];
  // A pending request whose reason is a data arrival is ignored: no console line, and the request
  // row stays "FALSE".
  client.pending_request = 1;
  client.veto_reason = qz::kDataArrived;
  qz::QZ_CALLR("Circuits\\SYS_C1\\B1\\NEW_CONNECTION");
  EXPECT_THAT(rt::console_lines(), IsEmpty());
  EXPECT_EQ(rows()[0].r5, "FALSE");
  // With a connection-request reason the handler prints its message and marks the request row
  // "TRUE".
  client.veto_reason = qz::kConnectionRequest;
  qz::QZ_CALLR("Circuits\\SYS_C1\\B1\\NEW_CONNECTION");
  EXPECT_THAT(rt::console_lines(), ElementsAre("THERE ARE CONNECTION"));
  EXPECT_EQ(rows()[0].r5, "TRUE");
}

// The socket server answers in the framework's own form: a data message to the client's server
// on the connection of its request, which the client's poll takes inside its firing loop.
TEST_F(Layer3ClientTest, AReplyOfTheSocketServerReachesTheClientsServerInItsFiringLoop) {
  switch_on();
  const int64_t client = s().active_index();
  // The receive veto and input channel are registered on the client's server before the connect.
  qz::QZ_RECVETO("DATA_ARRIVAL");
  qz::QZ_SICH("MY_INPUT_CHANNEL");
  connect_bound();
  qz::QZ_CVSER();  // the first poll passes over what is in the mailbox already
  // Started only now and answering, so it echoes the SENDDATA below as "ECHO hi".
  start_socket_server(true);
  qz::QZ_CSD(std::string("hi"));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The idle resistance stops the firing loop once a data block has reached the client's server,
  // or after ten seconds, so a lost reply fails the test instead of hanging it.
  bind("LAYER3_TEST_IDLE", "Circuits\\TEST\\IDLE\\STOP", [&] {
    if (!data_blocks(client).empty() || std::chrono::steady_clock::now() > until) qz::QZ_SHUTDOWN();
  });
  qz::QZ_ADDRES("Circuits\\TEST\\IDLE\\STOP");
  qz::QZ_FIREON();
  EXPECT_THAT(data_blocks(client), ElementsAre("ECHO hi"));
  ASSERT_TRUE(qz::QZ_OPCH("MY_INPUT_CHANNEL"));
  EXPECT_EQ(rt::length(s().QZ_SYSMEM.domain), 1u);  // the block is in the client's input channel
  EXPECT_EQ(s().QZ_SYSMEM.shared_folder, dir_ + "\r\n");  // STARTUP ran again at the loop's start
  // The echo is written with sender TCPIP, which the fake server skips, so its lines show only the
  // client's records.
  EXPECT_THAT(socket_server_saw(),
              ElementsAreArray(after_connect({"CLIENT>TCPIP 3 hi", "CLIENT>TCPIP 2 SENDDATA"})));
}

}  // namespace
