/*
 * Tests the framework's definitions. QZ_NEWCIRCUIT, QZ_NEWBRANCH and QZ_NRESIS add records under
 * the active server only in code mode. Each record is tied to that server's latest circuit and
 * branch and gets an id from the server's counters. In veto mode they, and QZ_MRESIS, call the
 * veto_fill seam instead of storing anything. The setters QZ_MRESIS, QZ_MSWITCH, QZ_BPATO and
 * QZ_BSWITCH change only the active server's last circuit or branch. QZ_NEWR, QZ_ADDRES and
 * QZ_SMSR act without any mode. The fixture creates Server1 so every test begins with one server.
 */
#include <string>
#include <utility>
#include <vector>

#include "framework/core/call_by_address.h"
#include "framework_fixture.h"
#include "platform/runtime/eval.h"

namespace {

class CircuitsTest : public qz_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    qz::QZ_NEWSERVER("Server1", "Slave", "000");
  }
};

// Branch ids count across the whole server, so the first branch of circuit 2 gets id 2. The first
// two resistances belong to circuit 1 and branch 1, the third to circuit 2 and branch 2. The
// counters finish at 2 circuits, 2 branches and 3 resistances. A new circuit starts with no main
// resistance and "OFF".
TEST_F(CircuitsTest, CodeModeBuildsTheTreeInDefinitionOrder) {
  code_mode();
  rt::eval("QZ_NEWCIRCUIT('Main')");
  rt::eval("QZ_NEWBRANCH('Main')");
  rt::eval("QZ_NRESIS('Main')");
  rt::eval("QZ_NRESIS('Second')");
  rt::eval("QZ_NEWCIRCUIT('Other')");
  rt::eval("QZ_NEWBRANCH('B')");
  rt::eval("QZ_NRESIS('R')");

  ASSERT_EQ(s().QZ_CIRCUITS.size(), 2u);
  const qz::CircuitRecord& main = s().QZ_CIRCUITS[0];
  EXPECT_EQ(main.server, 1);
  EXPECT_EQ(main.id, 1);
  EXPECT_EQ(main.name, "Main");
  EXPECT_EQ(main.main_resistance, "");
  EXPECT_EQ(main.switch_text, "OFF");

  ASSERT_EQ(s().QZ_BRANCHES.size(), 2u);
  const qz::BranchRecord& b = s().QZ_BRANCHES[1];
  EXPECT_EQ(b.circuit_id, 2);
  EXPECT_EQ(b.id, 2);  // branch ids count over all circuits of the server
  EXPECT_EQ(b.switch_text, "OFF");
  EXPECT_EQ(b.parallel.number(), 0);

  ASSERT_EQ(s().QZ_RES.size(), 3u);
  const std::pair<int64_t, int64_t> parents[] = {{1, 1}, {1, 1}, {2, 2}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s().QZ_RES[i].circuit_id, parents[i].first) << i;
    EXPECT_EQ(s().QZ_RES[i].branch_id, parents[i].second) << i;
    EXPECT_EQ(s().QZ_RES[i].id, static_cast<int64_t>(i + 1));
  }
  const qz::ServerRecord& server = s().QZ_SERVERS[0];
  EXPECT_EQ(server.circuit_counter, 2);
  EXPECT_EQ(server.branch_counter, 2);
  EXPECT_EQ(server.resistance_counter, 3);
}

// With no circuit yet, the branch takes circuit id 0, and the resistance under it inherits circuit
// 0 and branch 1.
TEST_F(CircuitsTest, BranchBeforeAnyCircuitGetsCircuitIdZero) {
  code_mode();
  qz::QZ_NEWBRANCH("Early");
  qz::QZ_NRESIS("R");
  ASSERT_EQ(s().QZ_BRANCHES.size(), 1u);
  EXPECT_EQ(s().QZ_BRANCHES[0].circuit_id, 0);
  EXPECT_EQ(s().QZ_BRANCHES[0].id, 1);
  EXPECT_EQ(s().QZ_RES[0].circuit_id, 0);
  EXPECT_EQ(s().QZ_RES[0].branch_id, 1);
}

// None of these QZ_FLAG3 values, including the fraction 2.5 and the text "2", lets a definition or
// setter act. The records and counters stay exactly as the two code-mode calls left them.
TEST_F(CircuitsTest, OutsideCodeModeNoDefineOperationMakesOrChangesARecord) {
  code_mode();
  qz::QZ_NEWCIRCUIT("Kept");
  qz::QZ_NEWBRANCH("Kept");
  for (rt::Value flag3 :
       {rt::Value(0), rt::Value(1), rt::Value(3), rt::Value(4), rt::Value(2.5), rt::Value("2")}) {
    rt::public_var("QZ_FLAG3") = flag3;
    qz::QZ_NEWCIRCUIT("C");
    qz::QZ_MRESIS("Circuits\\X");
    qz::QZ_MSWITCH("ON");
    qz::QZ_NEWBRANCH("B");
    qz::QZ_BPATO(7);
    qz::QZ_BSWITCH("ON");
    qz::QZ_NRESIS("R");
  }
  EXPECT_EQ(s().QZ_CIRCUITS.size(), 1u);
  EXPECT_EQ(s().QZ_BRANCHES.size(), 1u);
  EXPECT_TRUE(s().QZ_RES.empty());
  EXPECT_EQ(s().QZ_CIRCUITS[0].main_resistance, "");
  EXPECT_EQ(s().QZ_CIRCUITS[0].switch_text, "OFF");
  EXPECT_EQ(s().QZ_BRANCHES[0].switch_text, "OFF");
  EXPECT_EQ(s().QZ_BRANCHES[0].parallel.number(), 0);
  EXPECT_EQ(s().QZ_SERVERS[0].circuit_counter, 1);
  EXPECT_EQ(s().QZ_SERVERS[0].branch_counter, 1);
  EXPECT_EQ(s().QZ_SERVERS[0].resistance_counter, 0);
}

// With no mode set, the binding, idle-entry and main-resistance operations still act, while no
// circuit record appears.
TEST_F(CircuitsTest, ModeIndependentOperationsActWithAllModesAtZero) {
  qz::QZ_NEWR("F()", "A");
  qz::QZ_ADDRES("WIN32EVENTS");
  qz::QZ_SMSR("Circuits\\Main\\Main\\Main");
  EXPECT_EQ(s().QZ_RESISTANCES.size(), 1u);
  ASSERT_EQ(s().QZ_IDLE.size(), 1u);
  EXPECT_EQ(s().QZ_IDLE[0].server, 1);
  EXPECT_EQ(s().QZ_IDLE[0].address, "WIN32EVENTS");
  EXPECT_EQ(s().QZ_SERVERS[0].main_resistance, "Circuits\\Main\\Main\\Main");
  EXPECT_TRUE(s().QZ_CIRCUITS.empty());
}

// The seam is replaced so each fill is recorded. Only the three definitions and QZ_MRESIS fill,
// each with the name passed. Nothing is stored and no counter moves. Switching to code mode then
// stores records without filling.
TEST_F(CircuitsTest, VetoModeFillsTheVetoInsteadOfDefining) {
  std::vector<std::pair<qz::VetoFill, std::string>> fills;
  qz::seams<qz::CoreSeams>().veto_fill = [&](qz::VetoFill what, std::string_view name) {
    fills.emplace_back(what, name);
  };
  veto_mode();
  qz::QZ_NEWCIRCUIT("SYS_C1");
  qz::QZ_NEWBRANCH("B1");
  qz::QZ_NRESIS("DATAARRIVAL");
  qz::QZ_MRESIS("MAIN");
  qz::QZ_MSWITCH("ON");  // no fill for these three
  qz::QZ_BPATO(1);
  qz::QZ_BSWITCH("ON");
  const std::vector<std::pair<qz::VetoFill, std::string>> expected = {
      {qz::VetoFill::Circuit, "SYS_C1"},
      {qz::VetoFill::Branch, "B1"},
      {qz::VetoFill::Resistance, "DATAARRIVAL"},
      {qz::VetoFill::MainResistance, "MAIN"}};
  EXPECT_EQ(fills, expected);
  EXPECT_TRUE(s().QZ_CIRCUITS.empty());
  EXPECT_EQ(s().QZ_SERVERS[0].circuit_counter, 0);

  fills.clear();
  code_mode();
  qz::QZ_NEWCIRCUIT("C");
  EXPECT_TRUE(fills.empty());  // code mode makes no fill
  EXPECT_EQ(s().QZ_CIRCUITS.size(), 1u);
}

// Server 2's circuit has id 1, the same as "S1 first", so the setters must pick the circuit by
// server and position rather than by id. With QZ_AS at 1, only "S1 last" and server 1's branch
// change.
TEST_F(CircuitsTest, SettersChangeOnlyTheActiveServersLastCircuitAndBranch) {
  code_mode();
  qz::QZ_NEWCIRCUIT("S1 first");
  qz::QZ_NEWCIRCUIT("S1 last");
  qz::QZ_NEWBRANCH("S1 branch");
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  qz::QZ_NEWCIRCUIT("S2 only");  // id 1 of server 2, the same id as "S1 first"
  qz::QZ_NEWBRANCH("S2 branch");

  rt::public_var("QZ_AS") = 1;
  qz::QZ_MRESIS("Circuits\\S1\\M");
  qz::QZ_MSWITCH("on");
  rt::Value parallel = rt::make_list({1});
  qz::QZ_BPATO(parallel);
  qz::QZ_BSWITCH("On now");

  const auto& c = s().QZ_CIRCUITS;
  EXPECT_EQ(c[0].main_resistance, "");
  EXPECT_EQ(c[1].main_resistance, "Circuits\\S1\\M");
  EXPECT_EQ(c[1].switch_text, "on");  // stored as passed
  EXPECT_EQ(c[2].main_resistance, "");
  EXPECT_EQ(c[2].switch_text, "OFF");
  const auto& b = s().QZ_BRANCHES;
  EXPECT_TRUE(rt::same(b[0].parallel, parallel));  // the list is shared, not copied
  EXPECT_EQ(b[0].switch_text, "On now");
  EXPECT_EQ(b[1].switch_text, "OFF");
  EXPECT_EQ(b[1].parallel.number(), 0);
}

// The text counts as on when, trimmed and upper-cased, it begins with "ON". So " On " and "ONWARD"
// are on, while "O N" is not, because of the space.
TEST(SwitchText, OnWhenTrimmedUpperCasedItBeginsWithOn) {
  for (const char* on : {"ON", "on", " On ", "ONWARD", "on now"})
    EXPECT_TRUE(qz::switch_on(on)) << on;
  for (const char* off : {"OFF", "", "  ", "O N", "NO", "off"})
    EXPECT_FALSE(qz::switch_on(off)) << off;
}

// QZ_AS at 0 matches no server, since servers are numbered from 1. So even in code mode, neither a
// circuit nor a resistance is added.
TEST_F(CircuitsTest, SettersBeforeAnyCircuitOrServerChangeNothing) {
  code_mode();
  qz::QZ_NEWCIRCUIT("C1");
  qz::QZ_NEWBRANCH("B1");
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  // Server 1 has a circuit and a branch; the active server 2 has none, so nothing is current.
  qz::QZ_MRESIS("X");
  qz::QZ_MSWITCH("ON");
  qz::QZ_BSWITCH("ON");
  qz::QZ_BPATO(7);
  ASSERT_EQ(s().QZ_CIRCUITS.size(), 1u);
  EXPECT_EQ(s().QZ_CIRCUITS[0].main_resistance, "");
  EXPECT_EQ(s().QZ_CIRCUITS[0].switch_text, "OFF");
  ASSERT_EQ(s().QZ_BRANCHES.size(), 1u);
  EXPECT_EQ(s().QZ_BRANCHES[0].switch_text, "OFF");
  EXPECT_TRUE(same(s().QZ_BRANCHES[0].parallel, rt::Value(0)));
  rt::public_var("QZ_AS") = 0;  // before any server: outside the servers' range
  qz::QZ_NEWCIRCUIT("C");
  qz::QZ_NRESIS("R");
  EXPECT_EQ(s().QZ_CIRCUITS.size(), 1u);
  EXPECT_TRUE(s().QZ_RES.empty());
}

}  // namespace
