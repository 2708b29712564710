/*
 * Checks the framework's core state. QZ_ON empties every table and resets the public variables and
 * the system memory record. A new server starts with zeroed counters and is made active through
 * QZ_AS. At server location 2 the server also goes to the shared registry. QZ_AS values that name
 * no server give no active server. Variables cleared by a fresh run time are bound again.
 * QZ_VISIBLE decides whether the trace screens reach the console.
 */
#include <string>
#include <vector>

#include "framework/core/call_by_address.h"
#include "framework_fixture.h"
#include "platform/runtime/eval.h"

namespace {

using StateTest = qz_test::FrameworkTest;

// Requires a list of length zero, so a zero number or an empty text does not pass.
bool empty_list(const rt::Value& v) {
  return v.is_list() && rt::length(v) == 0;
}

TEST_F(StateTest, AfterQzOnEveryTableIsEmptyAndTheVariablesHoldTheirInitialValues) {
  // Dirty the state first: QZ_ON, called by its call text, replaces everything.
  qz::QZ_NEWSERVER("S", "Slave", "000");
  code_mode();
  qz::QZ_NEWCIRCUIT("C");
  qz::QZ_NEWR("F()", "A");
  qz::QZ_ADDRES("A");
  rt::public_var("QZ_VISIBLE") = true;
  s().QZ_SYSMEM.server_location = 2;
  // Going through eval calls QZ_ON the way a program's text would.
  rt::eval("QZ_ON()");

  EXPECT_TRUE(s().QZ_SERVERS.empty());
  EXPECT_TRUE(s().QZ_RESISTANCES.empty());
  EXPECT_TRUE(s().QZ_CIRCUITS.empty());
  EXPECT_TRUE(s().QZ_BRANCHES.empty());
  EXPECT_TRUE(s().QZ_RES.empty());
  EXPECT_TRUE(s().QZ_IDLE.empty());
  EXPECT_TRUE(s().QZ_ESRES.empty());
  EXPECT_TRUE(s().QZ_ESGOAL.empty());
  EXPECT_TRUE(s().QZ_ESSTEP.empty());
  // The flags must be the number zero, not logical false.
  for (const char* name : {"QZ_AS", "QZ_FLAG", "QZ_FLAG2", "QZ_FLAG3"}) {
    EXPECT_TRUE(rt::eval(name).is_number()) << name;
    EXPECT_EQ(rt::eval(name).number(), 0) << name;
  }
  EXPECT_TRUE(rt::eval("QZ_VISIBLE").is_logical());
  EXPECT_FALSE(rt::eval("QZ_VISIBLE").logical());

  ASSERT_EQ(s().QZ_QZSYS.size(), 23u);
  for (const auto& events : s().QZ_QZSYS) EXPECT_TRUE(events.empty());

  const qz::SystemMemoryRecord& m = s().QZ_SYSMEM;
  EXPECT_EQ(m.server_location, 1);  // slot 28
  EXPECT_TRUE(m.event_feedback);    // slot 33
  for (const rt::Value* list : {&m.domain, &m.vdf_fields, &m.target_servers, &m.vessel_atoms,
                                &m.reaction_vessels, &m.reaction_atoms, &m.reaction_shells,
                                &m.reaction_subshells})  // slots 4, 9, 24, 45, 47 to 50
    EXPECT_TRUE(empty_list(*list));
  // Both lists are empty, so only identity tells them apart; one list shared between the two
  // fields would fail here.
  EXPECT_FALSE(rt::same(m.reaction_atoms, m.reaction_shells));  // each its own list
  for (const rt::Value* zero : {&m.selected_atom, &m.selected_shell, &m.selected_subshell,
                                &m.element_list_name, &m.search_result, &m.search_condition,
                                &m.firing_circuit, &m.firing_branch, &m.firing_resistance})
    EXPECT_TRUE(zero->is_number() && zero->number() == 0);  // slots 1-3, 6, 18-22
  EXPECT_EQ(m.area_number, 1);                              // slot 8
  EXPECT_EQ(m.vdf_name, "");                                // slot 7
  EXPECT_FALSE(m.saved_area_valid);                         // slot 42
  EXPECT_EQ(m.saved_alias, "");                             // slot 38
  EXPECT_FALSE(m.system_events);                            // slot 30
  EXPECT_FALSE(m.layer3_active);                            // slot 43
}

TEST_F(StateTest, FirstServerIsActiveWithItsInitialSlots) {
  int registry_entries = 0;
  // Counts the registry calls, so the last check can show that location 1 makes none.
  qz::seams<qz::CoreSeams>().server_registry = [&](const qz::ServerRecord&) { ++registry_entries; };
  rt::eval("QZ_NEWSERVER('Server1', 'Slave', '000')");
  // QZ_AS counts servers from 1.
  EXPECT_EQ(rt::eval("QZ_AS").number(), 1);
  ASSERT_EQ(s().QZ_SERVERS.size(), 1u);
  const qz::ServerRecord& r = s().QZ_SERVERS[0];
  EXPECT_EQ(r.name, "Server1");
  EXPECT_EQ(r.type_keyword, "Slave");
  EXPECT_EQ(r.eigenvalue, "000");
  for (int64_t counter :
       {r.atom_counter, r.shell_counter, r.subshell_counter, r.electron_counter, r.vessel_counter,
        r.reaction_counter, r.circuit_counter, r.branch_counter, r.resistance_counter,
        r.veto_counter, r.channel_counter, r.connection_counter})
    EXPECT_EQ(counter, 0);
  EXPECT_EQ(r.direction, 1);                    // slot 18
  EXPECT_TRUE(empty_list(r.open_connections));  // slot 29
  EXPECT_TRUE(r.first_poll);                    // slot 31
  EXPECT_FALSE(r.shutdown);
  EXPECT_EQ(r.main_resistance, "");
  EXPECT_EQ(registry_entries, 0);  // server location 1: no shared registry
}

TEST_F(StateTest, ServersWithTheSameNameAreTwoServersAndNamesStayAsPassed) {
  // Names are neither trimmed nor checked for duplicates. The second call, with an empty type and
  // eigenvalue, still adds a server and makes it active.
  qz::QZ_NEWSERVER(" server1 ", "slave", "000");
  qz::QZ_NEWSERVER(" server1 ", "", "");
  ASSERT_EQ(s().QZ_SERVERS.size(), 2u);
  EXPECT_EQ(s().QZ_SERVERS[1].name, " server1 ");
  EXPECT_EQ(s().QZ_SERVERS[0].type_keyword, "slave");
  EXPECT_EQ(rt::public_var("QZ_AS").number(), 2);
  EXPECT_EQ(s().active_server(), &s().QZ_SERVERS[1]);
}

TEST_F(StateTest, AtServerLocationTwoTheServerGoesToTheSharedRegistry) {
  std::vector<std::string> entered;
  qz::seams<qz::CoreSeams>().server_registry = [&](const qz::ServerRecord& r) {
    entered.push_back(r.name);
  };
  // Only the location changes; the registry seam gets the new record.
  s().QZ_SYSMEM.server_location = 2;
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  EXPECT_EQ(entered, std::vector<std::string>{"Server2"});
  // QZ_AS names the one server made here.
  EXPECT_EQ(s().active_index(), 1);  // made and active either way
}

TEST_F(StateTest, ActiveServerSetByNameIsSeenByTheFramework) {
  qz::QZ_NEWSERVER("A", "Slave", "1");
  qz::QZ_NEWSERVER("B", "Slave", "2");
  rt::assign("QZ_AS", 1);
  EXPECT_EQ(s().active_server()->name, "A");
  // The lower-case name reaches the same public variable.
  rt::public_var("qz_as") = 3;  // no such server
  EXPECT_EQ(s().active_server(), nullptr);
  // A fractional value names no server, even though it lies between two valid indexes.
  rt::public_var("QZ_AS") = 1.5;
  EXPECT_EQ(s().active_server(), nullptr);
  rt::public_var("QZ_AS") = 1e20 + 1;  // beyond every index, and no cast wraps it onto one
  EXPECT_EQ(s().active_server(), nullptr);
  EXPECT_EQ(s().active_index(), -1);
}

TEST_F(StateTest, VariablesRemovedByAFreshRunTimeAreBoundAgain) {
  qz::QZ_NEWSERVER("A", "Slave", "1");
  // Only the public variables are cleared; the framework's own tables stay as they were.
  rt::reset_publics();               // as a test of another module does between its cases
  EXPECT_EQ(s().active_index(), 0);  // QZ_AS made anew holds false
  qz::QZ_NEWSERVER("B", "Slave", "2");
  EXPECT_EQ(rt::public_var("QZ_AS").number(), 2);
  // Writing a flag and defining a circuit after the reset show that the framework works on the
  // variables bound again.
  rt::public_var("QZ_FLAG3") = 2;
  qz::QZ_NEWCIRCUIT("C");
  EXPECT_EQ(s().QZ_CIRCUITS.size(), 1u);
}

TEST_F(StateTest, TraceScreensShowOnlyWhileVisibleIsTrue) {
  rt::public_var("QZ_VISIBLE") = true;
  qz::QZ_NEWSERVER("Server1", "Slave", "000");
  // Each counter is right-aligned in ten columns, so 0 shows as nine blanks and "0".
  const std::vector<std::string> server_screen = {
      " Creating New Server...",
      "",
      "",
      " SERVER NAME                : Server1",
      " SERVER TYPE                : Slave",
      " SERVER EIGENVALUE          : 000",
      " ATOMS NUMBER               :          0",
      " SHELLS NUMBER              :          0",
      " SUBSHELLS NUMBER           :          0",
      " ELECTRONS NUMBER           :          0",
      " VESSELS NUMBER             :          0",
      " REACTIONS NUMBER           :          0",
      " CIRCUITS NUMBER            :          0",
      " BRANCHES NUMBER            :          0",
      " RESISTANCES NUMBER         :          0",
      " VETOS NUMBER               :          0",
      " CHANNELS NUMBER            :          0",
      " CONNECTIONS NUMBER         :          0",
  };
  EXPECT_EQ(rt::console_lines(), server_screen);
  // The color must match as well as the lines.
  EXPECT_EQ(rt::console_color(), "BG+/RB");

  code_mode();
  const struct {
    void (*define)();
    std::vector<std::string> lines;
  } screens[] = {
      {[] { qz::QZ_NEWCIRCUIT("Main"); },
       {" Creating New CIRCUIT...", "", "", " CIRCUIT NAME       : Main",
        " CIRCUIT ID         :          1"}},
      {[] { qz::QZ_NEWBRANCH("Main"); },
       {" Creating New BRANCH...", "", "", " BRANCH NAME       : Main",
        " BRANCH ID         :          1"}},
      {[] { qz::QZ_NRESIS("Main"); },
       {" Creating New RESISTANCE...", "", "", " RESISTANCE NAME       : Main",
        " RESISTANCE ID         :          1"}},
      {[] { qz::QZ_NEWR("R8555908324_1()", "Circuits\\Main\\Main\\Main"); },
       {" Creating New RESISTANCE...", "", "", " FUNCTION NAME                : R8555908324_1()",
        " RESISTANCE ADDRESS           : Circuits\\Main\\Main\\Main"}},
  };
  for (const auto& screen : screens) {
    // The console is cleared before each definition, so only that definition's screen is compared.
    rt::console_reset();
    screen.define();
    EXPECT_EQ(rt::console_lines(), screen.lines) << screen.lines[0];
    EXPECT_EQ(rt::console_color(), "BG+/RB");
  }
}

TEST_F(StateTest, WithVisibleFalseNothingTouchesTheConsole) {
  // A number 1 and the text "T" count as not visible, the same as false.
  for (rt::Value visible : {rt::Value(false), rt::Value(1), rt::Value("T")}) {
    // Each value starts from a fresh framework, so every definition below runs again under it.
    qz::QZ_ON();
    rt::console_reset();
    rt::public_var("QZ_VISIBLE") = visible;  // only the logical true shows the screens
    qz::QZ_NEWSERVER("Server1", "Slave", "000");
    code_mode();
    qz::QZ_NEWCIRCUIT("Main");
    qz::QZ_MRESIS("X");
    qz::QZ_MSWITCH("ON");
    qz::QZ_NEWBRANCH("Main");
    qz::QZ_BPATO(1);
    qz::QZ_BSWITCH("ON");
    qz::QZ_NRESIS("Main");
    qz::QZ_NEWR("F()", "Circuits\\Main\\Main\\Main");
    qz::QZ_ADDRES("F");
    qz::QZ_SMSR("F");
    // Looking up addresses with nothing bound must stay silent too.
    qz::QZ_CALLR("nothing bound here");
    qz::QZ_GRFUNC("nothing bound here");
    EXPECT_EQ(rt::console_touches(), 0u) << rt::Value(visible).type_code();
    // The definitions still took effect while nothing was shown.
    EXPECT_EQ(s().QZ_RES.size(), 1u);
  }
}

}  // namespace
