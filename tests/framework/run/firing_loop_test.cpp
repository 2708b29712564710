// The firing loop and run control: the order of firing in each direction, restart and shutdown in
// the forward and the backward run, the server main resistance read once, switch texts, the
// firing position, the start-up work, the idle entries and the wait, the work circuit and branch,
// and the program's work area around the mailbox poll.
#include "framework/run/firing_loop.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../comm/comm_fixture.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/comm/mailbox_poll.h"
#include "framework/comm/shared_folder.h"
#include "framework/run/register.h"
#include "framework/run/run_control.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/text.h"
#include "tests/support/temp_folder.h"
#include "tools/workfolder/shared_tables.h"

namespace qz_test {
namespace {

class FiringLoopTest : public CommTest {
 protected:
  void SetUp() override {
    CommTest::SetUp();
    qz::register_run_routines();
    fresh();
  }
  // An empty framework with one server, in code mode: each case of a table starts here.
  void fresh() {
    qz::QZ_ON();
    qz::QZ_NEWSERVER("S", "Slave", "0");
    code_mode();
    calls.clear();
  }
  // Binds a handler that records its call ("name@server") and runs `then`; a case of a table
  // binds its handlers anew.
  void on(const std::string& name, const std::string& address, std::function<void()> then) {
    rt::replace_routine(name, [this, name, then](std::span<const rt::Value>) -> rt::Value {
      calls.push_back(name + "@" + std::to_string(s().active_index()));
      if (then) then();
      return {};
    });
    qz::QZ_NEWR(name + "()", address);
  }
  // A circuit, a branch of it and resistances of that branch, each resistance bound to a handler
  // named after it that records its call and then runs its action, if any.
  void circuit(const std::string& name, const std::string& switch_text = "ON") {
    circuit_ = name;
    qz::QZ_NEWCIRCUIT(name);
    qz::QZ_MSWITCH(switch_text);
  }
  void branch(const std::string& name, const std::string& switch_text = "ON") {
    branch_ = name;
    qz::QZ_NEWBRANCH(name);
    qz::QZ_BSWITCH(switch_text);
  }
  void resistance(const std::string& name, std::function<void()> then = {}) {
    qz::QZ_NRESIS(name);
    on(name, "Circuits\\" + circuit_ + "\\" + branch_ + "\\" + name, std::move(then));
  }
  // A handler bound to an address of its own name, for main resistances and idle entries.
  std::string named(const std::string& name, std::function<void()> then = {}) {
    on(name, name, std::move(then));
    return name;
  }
  // A last circuit, switched off, whose main resistance shuts the server down: one pass, then
  // the loop returns.
  void one_pass() {
    circuit("LAST", "OFF");
    qz::QZ_MRESIS(named("STOP", [] { qz::QZ_SHUTDOWN(); }));
  }
  std::vector<std::string> fired() {
    std::vector<std::string> out;
    for (const std::string& c : calls) out.push_back(c.substr(0, c.find('@')));
    return out;
  }

  std::string circuit_, branch_;
};

using Calls = std::vector<std::string>;

struct DirectionCase {
  void (*set)();
  Calls expected;
};

// Each direction over a branch of three resistances; in a backward run the server main
// resistance comes before each resistance.
TEST_F(FiringLoopTest, EachDirectionFiresTheBranchInItsOrder) {
  const DirectionCase cases[] = {
      {qz::QZ_SDDOWN, {"SM", "R1", "R2", "R3", "STOP"}},
      {qz::QZ_SDUP, {"SM", "SM", "R3", "SM", "R2", "SM", "R1", "STOP"}},
      {qz::QZ_SDDU, {"SM", "R1", "R2", "R3", "SM", "R3", "SM", "R2", "SM", "R1", "STOP"}},
      {qz::QZ_SDUD, {"SM", "SM", "R3", "SM", "R2", "SM", "R1", "STOP"}},
  };
  circuit("C");
  branch("B");
  for (const char* r : {"R1", "R2", "R3"}) resistance(r);
  one_pass();
  qz::QZ_SMSR(named("SM"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i + 1);
    calls.clear();
    s().active_server()->shutdown = false;
    cases[i].set();
    qz::QZ_FIREON();
    EXPECT_EQ(fired(), cases[i].expected);
  }
}

// A restart in the forward run of direction 3 ends the forward run, but the backward run still
// visits its first position, the last entry of the resistance table, and fires it when it is this
// branch's; then the pass goes on at the first circuit, without idle entries or poll.
TEST_F(FiringLoopTest, RestartInTheForwardRunOfDirectionThreeStillVisitsTheLastEntry) {
  for (const bool last_is_ours : {true, false}) {
    SCOPED_TRACE(last_is_ours);
    fresh();
    bool restarted = false;
    qz::QZ_ADDRES(named("IDLE"));
    circuit("C");
    branch("B");
    resistance("R1", [&] {
      if (!restarted) qz::QZ_RESTART();
      restarted = true;
    });
    resistance("R2");
    if (!last_is_ours) {
      branch("OTHER", "OFF");
      resistance("X");
    }
    one_pass();
    qz::QZ_SDDU();
    qz::QZ_FIREON();
    Calls expected = {"IDLE", "R1", "IDLE"};
    if (last_is_ours) expected.insert(expected.end(), {"R2", "IDLE"});
    expected.insert(expected.end(),
                    {"R1", "IDLE", "R2", "IDLE", "R2", "IDLE", "R1", "IDLE", "STOP"});
    EXPECT_EQ(fired(), expected);
    EXPECT_FALSE(s().active_server()->restart);
  }
}

// Shutdown set by a resistance: in a forward run the loop returns right after the call; in a
// backward run the circuit main resistance still runs, and the idle entries are called but skip
// every entry, since the server active then is shut down.
TEST_F(FiringLoopTest, ShutdownInTheForwardAndTheBackwardRun) {
  const DirectionCase cases[] = {
      {qz::QZ_SDDOWN, {"SM", "IDLE", "CM", "CM", "R1", "CM", "IDLE", "CM", "R2"}},
      {qz::QZ_SDUP, {"SM", "IDLE", "CM", "SM", "R2", "CM"}},
  };
  for (const DirectionCase& c : cases) {
    fresh();
    qz::QZ_ADDRES(named("IDLE"));
    qz::QZ_SMSR(named("SM"));
    circuit("C");
    qz::QZ_MRESIS(named("CM"));
    branch("B");
    resistance("R1");
    resistance("R2", [] { qz::QZ_SHUTDOWN(); });
    c.set();
    qz::QZ_FIREON();
    EXPECT_EQ(fired(), c.expected);
  }
}

// The server main resistance is read once, when the run starts: a change during the run takes
// effect at the next run only.
TEST_F(FiringLoopTest, ServerMainResistanceIsReadOnceAtTheStart) {
  qz::QZ_SMSR(named("SM", [] { qz::QZ_SMSR("OTHER"); }));
  named("OTHER");
  circuit("C");
  branch("B");
  resistance("R1");
  one_pass();
  qz::QZ_SDUP();
  qz::QZ_FIREON();
  EXPECT_EQ(fired(), (Calls{"SM", "SM", "R1", "STOP"}));
  calls.clear();
  s().active_server()->shutdown = false;
  qz::QZ_FIREON();
  EXPECT_EQ(fired(), (Calls{"OTHER", "OTHER", "R1", "STOP"}));
}

// A switch counts as on when, trimmed and upper-cased, it begins with "ON"; the circuit's main
// resistance runs whatever its switch.
TEST_F(FiringLoopTest, SwitchTextsInAnyCase) {
  struct Case {
    const char* circuit_switch;
    const char* branch_switch;
    bool fires;
  };
  const Case cases[] = {{"on", " On ", true}, {"ONWARD", "on", true}, {"OFF", "ON", false},
                        {"ON", "", false},    {"", "ON", false},      {" o n", "ON", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.circuit_switch) + "/" + c.branch_switch);
    fresh();
    circuit("C", c.circuit_switch);
    qz::QZ_MRESIS(named("CM"));
    branch("B", c.branch_switch);
    resistance("R1");
    one_pass();
    qz::QZ_FIREON();
    EXPECT_EQ(fired(), c.fires ? (Calls{"CM", "CM", "R1", "CM", "STOP"}) : (Calls{"CM", "STOP"}));
  }
}

TEST_F(FiringLoopTest, FiringPositionIsZeroBeforeAnyFiringThenNamesWhatFires) {
  EXPECT_TRUE(rt::same(qz::QZ_GACIRCUIT(), rt::Value(0)));
  EXPECT_TRUE(rt::same(qz::QZ_GABRANCH(), rt::Value(0)));
  EXPECT_TRUE(rt::same(qz::QZ_GARES(), rt::Value(0)));
  std::string seen;
  circuit("C");
  qz::QZ_MRESIS(named("CM", [&] {
    seen += qz::QZ_GACIRCUIT().text() + "/" + qz::QZ_GABRANCH().text() + "/" +
            qz::QZ_GARES().text() + ";";
  }));
  branch("B");
  resistance("R1");
  one_pass();
  qz::QZ_FIREON();
  EXPECT_EQ(seen, "C/No branch/No resistance;C/B/R1;C/B/R1;");
  EXPECT_EQ(qz::QZ_GACIRCUIT().text(), "LAST");
}

// Start-up work and servers without circuits of their own: an event server calls its main
// resistance only; an empty circuit table returns after the start-up work; a server with no
// circuit of its own stops at the end of the pass in which an idle entry shut it down; a handler
// that leaves QZ_AS naming no server ends the loop.
TEST_F(FiringLoopTest, StartUpWorkAndServersWithoutCircuits) {
  qz::QZ_NEWSERVER("EV", "data", "0");
  qz::QZ_SMSR(named("EVMAIN"));
  qz::QZ_FIREON();
  EXPECT_EQ(fired(), Calls{"EVMAIN"});
  calls.clear();
  qz::QZ_NEWSERVER("EMPTY", "Slave", "0");
  qz::QZ_ADDRES(named("IDLE", [] { qz::QZ_SHUTDOWN(); }));
  qz::QZ_FIREON();
  EXPECT_TRUE(calls.empty());
  make_active(1);
  circuit("C");
  make_active(3);
  qz::QZ_FIREON();
  EXPECT_EQ(fired(), Calls{"IDLE"});
  calls.clear();
  qz::QZ_NEWSERVER("GONE", "Slave", "0");
  circuit("C2");
  qz::QZ_MRESIS(named("AWAY", [] { make_active(99); }));
  qz::QZ_FIREON();
  EXPECT_EQ(fired(), (Calls{"IDLE", "AWAY"}));
}

// Each idle entry runs with its own server active, skipped while the server active at that moment
// is shut down, and from then on every later entry with it; the caller's server is active again.
TEST_F(FiringLoopTest, IdleEntriesAndTheWait) {
  qz::QZ_ADDRES(named("A"));
  qz::QZ_NEWSERVER("T", "Slave", "0");
  qz::QZ_ADDRES(named("B", [] { qz::QZ_SHUTDOWN(); }));
  make_active(1);
  qz::QZ_ADDRES(named("C"));
  qz::QZ_DOEVENTS();
  EXPECT_EQ(calls, (Calls{"A@1", "B@2"}));
  EXPECT_EQ(s().active_index(), 1);
  calls.clear();
  s().QZ_SERVERS[1].shutdown = false;
  s().QZ_IDLE.resize(1);
  qz::QZ_SLEEPT("0");
  EXPECT_TRUE(calls.empty());
  const auto start = std::chrono::steady_clock::now();
  qz::QZ_SLEEPT("0.2 seconds");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_GT(calls.size(), 1u);
  s().QZ_IDLE.clear();
  const auto idle_start = std::chrono::steady_clock::now();
  qz::QZ_SLEEPT("0.1");
  EXPECT_GE(std::chrono::steady_clock::now() - idle_start, std::chrono::milliseconds(100));
}

TEST_F(FiringLoopTest, WorkCircuitAndWorkBranch) {
  circuit("Main");
  branch("First");
  branch("Second", "OFF");
  qz::QZ_WBRANCH("second");
  EXPECT_EQ(s().active_server()->work_branch, 0);
  EXPECT_TRUE(qz::QZ_GBSS().is_nil());
  qz::QZ_WCIRCUIT(" main ");
  EXPECT_EQ(s().active_server()->work_circuit, 1);
  qz::QZ_WCIRCUIT("nothing");
  EXPECT_EQ(s().active_server()->work_circuit, 1);
  qz::QZ_SMSOFF();
  qz::QZ_SMRES("CM");
  EXPECT_EQ(s().QZ_CIRCUITS[0].switch_text, "OFF");
  EXPECT_EQ(s().QZ_CIRCUITS[0].main_resistance, "CM");
  qz::QZ_WBRANCH(" SECOND");
  EXPECT_EQ(s().active_server()->work_branch, 2);
  qz::QZ_SSON();
  qz::QZ_SPARALLEL(7);
  EXPECT_EQ(qz::QZ_GBSS().text(), "ON");
  EXPECT_EQ(qz::QZ_GPARALLEL().number(), 7);
  qz::QZ_EWCIRCUIT();
  EXPECT_EQ(s().active_server()->work_branch, 2);
  qz::QZ_EWBRANCH();
  qz::QZ_SSOFF();
  EXPECT_EQ(s().QZ_BRANCHES[1].switch_text, "ON");
}

// At server location 2 the poll runs once per pass; a handler it calls works on the program's
// table and record, which are current again after the poll.
TEST_F(FiringLoopTest, MailboxPollSeesAndLeavesTheProgramsWorkArea) {
  dbf::install();
  const test::TempFolder folder("qz_run");
  const std::filesystem::path& dir = folder.path();
  ASSERT_TRUE(workfolder::make_shared_tables(dir).ok());
  ASSERT_TRUE(dbf::Table::create((dir / "prog.dbf").string(), {{"F", 'N', 3, 0, 0}}));
  qz::QZ_SVSL("2");
  qz::QZ_SVSP(dir.string());
  dbf::select_area(1);
  ASSERT_TRUE(dbf::use((dir / "prog.dbf").string()));
  for (int i = 0; i < 3; ++i) dbf::append_blank();
  dbf::go(2);
  std::string seen;
  qz::QZ_RECVETO("RECV");
  veto_mode();
  qz::QZ_NEWVETO("RECV");
  qz::QZ_NEWCIRCUIT("V");
  qz::QZ_NEWBRANCH("V");
  qz::QZ_NRESIS("RECV");
  bind("RECV", "Circuits\\V\\V\\RECV", [&] {
    seen = dbf::alias() + " " + std::to_string(dbf::recno());
    qz::QZ_SHUTDOWN();
  });
  code_mode();
  circuit("C", "OFF");
  qz::QZ_CVSER();  // the first poll: nothing there yet
  dbf::select_area(5);
  ASSERT_TRUE(dbf::use((dir / "QZ2.DBF").string(), "W", true));
  dbf::append_record({{"OP_CODE", "1"}, {"QZ_R1", "X"}, {"QZ_R4", "S"}});
  dbf::close_area();
  dbf::select_area(1);
  dbf::go(2);
  qz::QZ_FIREON();
  EXPECT_EQ(seen, "PROG 2");
  EXPECT_EQ(dbf::alias(), "PROG");
  EXPECT_EQ(dbf::recno(), 2);
  dbf::close_all();
}

}  // namespace
}  // namespace qz_test
