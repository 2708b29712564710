/*
 * Tests of the element store's define operations, which append atoms, shells, subshells and
 * electrons (QZ_NEWVAR) in call order and link each child to the last parent defined on the active
 * server. Each test drives the store either through rt::eval, by routine name, or by calling qz::
 * functions directly. It then reads the tables through t(), the server records through s() and the
 * domain and cursor through mem(). The modes() helper sets the flags that decide whether a call
 * makes records, reaction items or vessel atoms, or hands names to the element_fill seam.
 * QZ_CNELE, the selection and counter getters, the trace screens and routine registration are
 * checked too.
 */
#include <string>
#include <tuple>
#include <vector>

#include "element_fixture.h"
#include "framework/elements/vessels.h"
#include "platform/runtime/console.h"

namespace {

using qz_test::ElementTest;

// Adds nothing to the fixture; it only groups the element tests under one suite name.
class AtomsTest : public ElementTest {};

// ---- QZ_NEWVAR and the tree built in definition order

TEST_F(AtomsTest, NewvarStoresNullWithTwoArgumentsAndTheThirdEvenWhenNil) {
  rt::eval("QZ_NEWVAR('A', 1)");
  rt::eval("QZ_NEWVAR('B', 1, NIL)");
  rt::eval("QZ_NEWVAR('C', 2, 'x')");
  ASSERT_EQ(t().QZ_VARS.size(), 3u);
  // QZ_VARS is indexed from 1. With two arguments the value is the text "NULL", while an explicit
  // NIL third argument is kept as nil.
  EXPECT_EQ(t().QZ_VARS[1].value.text(), "NULL");
  EXPECT_TRUE(t().QZ_VARS[1].value.is_text());
  EXPECT_TRUE(t().QZ_VARS[2].value.is_nil());
  EXPECT_EQ(t().QZ_VARS[3].value.text(), "x");
  // The second argument becomes the electron's type, read back as a number.
  EXPECT_EQ(t().QZ_VARS[3].type.number(), 2);
}

// In call order, E1 and E2 follow subshell P and E3 follows Q, so they link to subshells 1, 1 and
// 2.
TEST_F(AtomsTest, ChildrenLinkToTheLastParentsDefined) {
  for (const char* call :
       {"QZ_NEWATOM('A')", "QZ_NEWSHELL('S')", "QZ_NEWSUBSHELL('P')", "QZ_NEWVAR('E1', 1)",
        "QZ_NEWVAR('E2', 1)", "QZ_NEWSUBSHELL('Q')", "QZ_NEWVAR('E3', 1)"})
    rt::eval(call);
  ASSERT_EQ(t().QZ_SUBSHELLS.size(), 2u);
  // QZ_SUBSHELLS is indexed from 0, so [1] is Q: it gets id 2 and still links to shell 1, as S is
  // still the last shell.
  EXPECT_EQ(t().QZ_SUBSHELLS[1].id, 2);
  EXPECT_EQ(t().QZ_SUBSHELLS[1].shell_id, 1);
  // Entry i - 1 is the expected subshell id of electron i.
  const std::vector<int64_t> subshell_of = {1, 1, 2};
  for (size_t i = 1; i <= 3; ++i) {
    const qz::ElectronRecord& e = t().QZ_VARS[i];
    EXPECT_EQ(e.server, 1);
    EXPECT_EQ(e.atom_id, qz::ElementId(1));
    EXPECT_EQ(e.shell_id, qz::ElementId(1));
    EXPECT_EQ(e.subshell_id, qz::ElementId(subshell_of[i - 1])) << e.name;
    // Electron ids follow definition order, so here they equal the table's 1-based positions.
    EXPECT_EQ(e.id, static_cast<int64_t>(i));
  }
  // The counters are the active server's: 3 electrons and 2 subshells.
  EXPECT_EQ(rt::eval("QZ_EC()").number(), 3);
  EXPECT_EQ(rt::eval("QZ_SSC()").number(), 2);
}

// Each server keeps its own last parent, so returning to server 1 links S to that server's atom 1
// even though server 2 defined atoms later.
TEST_F(AtomsTest, InterleavedServersEachLinkToTheirOwnLastParent) {
  qz::QZ_NEWATOM("A");  // server 1, atom id 1
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  qz::QZ_NEWATOM("B1");
  qz::QZ_NEWATOM("B2");  // server 2's atom counter is 2
  // QZ_AS names the active server by number; QZ_NEWSERVER had made server 2 active.
  rt::assign("QZ_AS", 1);
  qz::QZ_NEWSHELL("S");
  ASSERT_EQ(t().QZ_SHELLS.size(), 1u);
  EXPECT_EQ(t().QZ_SHELLS[0].server, 1);
  EXPECT_EQ(t().QZ_SHELLS[0].atom_id, 1);
  EXPECT_EQ(t().QZ_SHELLS[0].id, 1);
  // QZ_ATOMS is indexed from 0, so [2] is B2: server 2, id 2 from that server's own counter.
  EXPECT_EQ(t().QZ_ATOMS[2].server, 2);
  EXPECT_EQ(t().QZ_ATOMS[2].id, 2);
}

// A shell defined before any atom gets atom_id 0, and its name is stored without trimming.
TEST_F(AtomsTest, ShellBeforeAnyAtomHasAtomIdZeroAndNamesStayAsGiven) {
  qz::QZ_NEWSHELL(" Early s ");
  ASSERT_EQ(t().QZ_SHELLS.size(), 1u);
  EXPECT_EQ(t().QZ_SHELLS[0].atom_id, 0);
  EXPECT_EQ(t().QZ_SHELLS[0].name, " Early s ");
  // It belongs to no atom: an atom made later has id 1 and finds no shell.
  qz::QZ_NEWATOM("A");
  // The lookup for server 1, atom 1 returns nullptr because the shell recorded atom id 0.
  EXPECT_EQ(t().find_shell(1, 1, qz::NameWay::StartsWith, ""), nullptr);
}

TEST_F(AtomsTest, NothingIsDefinedWithoutAnActiveServer) {
  // QZ_AS 0 means no server is active, so no define call, nor QZ_CNELE, makes a record or touches
  // the domain, and QZ_AC reads 0.
  rt::assign("QZ_AS", 0);
  qz::QZ_NEWATOM("A");
  qz::QZ_NEWSHELL("S");
  qz::QZ_NEWSUBSHELL("P");
  qz::QZ_NEWVAR("E", 1);
  qz::QZ_CNELE("E", 1);
  EXPECT_TRUE(t().QZ_ATOMS.empty());
  EXPECT_TRUE(t().QZ_SHELLS.empty());
  EXPECT_TRUE(t().QZ_SUBSHELLS.empty());
  EXPECT_TRUE(t().QZ_VARS.empty());
  EXPECT_EQ(rt::length(mem().domain), 0u);
  EXPECT_EQ(rt::eval("QZ_AC()").number(), 0);
}

// ---- Definition modes: what one call of each define operation makes

struct ModeCase {
  // The flags are written by modes(); the size_t fields are the expected table sizes after one
  // call of each define operation.
  double flag, flag2;
  size_t atoms, shells, subshells, electrons, vessel_atoms;
  std::vector<double> item_types;  // reaction items, in order
  // gtest prints a failing case through PrintTo, so the case is named by its two flags.
  friend void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "QZ_FLAG " << c.flag << ", QZ_FLAG2 " << c.flag2;
  }
};

class DefinitionModesTest : public ElementTest, public ::testing::WithParamInterface<ModeCase> {};

// Each case calls all four define operations once under its flags, then compares every table size,
// the reaction item types in table order and two server counters.
TEST_P(DefinitionModesTest, EachOperationMakesWhatItsModeSays) {
  const ModeCase& c = GetParam();
  modes(c.flag, c.flag2, 0);
  qz::QZ_NEWATOM("A");
  qz::QZ_NEWSHELL("S");
  qz::QZ_NEWSUBSHELL("P");
  qz::QZ_NEWVAR("E", 1);
  EXPECT_EQ(t().QZ_ATOMS.size(), c.atoms);
  EXPECT_EQ(t().QZ_SHELLS.size(), c.shells);
  EXPECT_EQ(t().QZ_SUBSHELLS.size(), c.subshells);
  EXPECT_EQ(t().QZ_VARS.size(), c.electrons);
  EXPECT_EQ(t().QZ_VSATOMS.size(), c.vessel_atoms);
  std::vector<double> types;
  for (const qz::ReactionItemRecord& r : t().QZ_RITEMS) types.push_back(r.type.number());
  EXPECT_EQ(types, c.item_types);
  const qz::ServerRecord& server = s().QZ_SERVERS[0];
  // The counters follow what was really made: in the case with flags 1 and 2 a shell exists, but
  // atom_counter stays 0.
  EXPECT_EQ(server.atom_counter, static_cast<int64_t>(c.atoms));
  EXPECT_EQ(server.electron_counter, static_cast<int64_t>(c.electrons));
}

// Worked case 1 and 2: no atom is made but an item of type 2 is added first, then the shell is
// made with its item of type 3, as the trace test shows, giving {2, 3}.
INSTANTIATE_TEST_SUITE_P(
    Modes, DefinitionModesTest,
    ::testing::Values(ModeCase{0, 0, 0, 0, 0, 0, 0, {}},      // as QZ_ON leaves them
                      ModeCase{1, 1, 1, 1, 1, 1, 0, {}},      // data mode
                      ModeCase{1, 2, 0, 1, 1, 1, 0, {2, 3}},  // shell and its item, atom item
                      ModeCase{1, 7, 0, 1, 1, 1, 0, {}},      // atom needs QZ_FLAG2 = 1
                      ModeCase{2, 1, 0, 0, 0, 0, 1, {}},      // a vessel atom only
                      ModeCase{3, 2, 0, 0, 0, 0, 0, {2, 3}},  // items only
                      ModeCase{3, 1, 0, 0, 0, 0, 0, {}},      // nothing at 3 with 1
                      ModeCase{4, 1, 0, 0, 0, 0, 0, {}},      // nothing from 4 on
                      ModeCase{4, 2, 0, 0, 0, 0, 0, {}}));

// ---- The fills of veto and connection mode

TEST_F(AtomsTest, VetoAndConnectionModesHandTheNamesToTheFill) {
  // Each call of the element_fill seam is logged as mode, level and name, so the order of fills
  // can be compared.
  std::vector<std::tuple<qz::ElementFillMode, qz::ElementLevel, std::string>> filled;
  qz::seams<qz::ElementSeams>().element_fill = [&](qz::ElementFillMode m, qz::ElementLevel l,
                                                   std::string_view n) {
    filled.emplace_back(m, l, std::string(n));
  };
  // Flag 4 makes no records. The third mode 3 fills the Channel mode at atom, shell and subshell
  // level but not for electrons.
  modes(4, 3, 3);
  qz::QZ_NEWATOM("CHA");
  qz::QZ_NEWSHELL("CHS");
  qz::QZ_NEWSUBSHELL("CHSS");
  qz::QZ_NEWVAR("E", 1);  // fills nothing
  qz::QZ_CNELE("E", 1);   // fills nothing
  // The third mode 4 switches the atom's fill to Connection.
  modes(4, 3, 4);
  qz::QZ_NEWATOM("COA");
  modes(4, 3, 2);
  qz::QZ_NEWATOM("none");  // code mode fills nothing
  using M = qz::ElementFillMode;
  using L = qz::ElementLevel;
  EXPECT_EQ(filled, (std::vector<std::tuple<M, L, std::string>>{{M::Channel, L::Atom, "CHA"},
                                                                {M::Channel, L::Shell, "CHS"},
                                                                {M::Channel, L::Subshell, "CHSS"},
                                                                {M::Connection, L::Atom, "COA"}}));
  // Fills neither add records nor advance any server counter.
  EXPECT_TRUE(t().QZ_ATOMS.empty());
  EXPECT_EQ(s().QZ_SERVERS[0].atom_counter, 0);
  EXPECT_EQ(s().QZ_SERVERS[0].shell_counter, 0);
}

// Fill and definition are independent: under modes(1, 1, 3) one call both makes the atom and runs
// the fill once.
TEST_F(AtomsTest, AFillAlsoRunsBesideADefinition) {
  int fills = 0;
  qz::seams<qz::ElementSeams>().element_fill = [&](qz::ElementFillMode, qz::ElementLevel,
                                                   std::string_view) { ++fills; };
  modes(1, 1, 3);
  qz::QZ_NEWATOM("A");
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(t().QZ_ATOMS.size(), 1u);
}

// ---- QZ_CNELE

TEST_F(AtomsTest, CneleCreatesInTheFirstSubshellWhoseNamesBeginWithTheSelection) {
  qz::QZ_NEWATOM("DATA");
  // Both KEY and K begin with the selected "K"; KEY, defined first, is taken.
  qz::QZ_NEWSHELL("KEY");  // shell 1, defined before K
  qz::QZ_NEWSUBSHELL("S");
  qz::QZ_NEWSHELL("K");
  qz::QZ_NEWSUBSHELL("S");
  modes(4, 3, 2);  // QZ_CNELE does not depend on the mode
  // Lower-case "data" and "s" still find DATA and S here.
  select("data", "K", "s");
  rt::eval("QZ_CNELE('X', 1)");
  ASSERT_EQ(t().QZ_VARS.size(), 1u);
  const qz::ElectronRecord& e = t().QZ_VARS[1];
  EXPECT_EQ(e.shell_id, qz::ElementId(1));  // under KEY
  EXPECT_EQ(e.subshell_id, qz::ElementId(1));
  EXPECT_EQ(e.value.text(), "NULL");
  EXPECT_EQ(e.id, 1);
  // The new electron's index is appended to the domain and the cursor moves onto it.
  EXPECT_EQ(domain(), std::vector<double>{1});
  EXPECT_EQ(mem().cursor, 1);
  EXPECT_FALSE(rt::public_exists("X"));  // no variable, even for type 1
}

// A level that is not found leaves its id and every id below it unknown, yet each call still makes
// an electron.
TEST_F(AtomsTest, CneleWithoutAMatchingLevelGivesNoIdsFromThatLevelOn) {
  qz::QZ_NEWATOM("A");
  qz::QZ_NEWSHELL("S");
  qz::QZ_NEWSUBSHELL("P");
  struct Case {
    rt::Value atom, shell, subshell;
    bool atom_known, shell_known, subshell_known;
  };
  const Case kCases[] = {
      {"A", "S", "Q", true, true, false},  // no such subshell
      {"A", "T", "P", true, false, false},   {"B", "S", "P", false, false, false},
      {0, 0, 0, false, false, false},         // nothing selected yet
      {"A", 0, "P", true, false, false},      // a number selected matches nothing
      {"", "", "", true, true, true},         // the empty text matches every record
      {"A ", "S", "P", false, false, false},  // not trimmed
  };
  // The domain starts as {5} with the cursor on it; each QZ_CNELE appends the new index.
  mem().domain = rt::make_list({5});  // an entry that is kept
  mem().cursor = 1;
  for (const Case& c : kCases) {
    select(c.atom, c.shell, c.subshell);
    qz::QZ_CNELE("E", 2);
    // Since the table counts from 1, its size is the index of the electron just made.
    const qz::ElectronRecord& e = t().QZ_VARS[t().QZ_VARS.size()];
    EXPECT_EQ(e.atom_id.known(), c.atom_known) << c.atom.text();
    EXPECT_EQ(e.shell_id.known(), c.shell_known) << c.atom.text();
    EXPECT_EQ(e.subshell_id.known(), c.subshell_known) << c.atom.text();
    // After each call the cursor sits on the last domain entry.
    EXPECT_EQ(mem().cursor, static_cast<int64_t>(rt::length(mem().domain)));
  }
  // 5 stays, then come indexes 1 to 7 for the seven cases; the counter counts all seven, known ids
  // or not.
  EXPECT_EQ(domain(), (std::vector<double>{5, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(s().QZ_SERVERS[0].electron_counter, 7);
}

TEST_F(AtomsTest, CneleKeepsToTheActiveServer) {
  // These are server 1's records, but QZ_NEWSERVER then makes server 2 active.
  qz::QZ_NEWATOM("A");
  qz::QZ_NEWSHELL("S");
  qz::QZ_NEWSUBSHELL("P");
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  select("A", "S", "P");
  qz::QZ_CNELE("E", 1);
  // The selection is searched only on server 2, so the atom is unknown; the electron is still made
  // and counted there.
  EXPECT_FALSE(t().QZ_VARS[1].atom_id.known());
  EXPECT_EQ(t().QZ_VARS[1].server, 2);
  EXPECT_EQ(s().QZ_SERVERS[1].electron_counter, 1);
  EXPECT_EQ(s().QZ_SERVERS[0].electron_counter, 0);
}

// ---- Getters

TEST_F(AtomsTest, SelectionGettersReturnTheSlotsUnchanged) {
  // The selection slots hold the number 0 until the first select; afterwards each getter returns
  // exactly what was stored, spaces and non-text values included.
  EXPECT_EQ(rt::eval("QZ_GAAN()").number(), 0);  // before the first selection
  select(" a ", "b", true);
  EXPECT_EQ(rt::eval("QZ_GAAN()").text(), " a ");
  EXPECT_EQ(rt::eval("QZ_GASN()").text(), "b");
  EXPECT_TRUE(rt::eval("QZ_GASSN()").is_true());
}

TEST_F(AtomsTest, CounterGettersReadTheActiveServersSlots) {
  // The fixture's server starts with all counters at 0.
  EXPECT_EQ(rt::eval("QZ_AC()").number(), 0);  // right after QZ_NEWSERVER
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  qz::ServerRecord& server = s().QZ_SERVERS[1];
  // kSlots and kGetters are parallel: slot i is set to 10 + i and getter i must read it, e.g.
  // QZ_RESC reads resistance_counter as 18.
  int64_t qz::ServerRecord::*const kSlots[] = {
      &qz::ServerRecord::atom_counter,       &qz::ServerRecord::shell_counter,
      &qz::ServerRecord::subshell_counter,   &qz::ServerRecord::electron_counter,
      &qz::ServerRecord::vessel_counter,     &qz::ServerRecord::reaction_counter,
      &qz::ServerRecord::circuit_counter,    &qz::ServerRecord::branch_counter,
      &qz::ServerRecord::resistance_counter, &qz::ServerRecord::veto_counter,
      &qz::ServerRecord::channel_counter,    &qz::ServerRecord::connection_counter};
  const char* const kGetters[] = {"QZ_AC()",   "QZ_SC()",     "QZ_SSC()", "QZ_EC()",
                                  "QZ_VC()",   "QZ_RC()",     "QZ_CC()",  "QZ_BC()",
                                  "QZ_RESC()", "QZ_VETOSC()", "QZ_CHC()", "QZ_CONC()"};
  for (size_t i = 0; i < std::size(kSlots); ++i) server.*kSlots[i] = static_cast<int64_t>(10 + i);
  for (size_t i = 0; i < std::size(kGetters); ++i)
    EXPECT_EQ(rt::eval(kGetters[i]).number(), 10 + i) << kGetters[i];
  // Server 1's slots were not set, so QZ_CONC reads 0 there: the getters read only the active
  // server.
  rt::assign("QZ_AS", 1);
  EXPECT_EQ(rt::eval("QZ_CONC()").number(), 0);
}

// ---- Trace screens

TEST_F(AtomsTest, TraceScreensShowEachRecordMade) {
  // QZ_VISIBLE turns on the trace screens, which the fixture's console captures line by line.
  rt::public_var("QZ_VISIBLE") = true;
  qz::QZ_NEWATOM("A");
  EXPECT_EQ(
      rt::console_lines(),
      (std::vector<std::string>{" Creating New ATOM...", "", "", " ATOM NAME                : A",
                                " ATOM ID                  :          1"}));
  rt::console_reset();
  qz::QZ_NEWVAR("E", 7);  // a type outside 1 to 3: no title line
  // No shell or subshell exists yet, so both ids print as 0.
  EXPECT_EQ(
      rt::console_lines(),
      (std::vector<std::string>{
          "", "", " ATOM ID                :          1", " SHELL ID               :          0",
          " SUBSHELL ID            :          0", " ELECTRON ID            :          1",
          " ELECTRON TYPE          :          7", " ELECTRON NAME          : E"}));
  rt::console_reset();
  // Flags 1 and 2 make QZ_NEWSHELL add a reaction item, so six shell lines are followed by six
  // item lines.
  modes(1, 2, 0);
  qz::QZ_NEWSHELL("S");  // the shell's screen, then its item's
  const std::vector<std::string> lines = rt::console_lines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], " Creating New SHELL...");
  EXPECT_EQ(lines[5], " SHELL NAME             : S");
  EXPECT_EQ(lines[6], " Adding Item to REACTION...");
  EXPECT_EQ(lines[9], " ITEM TYPE           :          3");
  // With QZ_VISIBLE false, defining prints nothing.
  rt::public_var("QZ_VISIBLE") = false;
  rt::console_reset();
  qz::QZ_NEWSUBSHELL("P");
  EXPECT_TRUE(rt::console_lines().empty());
}

// Every routine of the element store is reachable by the name generated programs call.
TEST_F(AtomsTest, EveryOperationIsRegisteredUnderItsName) {
  // Names cover the define, getter, domain, stack, copy, vessel and reaction routines.
  const char* const kNames[] = {"QZ_NEWATOM",
                                "QZ_NEWSHELL",
                                "QZ_NEWSUBSHELL",
                                "QZ_NEWVAR",
                                "QZ_CNELE",
                                "QZ_GAAN",
                                "QZ_GASN",
                                "QZ_GASSN",
                                "QZ_AC",
                                "QZ_SC",
                                "QZ_SSC",
                                "QZ_EC",
                                "QZ_VC",
                                "QZ_RC",
                                "QZ_CC",
                                "QZ_BC",
                                "QZ_RESC",
                                "QZ_VETOSC",
                                "QZ_CHC",
                                "QZ_CONC",
                                "QZ_SELECT",
                                "QZ_LOADSUBSHELL",
                                "QZ_UPLOADSUBSHELL",
                                "QZ_EID",
                                "QZ_ENUM",
                                "QZ_ENAME",
                                "QZ_EVALUE",
                                "QZ_SEVALUE",
                                "QZ_AEC",
                                "QZ_GTFE",
                                "QZ_GTLE",
                                "QZ_GTNE",
                                "QZ_GTPE",
                                "QZ_DAE",
                                "QZ_DAAE",
                                "QZ_OEL",
                                "QZ_CEL",
                                "QZ_AETL",
                                "QZ_DEFL",
                                "QZ_SETDOMAIN",
                                "QZ_CLOSEDOMAIN",
                                "QZ_ADDMARK",
                                "QZ_COPYTA",
                                "QZ_ACOPYTA",
                                "QZ_MOVETA",
                                "QZ_AMOVETA",
                                "QZ_PUSH",
                                "QZ_POP",
                                "QZ_FRONT",
                                "QZ_NEWVESSEL",
                                "QZ_OVESSEL",
                                "QZ_CVESSEL",
                                "QZ_SAA",
                                "QZ_NEWREACTION",
                                "QZ_NEWRITEM",
                                "QZ_AR",
                                "QZ_UNAR",
                                "QZ_AACOUNT",
                                "QZ_ANAME",
                                "QZ_GTFAA",
                                "QZ_GTLAA",
                                "QZ_GTNAA",
                                "QZ_GTPAA",
                                "QZ_GRVC",
                                "QZ_GRVN",
                                "QZ_RGTFV",
                                "QZ_RGTLV",
                                "QZ_RGTNV",
                                "QZ_RGTPV",
                                "QZ_GRAC",
                                "QZ_GRAN",
                                "QZ_RGTFA",
                                "QZ_RGTLA",
                                "QZ_RGTNA",
                                "QZ_RGTPA",
                                "QZ_GRSC",
                                "QZ_GRSN",
                                "QZ_RGTFS",
                                "QZ_RGTLS",
                                "QZ_RGTNS",
                                "QZ_RGTPS",
                                "QZ_GRSSC",
                                "QZ_GRSSN",
                                "QZ_RGTFSS",
                                "QZ_RGTLSS",
                                "QZ_RGTNSS",
                                "QZ_RGTPSS"};
  // The streamed name identifies whichever routine is not registered.
  for (const char* name : kNames) EXPECT_TRUE(rt::routine_exists(name)) << name;
}

}  // namespace
