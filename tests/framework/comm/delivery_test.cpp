#include "framework/comm/delivery.h"

#include <string>
#include <vector>

#include "comm_fixture.h"
#include "framework/comm/comm_tables.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "platform/runtime/eval.h"

namespace {

class DeliveryTest : public qz_test::CommTest {
 protected:
  void SetUp() override {
    CommTest::SetUp();
    rt::public_var("QZ_FLAG") = 4;
  }

  static int64_t server(const std::string& name) {
    qz::QZ_NEWSERVER(name, "Slave", "E" + name);
    return s().active_index();
  }
  // A veto of the active server whose handler, bound for that server, records "<name>_<server>"
  // and then runs `then`.
  void veto(const std::string& name, std::function<void()> then = {}) {
    veto_mode();
    qz::QZ_NEWVETO(name);
    qz::QZ_NEWCIRCUIT("C");
    qz::QZ_NEWBRANCH("B");
    qz::QZ_NRESIS(name);
    bind(name + "_" + std::to_string(s().active_index()), "Circuits\\C\\B\\" + name,
         std::move(then));
  }
  // The receive veto RECV of the active server: it accepts every connection request.
  void receiver(std::function<void()> then = {}) {
    qz::QZ_RECVETO("RECV");
    veto("RECV", [then] {
      if (qz::QZ_RTCON()) qz::QZ_ACCCON();
      if (then) then();
    });
  }
  // Records the active server's veto reason and received veto text in the calls.
  std::function<void()> note_reason() {
    return [this] {
      calls.push_back("reason " + std::to_string(s().active_server()->veto_reason) + " " +
                      qz::QZ_RVNAME());
    };
  }
  static int64_t sender_accepted(int64_t sender) {
    return s().QZ_SERVERS[static_cast<size_t>(sender) - 1].connection_accepted;
  }
};

// SERVER10 stands before SERVER1: connects match the target exactly, sends by begins-with.
TEST_F(DeliveryTest, ConnectMatchesExactlyAndSendsReachTheFirstNameThatBeginsWithTheTarget) {
  server("SERVER10");
  receiver();
  server("SERVER1");
  receiver();
  const int64_t sender = server("Sender");
  for (const char* target : {"SERVER1", " server1 "}) {
    calls.clear();
    connection({target});
    rt::eval("QZ_CCONNECT()");
    EXPECT_EQ(calls, std::vector<std::string>{"RECV_2@2"}) << target;
  }
  EXPECT_EQ(s().active_index(), sender);
  EXPECT_TRUE(qz::QZ_CONACC());

  calls.clear();
  connection({"SERVER1"});
  qz::QZ_CCONNECT();
  EXPECT_TRUE(rt::eval("QZ_CSV('X')").is_nil());
  EXPECT_TRUE(rt::eval("QZ_CSD('D')").is_nil());
  EXPECT_EQ(calls, (std::vector<std::string>{"RECV_2@2", "RECV_1@1", "RECV_1@1"}));
  EXPECT_EQ(s().QZ_SERVERS[0].veto_reason, qz::kDataArrived);
  EXPECT_EQ(s().QZ_SERVERS[1].veto_reason, qz::kConnectionRequest);

  calls.clear();
  connection({"SERV"});  // a part of a name reaches no server by connect
  qz::QZ_CCONNECT();
  EXPECT_TRUE(calls.empty());
  qz::QZ_CSV("X");  // and the first server by a send
  EXPECT_EQ(calls, std::vector<std::string>{"RECV_1@1"});
}

TEST_F(DeliveryTest, TheConnectRequestNamesTheSenderAsPeerServer) {
  server("Target");
  receiver([this] {
    calls.push_back(qz::QZ_GSSNAME() + "|" + qz::QZ_GSSTYPE() + "|" + qz::QZ_GSSEV());
    calls.push_back(qz::QZ_RTCON() ? "request" : "no request");
  });
  const int64_t sender = server("Asker");
  connection({"Target"});
  qz::QZ_CCONNECT();
  EXPECT_EQ(calls, (std::vector<std::string>{"RECV_1@1", "Asker|Slave|EAsker", "request"}));
  EXPECT_EQ(s().QZ_SYSMEM.peer_name, "Asker");
  EXPECT_EQ(rt::length(s().QZ_SYSMEM.target_servers), 1u);
  EXPECT_TRUE(sender_accepted(sender));
  EXPECT_FALSE(sender_accepted(1));  // the flag that changes is the requester's
}

TEST_F(DeliveryTest, AnEmptyReceiveVetoNameCallsTheTargetsLastVeto) {
  server("Target");
  veto("FIRST");
  veto("LAST");
  server("Other");
  veto("LATER");  // another server's veto is never the target's
  server("Sender");
  connection({"Target"});
  qz::QZ_CCONNECT();
  EXPECT_EQ(calls, std::vector<std::string>{"LAST_1@1"});
}

TEST_F(DeliveryTest, AVetoTextCallsTheReceiveVetoThenTheLastVetoBeginningWithIt) {
  server("Target");
  receiver(note_reason());
  veto("CONNECTION", note_reason());
  server("Plain");
  receiver(note_reason());
  const int64_t sender = server("Sender");
  connection({"Target", "Plain"});
  qz::QZ_CCONNECT();
  calls.clear();
  EXPECT_TRUE(rt::eval("QZ_CSV('CONNECT')").is_nil());
  // Step one reaches both receive vetoes, step two the named veto of the target that has one;
  // the reason stays 3 there.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"RECV_1@1", "reason 3 CONNECT", "RECV_2@2",
                                      "reason 3 CONNECT", "CONNECTION_1@1", "reason 3 CONNECT"}));
  EXPECT_EQ(s().active_index(), sender);
}

TEST_F(DeliveryTest, ATargetWithoutVetoesGetsTheReasonAndTextButNoCall) {
  const int64_t target = server("Target");
  server("Sender");
  connection({"Target", "Nobody"});
  qz::QZ_CCONNECT();
  s().active_server()->connection_accepted = true;
  qz::QZ_CSV("HELLO");
  EXPECT_TRUE(calls.empty());
  const qz::ServerRecord& t = s().QZ_SERVERS[static_cast<size_t>(target) - 1];
  EXPECT_EQ(t.veto_reason, qz::kVetoArrived);
  EXPECT_EQ(t.received_veto, "HELLO");
}

TEST_F(DeliveryTest, ATargetNamedTwiceIsReachedTwice) {
  server("TCPIP");
  receiver();
  server("Sender");
  connection({"TCPIP", "TCPIP"});
  qz::QZ_CCONNECT();
  calls.clear();
  qz::QZ_CSV("V");
  EXPECT_EQ(calls, (std::vector<std::string>{"RECV_1@1", "RECV_1@1"}));
}

// A receive veto that adds a target to the connection while a send is under way: the step under
// way walks the list as it stood when the step began, and the next step takes the new target.
TEST_F(DeliveryTest, ATargetAddedDuringAStepIsReachedFromTheNextStepOn) {
  constexpr double kSender = 3;
  server("First");
  // The handler adds to the sender's connection, as the sender's own code would.
  receiver([] {
    if (s().active_server()->veto_reason != qz::kVetoArrived) return;
    const rt::Value target = rt::public_var("QZ_AS");
    rt::public_var("QZ_AS") = kSender;
    rt::public_var("QZ_FLAG3") = 4;
    qz::QZ_CONSERVER("Second");
    rt::public_var("QZ_FLAG3") = 0;
    rt::public_var("QZ_AS") = target;
  });
  veto("NAMED");
  server("Second");
  receiver();
  veto("NAMED");
  ASSERT_EQ(server("Sender"), kSender);
  connection({"First"});
  qz::QZ_CCONNECT();
  calls.clear();
  qz::QZ_CSV("NAMED");
  EXPECT_EQ(calls, (std::vector<std::string>{"RECV_1@1", "NAMED_1@1", "NAMED_2@2"}));
  EXPECT_EQ(rt::length(s().QZ_SYSMEM.target_servers), 2u);
}

TEST_F(DeliveryTest, WithoutAcceptanceSendsAreFalseAndOneRefusalClosesThemToEveryTarget) {
  server("Yes");
  receiver();
  server("No");
  qz::QZ_RECVETO("RECV");
  veto("RECV", [] {
    if (qz::QZ_RTCON()) rt::eval("QZ_REFCON()");
  });
  server("Sender");
  EXPECT_FALSE(rt::eval("QZ_CONACC()").logical());
  EXPECT_FALSE(rt::eval("QZ_CSV('V')").logical());
  EXPECT_FALSE(rt::eval("QZ_CSD('D')").logical());

  connection({"Yes", "No"});
  qz::QZ_CCONNECT();  // accepted by the first, then refused by the second
  calls.clear();
  EXPECT_FALSE(qz::QZ_CONACC());
  EXPECT_FALSE(qz::QZ_CSV("V").logical());
  EXPECT_TRUE(calls.empty());
}

TEST_F(DeliveryTest, NestedDeliveryMakesEachSenderActiveAgain) {
  server("Third");
  receiver();
  server("Middle");
  connection({"Third"});
  receiver([this] {
    if (!qz::QZ_RTSV()) return;
    ASSERT_TRUE(qz::QZ_SCC("", "", "", "CON1"));  // the middle server's own connection
    qz::QZ_CCONNECT();
    qz::QZ_CSV("PING");
    calls.push_back("back@" + std::to_string(s().active_index()));
  });
  const int64_t sender = server("Sender");
  connection({"Middle"});
  qz::QZ_CCONNECT();
  calls.clear();
  qz::QZ_CSV("HELLO");
  EXPECT_EQ(calls, (std::vector<std::string>{"RECV_2@2", "RECV_1@1", "RECV_1@1", "back@2"}));
  EXPECT_EQ(s().active_index(), sender);
  // The nested connect changed the process's target list, so the second step of the outer send
  // looked for a veto named HELLO in the third server, which has none.
  EXPECT_EQ(rt::slot(s().QZ_SYSMEM.target_servers, 1).text(), "Third");
}

TEST_F(DeliveryTest, AfterAnInProcessDisconnectSendsFindNoTargetAndGiveNil) {
  server("Target");
  receiver();
  const int64_t sender = server("Sender");
  connection({"Target"});
  qz::QZ_CCONNECT();
  calls.clear();
  EXPECT_TRUE(rt::eval("QZ_CDISCONNECT()").is_nil());
  EXPECT_EQ(s().QZ_SYSMEM.selected_connection, 0);
  EXPECT_EQ(rt::length(s().QZ_SYSMEM.target_servers), 0u);
  EXPECT_TRUE(sender_accepted(sender));  // not reset
  EXPECT_TRUE(qz::QZ_CSV("V").is_nil());
  EXPECT_TRUE(qz::QZ_CSD("D").is_nil());
  qz::QZ_CCONNECT();  // nothing selected: nothing changes
  EXPECT_EQ(rt::length(s().QZ_SYSMEM.target_servers), 0u);
  EXPECT_TRUE(calls.empty());
  // The connection itself keeps its targets.
  EXPECT_EQ(rt::length(qz::comm_tables().QZ_CONNECTIONS[0].targets), 1u);
}

TEST_F(DeliveryTest, AnswersReachTheFirstServerBeginningWithThePeerName) {
  const int64_t first = server("ASKER10");
  const int64_t second = server("ASKER");
  s().QZ_SYSMEM.peer_name = "ASKER";
  qz::QZ_ACCCON();
  EXPECT_TRUE(sender_accepted(first));
  EXPECT_FALSE(sender_accepted(second));
  qz::QZ_REFCON();
  EXPECT_FALSE(sender_accepted(first));
  s().QZ_SYSMEM.peer_name = "NOBODY";
  qz::QZ_ACCCON();
  EXPECT_FALSE(sender_accepted(first) || sender_accepted(second));
}

// At server location 2 the operations go the shared-folder way, which is recorded here.
class SharedFolderDeliveryTest : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    qz::seams<qz::SharedFolderWay>() = {
        .connect = [this] { ways.push_back("connect"); },
        .send_veto =
            [this](std::string_view t) {
              ways.push_back("veto " + std::string(t));
              return sent;
            },
        .send_data =
            [this](const rt::Value& d) {
              ways.push_back("data " + d.text());
              return sent;
            },
        .disconnect = [this] { ways.push_back("disconnect"); },
        .accept = [this] { ways.push_back("accept"); },
        .refuse = [this] { ways.push_back("refuse"); },
    };
    server("Target");
    receiver();
    server("Sender");
    s().QZ_SYSMEM.server_location = 2;
  }
  std::vector<std::string> ways;
  bool sent = true;  // what the way's sends answer
};

TEST_F(SharedFolderDeliveryTest, OperationsTakeTheSharedFolderWayAndCallNoHandlerHere) {
  connection({"Target"});
  qz::QZ_CCONNECT();
  EXPECT_EQ(s().QZ_SYSMEM.peer_name, "Sender");  // set whatever the transport
  EXPECT_TRUE(qz::QZ_CONACC());                  // sends do not wait for an acceptance
  EXPECT_TRUE(rt::eval("QZ_CSV('V')").is_nil());
  EXPECT_TRUE(rt::eval("QZ_CSD('D')").is_nil());
  qz::QZ_CDISCONNECT();
  EXPECT_EQ(ways, (std::vector<std::string>{"connect", "veto V", "data D", "disconnect"}));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(s().QZ_SYSMEM.selected_connection, 1);  // kept by the shared-folder disconnect
  EXPECT_EQ(rt::length(s().QZ_SYSMEM.target_servers), 1u);
  // A way that could send nothing (the connection has no request record) makes the send false.
  sent = false;
  for (const char* send : {"QZ_CSV('V')", "QZ_CSD('D')"}) {
    const rt::Value answer = rt::eval(send);
    EXPECT_TRUE(answer.is_logical() && !answer.logical()) << send;
  }
}

TEST_F(SharedFolderDeliveryTest, AnEmptyTargetListOrNoPendingRequestDoesNothing) {
  connection({});
  qz::QZ_CCONNECT();
  qz::QZ_CSV("V");
  qz::QZ_CSD("D");
  qz::QZ_CDISCONNECT();
  qz::QZ_ACCCON();
  qz::QZ_REFCON();
  EXPECT_TRUE(ways.empty());
  s().active_server()->pending_request = 5;
  qz::QZ_ACCCON();
  qz::QZ_REFCON();
  EXPECT_EQ(ways, (std::vector<std::string>{"accept", "refuse"}));
}

TEST_F(SharedFolderDeliveryTest, WithoutTheTransportInstalledNothingHappens) {
  qz::reset_seams();
  connection({"Target"});
  qz::QZ_CCONNECT();
  qz::QZ_CSV("V");
  s().active_server()->pending_request = 5;
  qz::QZ_ACCCON();
  EXPECT_TRUE(calls.empty());
}

}  // namespace
