/*
 * Tests the define routines for vetoes, channels and connections. Each acts only in its QZ_FLAG3
 * mode (3 for vetoes and channels, 4 for connections), creates a record for the active server with
 * an id counted per server, and lets later setters fill that server's last record. Further tests
 * cover choosing a connection by address prefix, the setters and getters of delivery state,
 * routines that only return nil, the trace screen shown while visible, and QZ_ON emptying the
 * messaging tables. The fixture starts with server A active and QZ_FLAG 4, so circuit, branch and
 * resistance calls only fill records.
 */
#include "framework/comm/definitions.h"

#include <string>
#include <vector>

#include "comm_fixture.h"
#include "framework/comm/comm_tables.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/nets.h"
#include "platform/runtime/console.h"
#include "platform/runtime/eval.h"

namespace {

class DefinitionsTest : public qz_test::CommTest {
 protected:
  void SetUp() override {
    CommTest::SetUp();
    qz::QZ_NEWSERVER("A", "Slave", "");
    // With QZ_FLAG 4 the circuit calls only fill the veto, which is why the circuit, branch and
    // resistance tables stay empty below.
    rt::public_var("QZ_FLAG") = 4;
  }
  static void connection_mode() { rt::public_var("QZ_FLAG3") = 4; }
  static const qz::VetoRecord& veto(size_t i) { return qz::comm_tables().QZ_VETOS.at(i); }
  static const qz::ConnectionRecord& connection(size_t i) {
    return qz::comm_tables().QZ_CONNECTIONS.at(i);
  }
};

TEST_F(DefinitionsTest, VetoModeDefinesAVetoWithItsTargetAndNoCircuit) {
  veto_mode();
  rt::eval("QZ_NEWVETO('DATA_ARRIVAL')");
  rt::eval("QZ_VTYPE('GENERAL')");
  rt::eval("QZ_NEWCIRCUIT('SYS_C1')");
  rt::eval("QZ_NEWBRANCH('B1')");
  rt::eval("QZ_MSWITCH('ON')");  // no fill
  rt::eval("QZ_NRESIS('DATAARRIVAL')");
  ASSERT_EQ(qz::comm_tables().QZ_VETOS.size(), 1u);
  EXPECT_EQ(veto(0).server, 1);
  EXPECT_EQ(veto(0).id, 1);
  EXPECT_EQ(veto(0).name, "DATA_ARRIVAL");
  EXPECT_EQ(veto(0).type.text(), "GENERAL");
  // The address is "Circuits" followed by circuit, branch and resistance, each joined with a
  // backslash.
  EXPECT_EQ(qz::veto_address(veto(0)), "Circuits\\SYS_C1\\B1\\DATAARRIVAL");
  // QZ_MRESIS sets the veto's resistance field, and it does so after the address has already been
  // formed.
  rt::eval("QZ_MRESIS('MAIN')");
  EXPECT_EQ(veto(0).resistance, "MAIN");
  EXPECT_EQ(s().QZ_SERVERS[0].veto_counter, 1);
  EXPECT_TRUE(s().QZ_CIRCUITS.empty());
  EXPECT_TRUE(s().QZ_BRANCHES.empty());
  EXPECT_TRUE(s().QZ_RES.empty());
  EXPECT_EQ(s().QZ_SERVERS[0].circuit_counter, 0);
}

TEST_F(DefinitionsTest, FillsGoIntoTheActiveServersLastRecord) {
  veto_mode();
  qz::QZ_NEWVETO("V1");
  qz::QZ_NEWCHANNEL("C1");
  qz::QZ_NEWSERVER("B", "Slave", "");
  qz::QZ_NEWVETO("W1");
  qz::QZ_NEWCHANNEL("D1");
  make_active(1);
  // A is active again, so these fills go to V1 and C1, A's last records, even though W1 and D1
  // stand later in the tables.
  qz::QZ_VTYPE("GENERAL");
  qz::QZ_CHTYPE("Input");
  qz::QZ_NEWCIRCUIT("SYS");
  EXPECT_EQ(veto(0).type.text(), "GENERAL");
  EXPECT_EQ(veto(0).circuit, "SYS");
  EXPECT_TRUE(veto(1).type.is_nil());
  EXPECT_EQ(veto(1).circuit, "");
  EXPECT_EQ(veto(1).server, 2);
  // W1 gets server 2 and id 1 because B's counter starts on its own, separate from A's.
  EXPECT_EQ(veto(1).id, 1);  // ids count per server
  EXPECT_EQ(qz::comm_tables().QZ_CHANNELS[0].type.text(), "Input");
  EXPECT_TRUE(qz::comm_tables().QZ_CHANNELS[1].type.is_nil());
}

TEST_F(DefinitionsTest, FillsBeforeTheActiveServerMadeARecordChangeNothing) {
  veto_mode();
  qz::QZ_NEWSERVER("B", "Slave", "");
  qz::QZ_NEWVETO("W1");
  make_active(1);
  for (const char* call : {"QZ_NRESIS('DATAARRIVAL')", "QZ_NEWCIRCUIT('C')", "QZ_NEWBRANCH('B')",
                           "QZ_MRESIS('R')", "QZ_VTYPE('T')"})
    rt::eval(call);
  // With every part empty, the address is "Circuits" followed by three bare backslashes, one per
  // empty part.
  EXPECT_EQ(qz::veto_address(veto(0)), "Circuits\\\\\\");
  EXPECT_TRUE(veto(0).type.is_nil());
  EXPECT_TRUE(s().QZ_RES.empty());
}

TEST_F(DefinitionsTest, OutsideTheirModeTheDefinitionsDoNothing) {
  // Only the number 3 enables veto mode: 3.5 and the string "3" do not. Likewise the loop below
  // shows that the string "4" does not enable connection mode.
  for (rt::Value flag3 : {rt::Value(0), rt::Value(2), rt::Value(3.5), rt::Value("3")}) {
    rt::public_var("QZ_FLAG3") = flag3;
    qz::QZ_NEWVETO("V");
    qz::QZ_NEWCHANNEL("C");
  }
  for (rt::Value flag3 : {rt::Value(0), rt::Value(2), rt::Value(3), rt::Value("4")}) {
    rt::public_var("QZ_FLAG3") = flag3;
    qz::QZ_NEWCONNECTION("N");
  }
  EXPECT_TRUE(qz::comm_tables().QZ_VETOS.empty());
  EXPECT_TRUE(qz::comm_tables().QZ_CHANNELS.empty());
  EXPECT_TRUE(qz::comm_tables().QZ_CONNECTIONS.empty());
  const qz::ServerRecord& a = s().QZ_SERVERS[0];
  EXPECT_EQ(a.veto_counter + a.channel_counter + a.connection_counter, 0);

  veto_mode();
  qz::QZ_NEWVETO("V");
  connection_mode();
  qz::QZ_NEWCONNECTION("N");
  // In code mode the setters find the records but change nothing, so the type stays nil and the
  // targets stay empty.
  code_mode();
  qz::QZ_VTYPE("T");  // a veto-mode setter in code mode
  qz::QZ_CONTYPE(1);
  qz::QZ_CONSERVER("X");
  EXPECT_TRUE(veto(0).type.is_nil());
  EXPECT_EQ(connection(0).type.number(), 0);
  EXPECT_EQ(rt::length(connection(0).targets), 0u);
}

TEST_F(DefinitionsTest, ConnectionModeDefinesAConnectionWithItsSettingsAndTargets) {
  connection_mode();
  rt::eval("QZ_NEWCONNECTION('MYCON')");
  rt::eval("QZ_CONTYPE(1)");
  rt::eval("QZ_CONSET('MY_INPUT_CHANNEL', 1)");
  rt::eval("QZ_CONSET('MY_OUTPUT_CHANNEL', 2)");
  // A number can be stored in a slot as well: 7 goes into slot 4.
  rt::eval("QZ_CONSET(7, 4)");
  rt::eval("QZ_CONSET('MYCON', 8)");
  rt::eval("QZ_CONSERVER('TCPIP')");
  // Each QZ_CONSERVER appends a target, so the second TCPIP makes the list two long.
  rt::eval("QZ_CONSERVER('TCPIP')");
  const qz::ConnectionRecord& c = connection(0);
  EXPECT_EQ(c.id, 1);
  EXPECT_EQ(c.name, "MYCON");
  EXPECT_EQ(c.type.number(), 1);
  EXPECT_EQ(c.slot(1).text(), "MY_INPUT_CHANNEL");
  EXPECT_EQ(c.slot(2).text(), "MY_OUTPUT_CHANNEL");
  EXPECT_TRUE(c.slot(3).is_number());  // untouched slots keep their 0
  EXPECT_EQ(c.slot(4).number(), 7);
  EXPECT_EQ(c.slot(8).text(), "MYCON");
  ASSERT_EQ(rt::length(c.targets), 2u);  // the same name may stand twice
  EXPECT_EQ(rt::slot(c.targets, 2).text(), "TCPIP");
}

TEST_F(DefinitionsTest, ConsetOutsideOneToEightDoesNothing) {
  connection_mode();
  qz::QZ_NEWCONNECTION("C");
  // The slot must be an integer from 1 to 8. The values 0, 9, -1, 1.5, the string '1' and NIL are
  // all ignored, so every slot keeps its 0.
  for (const char* k : {"0", "9", "-1", "1.5", "'1'", "NIL"})
    rt::eval(std::string("QZ_CONSET('X', ") + k + ")");
  for (int64_t k = 1; k <= qz::kConnectionSetSlots; ++k) {
    EXPECT_TRUE(connection(0).slot(k).is_number()) << k;
    EXPECT_EQ(connection(0).slot(k).number(), 0) << k;
  }
  EXPECT_EQ(connection(0).type.number(), 0);
  EXPECT_EQ(rt::length(connection(0).targets), 0u);
}

// Three connections: one without a variable address, MYCON2 of another server, then MYCON.
class SelectConnectionTest : public DefinitionsTest {
 protected:
  // The table order is BARE (record 1, server B), MYCON2 (record 2, server B), then MYCON (record
  // 3, server A). The selection stores the record's position.
  void SetUp() override {
    DefinitionsTest::SetUp();
    connection_mode();
    qz::QZ_NEWSERVER("B", "Slave", "");
    qz::QZ_NEWCONNECTION("BARE");
    define("MYCON2", "DATA", "K", "P", "MYCON2");
    make_active(1);
    define("MYCON", "DATA", "K", "P", "MYCON");
  }
  // Slots 5 to 8 hold the atom, shell, subshell and variable, the address that QZ_SCC compares
  // part by part.
  static void define(const char* name, const char* atom, const char* shell, const char* subshell,
                     const char* variable) {
    qz::QZ_NEWCONNECTION(name);
    qz::QZ_CONSET(atom, 5);
    qz::QZ_CONSET(shell, 6);
    qz::QZ_CONSET(subshell, 7);
    qz::QZ_CONSET(variable, 8);
  }
  static int64_t selected() { return s().QZ_SYSMEM.selected_connection; }
};

struct SelectCase {
  const char* call;
  bool found;
  int64_t selected;  // the selection afterwards; it starts at 0
};

TEST_F(SelectConnectionTest, TheFirstConnectionWhoseAddressBeginsWithThePartsIsSelected) {
  // Selection spans every server's connections. 'MYCON' first matches MYCON2 at position 2, whose
  // variable begins with MYCON. 'D' skips BARE, whose empty atom does not begin with D. 'Q' fails
  // on P.
  const SelectCase cases[] = {
      {"QZ_SCC('', '', '', '')", true, 1},  // the bare connection of server B: unset is ""
      {"QZ_SCC('DATA', 'K', 'P', 'MYCON')", true, 2},
      {"QZ_SCC('data', 'k', 'p', 'mycon')", true, 2},
      {"QZ_SCC('DATA', 'K', 'P', 'MYCON ')", false, 0},  // untrimmed
      {"QZ_SCC('D', '', '', '')", true, 2},
      {"QZ_SCC('DATA', 'K', 'Q', '')", false, 0},
  };
  for (const SelectCase& c : cases) {
    // Each case resets the selection, so a failed case can be checked for leaving 0 behind.
    s().QZ_SYSMEM.selected_connection = 0;
    EXPECT_EQ(rt::eval(c.call).logical(), c.found) << c.call;
    EXPECT_EQ(selected(), c.selected) << c.call;
  }
  EXPECT_TRUE(qz::QZ_SCC("DATA", "K", "P", "MYCON"));
  EXPECT_FALSE(qz::QZ_SCC("NONE", "", "", ""));
  EXPECT_EQ(selected(), 2);  // a failed selection keeps the one before
}

TEST_F(DefinitionsTest, SccWithoutConnectionsIsFalse) {
  EXPECT_FALSE(qz::QZ_SCC("", "", "", ""));
  EXPECT_EQ(s().QZ_SYSMEM.selected_connection, 0);
}

TEST_F(DefinitionsTest, SettersStoreTheirArgumentUnchangedAndGettersReadTheLastDelivery) {
  // The spaces and mixed case show that the setters store their names untrimmed and unchanged on
  // the active server's record.
  rt::eval("QZ_SICH(' My_Input ')");
  rt::eval("QZ_RECVETO('Data_Arrival ')");
  rt::eval("QZ_SENVETO(' out')");
  const qz::ServerRecord& a = s().QZ_SERVERS[0];
  EXPECT_EQ(a.input_channel, " My_Input ");
  EXPECT_EQ(a.receive_veto, "Data_Arrival ");
  EXPECT_EQ(a.send_veto, " out");

  const char* getters[] = {"QZ_RTCON()", "QZ_RTSD()", "QZ_RTSV()"};
  // QZ_RTCON is true only for reason 1, QZ_RTSD for 2 and QZ_RTSV for 3. Reasons 0 and 4 make all
  // three false.
  for (int reason = 0; reason <= 4; ++reason) {
    s().QZ_SERVERS[0].veto_reason = reason;
    for (int g = 0; g < 3; ++g)
      EXPECT_EQ(rt::eval(getters[g]).logical(), reason == g + 1) << getters[g] << reason;
  }
  // The getters only read back these fields, which a delivery would otherwise set.
  s().QZ_SERVERS[0].received_veto = "CONNECT";
  s().QZ_SYSMEM.peer_name = "Server1";
  s().QZ_SYSMEM.peer_type_keyword = "Slave";
  s().QZ_SYSMEM.peer_eigenvalue = "000";
  EXPECT_EQ(rt::eval("QZ_RVNAME()").text(), "CONNECT");
  EXPECT_EQ(rt::eval("QZ_GSSNAME()").text(), "Server1");
  EXPECT_EQ(rt::eval("QZ_GSSTYPE()").text(), "Slave");
  EXPECT_EQ(rt::eval("QZ_GSSEV()").text(), "000");
}

TEST_F(DefinitionsTest, TheRoutinesThatDoNothingReturnNil) {
  for (const char* call : {"QZ_SIC(1)", "QZ_CBT()", "QZ_CET()", "QZ_CSIC()", "QZ_CSOC()",
                           "QZ_CCPF(1, 2, 3)", "QZ_CCGF('a', 'b', 'c')", "QZ_GVDEC()"})
    EXPECT_TRUE(rt::eval(call).is_nil()) << call;
}

struct ScreenCase {
  const char* call;
  std::vector<std::string> lines;
};

TEST_F(DefinitionsTest, DefinitionsShowTheirTraceScreenWhileVisible) {
  rt::public_var("QZ_VISIBLE") = true;
  const ScreenCase cases[] = {
      {"QZ_NEWVETO('V')",
       {" Creating New VETO...", "", "", " VETO NAME       : V", " VETO ID         :          1"}},
      {"QZ_NEWCHANNEL('C')",
       {" Creating New CHANNEL...", "", "", " CHANNEL NAME       : C",
        " CHANNEL ID         :          1"}},
      {"QZ_NEWCONNECTION('N')",
       {" Creating New CONNECTION...", "", "", " CONNECTION NAME       : N",
        " CONNECTION ID         :          1"}},
  };
  for (const ScreenCase& c : cases) {
    // Vetoes and channels need QZ_FLAG3 3 and connections need 4, so each case is run in its own
    // mode.
    rt::public_var("QZ_FLAG3") = std::string(c.call).starts_with("QZ_NEWCONNECTION") ? 4 : 3;
    rt::console_reset();
    rt::eval(c.call);
    // Each trace shows a heading, two blank lines, then the name and the id, with the id
    // right-aligned.
    EXPECT_EQ(rt::console_lines(), c.lines) << c.call;
    EXPECT_EQ(rt::console_color(), "BG+/RB");
  }
}

TEST_F(DefinitionsTest, QzOnEmptiesTheMessagingTables) {
  veto_mode();
  qz::QZ_NEWVETO("V");
  qz::QZ_NEWCHANNEL("C");
  connection_mode();
  qz::QZ_NEWCONNECTION("N");
  // A NETWORK server is needed here so that QZ_SNEWNET adds a net, giving QZ_ON a nets table to
  // empty.
  qz::QZ_NEWSERVER("Hub", "NETWORK", "");
  qz::QZ_SNEWNET();
  rt::eval("QZ_ON()");
  EXPECT_TRUE(qz::comm_tables().QZ_VETOS.empty());
  EXPECT_TRUE(qz::comm_tables().QZ_CHANNELS.empty());
  EXPECT_TRUE(qz::comm_tables().QZ_CONNECTIONS.empty());
  EXPECT_TRUE(qz::comm_tables().QZ_NETS.empty());
}

}  // namespace
