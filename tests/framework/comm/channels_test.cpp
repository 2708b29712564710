/*
 * Tests how channels are defined in veto mode, opened into the domain, written back, cleared, and
 * filled by data that one server sends to another. The ChannelsTest helpers set the three mode
 * flags and then build atoms, shells, subshells and channels through the define routines. Because
 * every definition belongs to the server active at that moment, the order of the calls in each
 * test decides which server owns which record. DataDeliveryTest builds, before each test, a
 * receiving server 1 with an input channel and a receive veto, and a sending server 2 already
 * connected to it.
 */
#include "framework/comm/channels.h"

#include <string>
#include <vector>

#include "comm_fixture.h"
#include "framework/comm/comm_tables.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/elements/domain.h"
#include "framework/elements/element_tables.h"
#include "platform/runtime/eval.h"

namespace {

class ChannelsTest : public qz_test::CommTest {
 protected:
  // Sets QZ_FLAG, QZ_FLAG2 and QZ_FLAG3 together. These tests use (1, 1, 1) to define elements,
  // (4, 1, 3) for the veto-mode fills and (4, 1, 4) for connection mode.
  static void modes(double flag, double flag2, double flag3) {
    rt::public_var("QZ_FLAG") = flag;
    rt::public_var("QZ_FLAG2") = flag2;
    rt::public_var("QZ_FLAG3") = flag3;
  }
  // An atom with one shell and one subshell, in data mode, holding the given variables.
  static void subshell(const std::string& atom, const std::string& shell, const std::string& sub,
                       const std::vector<std::string>& variables = {}) {
    // With QZ_FLAG 1 the element calls define real atoms, shells, subshells and variables, unlike
    // the fill-only QZ_FLAG 4.
    modes(1, 1, 1);
    qz::QZ_NEWATOM(atom);
    qz::QZ_NEWSHELL(shell);
    qz::QZ_NEWSUBSHELL(sub);
    for (const std::string& v : variables) qz::QZ_NEWVAR(v, 1, "value of " + v);
  }
  // A channel of the active server on atom/shell/subshell, made by the fills of veto mode.
  static void channel(const std::string& name, const std::string& atom, const std::string& shell,
                      const std::string& sub) {
    // QZ_FLAG 4 with QZ_FLAG3 3 makes the atom, shell and subshell calls only fill the new
    // channel's address. No element is defined, as the check on QZ_ATOMS in the first test shows.
    modes(4, 1, 3);
    qz::QZ_NEWCHANNEL(name);
    qz::QZ_NEWATOM(atom);
    qz::QZ_NEWSHELL(shell);
    qz::QZ_NEWSUBSHELL(sub);
  }
  static const qz::ElectronTable& electrons() { return qz::element_tables().QZ_VARS; }
  // The names of the domain's electrons.
  static std::vector<std::string> domain_names() {
    std::vector<std::string> names;
    // The domain holds electron numbers, which are used directly as indexes into the electron
    // table.
    for (const rt::Value& v : *s().QZ_SYSMEM.domain.list())
      names.push_back(electrons()[static_cast<size_t>(v.number())].name);
    return names;
  }
};

// The definition sequence of a program that receives data: a veto with its target, an input
// channel and a connection, each filled by the define operations of its mode.
TEST_F(ChannelsTest, TheModesFillTheCurrentVetoChannelAndConnection) {
  qz::QZ_NEWSERVER("Server1", "Slave", "000");
  modes(4, 1, 3);
  for (const char* call :
       {"QZ_NEWVETO('DATA_ARRIVAL')", "QZ_VTYPE('GENERAL')", "QZ_NEWCIRCUIT('SYS_C1')",
        "QZ_NEWBRANCH('B1')", "QZ_NRESIS('DATAARRIVAL')", "QZ_NEWCHANNEL('MY_INPUT_CHANNEL')",
        "QZ_CHTYPE('Input')", "QZ_NEWATOM('DATA')", "QZ_NEWSHELL('K')", "QZ_NEWSUBSHELL('S')"})
    rt::eval(call);
  // QZ_FLAG3 4 is connection mode, so the atom, shell and subshell calls that follow fill slots 5
  // to 7 of MYCON rather than the channel.
  rt::public_var("QZ_FLAG3") = 4;
  for (const char* call :
       {"QZ_NEWCONNECTION('MYCON')", "QZ_CONTYPE(1)", "QZ_CONSET('MY_INPUT_CHANNEL', 1)",
        "QZ_CONSET('MY_OUTPUT_CHANNEL', 2)", "QZ_NEWATOM('DATA')", "QZ_NEWSHELL('K')",
        "QZ_NEWSUBSHELL('P')", "QZ_CONSET('MYCON', 8)", "QZ_CONSERVER('TCPIP')"})
    rt::eval(call);

  EXPECT_EQ(qz::veto_address(qz::comm_tables().QZ_VETOS[0]), "Circuits\\SYS_C1\\B1\\DATAARRIVAL");
  const qz::ChannelRecord& c = qz::comm_tables().QZ_CHANNELS[0];
  EXPECT_EQ(c.type.text(), "Input");
  EXPECT_EQ(c.atom + "/" + c.shell + "/" + c.subshell, "DATA/K/S");
  const qz::ConnectionRecord& con = qz::comm_tables().QZ_CONNECTIONS[0];
  EXPECT_EQ(con.slot(5).text() + "/" + con.slot(6).text() + "/" + con.slot(7).text() + "/" +
                con.slot(8).text(),
            "DATA/K/P/MYCON");
  EXPECT_TRUE(qz::element_tables().QZ_ATOMS.empty());  // QZ_FLAG 4: fills only
  // Selection ignores case, so the lowercase "data" still finds the address DATA/K/P/MYCON.
  EXPECT_TRUE(qz::QZ_SCC("data", "K", "P", "MYCON"));
}

TEST_F(ChannelsTest, InVetoModeWithDataModeAnAtomIsDefinedAndFillsTheChannelToo) {
  qz::QZ_NEWSERVER("Server1", "Slave", "000");
  // QZ_FLAG 1 in veto mode both defines the atom and fills the current channel. EARLY counts among
  // the two atoms but fills nothing.
  modes(1, 1, 3);
  qz::QZ_NEWATOM("EARLY");  // no channel yet: nothing to fill
  qz::QZ_NEWCHANNEL("C");
  qz::QZ_NEWATOM("DATA");
  EXPECT_EQ(qz::element_tables().QZ_ATOMS.size(), 2u);
  EXPECT_EQ(qz::comm_tables().QZ_CHANNELS[0].atom, "DATA");
  modes(1, 1, 1);
  qz::QZ_NEWSHELL("K");  // outside veto mode: no fill
  EXPECT_EQ(qz::comm_tables().QZ_CHANNELS[0].shell, "");
}

TEST_F(ChannelsTest, OpenLoadsTheActiveServersFirstChannelBeginningWithTheName) {
  qz::QZ_NEWSERVER("Other", "Slave", "");
  subshell("OWN", "K", "S", {"THEIRS"});
  // MY_OTHER begins with MY but belongs to server Other, so neither the open of 'MY' nor the open
  // of 'MY_OTHER' below reaches it.
  channel("MY_OTHER", "OWN", "K", "S");  // another server's channel is never opened
  qz::QZ_NEWSERVER("Server1", "Slave", "");
  EXPECT_FALSE(rt::eval("QZ_OPCH('MY')").logical());  // the active server has no channel
  subshell("DATA", "K", "S", {"FIRST", "SECOND"});
  qz::QZ_NEWSUBSHELL("T");
  qz::QZ_NEWVAR("THIRD", 1);
  channel("MY_INPUT_CHANNEL", "DATA", "K", "S");
  channel("MY_OUTPUT_CHANNEL", "DATA", "K", "T");
  // Lowercase 'my' matches MY_INPUT_CHANNEL, the active server's first channel that begins with
  // it. Only subshell S is loaded, so THIRD in subshell T stays out of the domain.
  EXPECT_TRUE(rt::eval("QZ_OPCH('my')").logical());
  EXPECT_EQ(domain_names(), (std::vector<std::string>{"FIRST", "SECOND"}));
  EXPECT_EQ(rt::public_var("SECOND").text(), "value of SECOND");
  EXPECT_EQ(s().QZ_SYSMEM.cursor, 1);
  EXPECT_FALSE(qz::QZ_OPCH("MY_OTHER"));
  EXPECT_EQ(domain_names().size(), 2u);  // a failed open changes nothing

  rt::public_var("SECOND") = "changed";
  // Closing writes the domain values back into the electron table. The order is THEIRS 1, FIRST 2,
  // SECOND 3, so the changed SECOND is read at index 3.
  rt::eval("QZ_CLOSECH()");
  EXPECT_EQ(electrons()[3].value.text(), "changed");  // Other's THEIRS stands first
  EXPECT_TRUE(domain_names().empty());

  // Opening MY_OUTPUT_CHANNEL loads subshell T, whose only variable is THIRD. Clearing then
  // removes it from the electron table, which shrinks from 4 to 3.
  qz::QZ_OPCH("MY_OUTPUT");
  rt::eval("QZ_CLEARCH()");
  EXPECT_EQ(electrons().size(), 3u);  // THIRD is gone
  EXPECT_TRUE(domain_names().empty());
}

// Server 1 receives data in its input channel DATA/K/S; server 2 sends.
class DataDeliveryTest : public ChannelsTest {
 protected:
  // Receiver becomes server 1 and Sender server 2. The receive veto ARRIVAL resolves to the bound
  // DATAARRIVAL handler, which accepts connection requests and, on a data arrival, opens IN and
  // records how many blocks it holds.
  void SetUp() override {
    ChannelsTest::SetUp();
    qz::QZ_NEWSERVER("Receiver", "Slave", "");
    subshell("DATA", "K", "S", {"KEPT"});
    channel("IN", "DATA", "K", "S");
    qz::QZ_SICH("IN");
    qz::QZ_RECVETO("ARRIVAL");
    modes(4, 1, 3);
    qz::QZ_NEWVETO("ARRIVAL");
    qz::QZ_NEWCIRCUIT("SYS_C1");
    qz::QZ_NEWBRANCH("B1");
    qz::QZ_NRESIS("DATAARRIVAL");
    bind("DATAARRIVAL", "Circuits\\SYS_C1\\B1\\DATAARRIVAL", [this] {
      if (qz::QZ_RTCON()) qz::QZ_ACCCON();
      if (!qz::QZ_RTSD()) return;
      qz::QZ_OPCH("IN");
      // KEPT is always in the domain, so subtracting 1 counts only the blocks already stored when
      // the veto runs.
      calls.push_back("blocks " + std::to_string(domain_names().size() - 1));
    });
    qz::QZ_NEWSERVER("Sender", "Slave", "");
    modes(4, 1, 4);
    qz::QZ_NEWCONNECTION("TO_RECEIVER");
    qz::QZ_CONSERVER("Receiver");
    // Empty parts match the first connection, whose parts all begin with "". Connecting then runs
    // the receiver's veto, which accepts the connection, and the recorded calls are cleared.
    qz::QZ_SCC("", "", "", "");
    qz::QZ_CCONNECT();
    calls.clear();
  }
};

TEST_F(DataDeliveryTest, TheReceiveVetoRunsBeforeTheBlockIsStored) {
  const rt::Value data = rt::make_list({1, "two"});
  EXPECT_TRUE(qz::QZ_CSD(data).is_nil());
  // The veto runs with the receiver active and sees 0 blocks, so the block is stored only after
  // the veto returns. Server 2 is active again afterwards.
  EXPECT_EQ(calls, (std::vector<std::string>{"DATAARRIVAL@1", "blocks 0"}));
  EXPECT_EQ(s().active_index(), 2);

  make_active(1);
  ASSERT_TRUE(qz::QZ_OPCH("IN"));
  EXPECT_EQ(domain_names(), (std::vector<std::string>{"KEPT", "DATA_BLOCK"}));
  // The block is the last electron; the table is indexed from 1 up to its size.
  const qz::ElectronRecord& block = electrons()[electrons().size()];
  EXPECT_EQ(block.server, 1);
  EXPECT_EQ(block.type.number(), 2);
  // KEPT took id 1 from the receiver's counter and the block took 2, while the sender's counter
  // stays at 0.
  EXPECT_EQ(block.id, 2);  // the receiver's electron counter
  EXPECT_TRUE(rt::same(block.value, data));
  EXPECT_EQ(s().QZ_SERVERS[0].electron_counter, 2);
  EXPECT_EQ(s().QZ_SERVERS[1].electron_counter, 0);

  calls.clear();
  make_active(2);
  qz::QZ_CSD("again");
  // The second delivery's veto now counts 1 block, the one stored by the first send.
  EXPECT_EQ(calls, (std::vector<std::string>{"DATAARRIVAL@1", "blocks 1"}));
}

TEST_F(DataDeliveryTest, TheInputChannelIsTheFirstBeginningWithItsNameAndEmptyMeansTheFirst) {
  make_active(1);
  subshell("DATA", "K", "T");
  channel("IN_LATER", "DATA", "K", "T");
  // An empty input channel name matches the first channel, IN, so the block does not land in
  // IN_LATER.
  qz::QZ_SICH("");
  make_active(2);
  qz::QZ_CSD("D");
  make_active(1);
  qz::QZ_OPCH("IN_LATER");
  EXPECT_TRUE(domain_names().empty());
  qz::QZ_OPCH("IN");
  EXPECT_EQ(domain_names().size(), 2u);
}

TEST_F(DataDeliveryTest, WithoutAMatchingChannelNoBlockIsStored) {
  make_active(1);
  // No channel of the receiver begins with OUT, so nothing is stored. The counter stays at 1 from
  // KEPT.
  qz::QZ_SICH("OUT");
  make_active(2);
  const size_t before = electrons().size();
  qz::QZ_CSD("D");
  EXPECT_EQ(electrons().size(), before);
  EXPECT_EQ(s().QZ_SERVERS[0].electron_counter, 1);
}

TEST_F(DataDeliveryTest, ABlockWhoseSubshellIsMissingIsStoredInNoSubshell) {
  make_active(1);
  // The channel names a shell NOSHELL that was never defined. The block still goes under atom 1
  // and takes id 2, but its shell and subshell ids stay unknown.
  channel("NOWHERE", "DATA", "NOSHELL", "S");
  qz::QZ_SICH("NOWHERE");
  make_active(2);
  qz::QZ_CSD("D");
  const qz::ElectronRecord& block = electrons()[electrons().size()];
  EXPECT_EQ(block.name, "DATA_BLOCK");
  EXPECT_EQ(block.atom_id, qz::ElementId(1));
  EXPECT_FALSE(block.shell_id.known());
  EXPECT_FALSE(block.subshell_id.known());
  EXPECT_EQ(s().QZ_SERVERS[0].electron_counter, 2);
}

// An atom DATABASE defined before the channel's atom DATA: the channel opens DATA (exact) while
// deliveries store into DATABASE (the first atom whose name begins with DATA), so an open of the
// input channel never shows the blocks that arrived.
TEST_F(DataDeliveryTest, DeliveriesStoreByBeginsWithWhileTheChannelOpensExactly) {
  // QZ_ON clears the fixture's servers, so this test rebuilds them. It marks the sender accepted
  // and adds the target by hand instead of connecting.
  qz::QZ_ON();
  qz::QZ_NEWSERVER("Receiver", "Slave", "");
  subshell("DATABASE", "K", "S", {"BASE"});
  subshell("DATA", "K", "S", {"OWN"});
  channel("IN", "DATA", "K", "S");
  qz::QZ_SICH("IN");
  qz::QZ_NEWSERVER("Sender", "Slave", "");
  s().active_server()->connection_accepted = true;
  rt::append(s().QZ_SYSMEM.target_servers, "Receiver");
  qz::QZ_CSD("D");

  make_active(1);
  qz::QZ_OPCH("IN");
  EXPECT_EQ(domain_names(), std::vector<std::string>{"OWN"});
  // Loading DATABASE's subshell shows where the delivery actually stored the block.
  qz::QZ_SELECT(1, "DATABASE");
  qz::QZ_LOADSUBSHELL();
  EXPECT_EQ(domain_names(), (std::vector<std::string>{"BASE", "DATA_BLOCK"}));
}

}  // namespace
