/*
 * Tests the member-name routines. QZ_HOOP1 splits text at a separator, QZ_HOOP3 lists a branch's
 * resistances by circuit and branch, and QZ_HOOP2 lists a subshell's variable names. The
 * ObjectsTest fixture supplies define_methods, code_mode and the server state s(), while the plain
 * splitting cases need no store. hoop2_by_scan restates QZ_HOOP2's steps as a naive scan, so the
 * randomized test can compare both after every change of the element store.
 */
#include "framework/objects/member_names.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "framework/core/servers.h"
#include "framework/elements/atoms.h"
#include "framework/elements/element_tables.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/text.h"
#include "tests/framework/objects/objects_fixture.h"

namespace {

using Names = std::vector<std::string>;
using qz_test::ObjectsTest;

// A text with n separators always yields n+1 pieces, so ".x." gives three and an empty text still
// gives one empty piece; nothing is trimmed.
TEST(Hoop1Test, CutsAtEverySeparatorKeepingEmptyAndUntrimmedPieces) {
  struct Case {
    const char* text;
    const char* separator;
    Names pieces;
  };
  const Case cases[] = {
      {"VSL3.STARTUP()", ".", {"VSL3", "STARTUP()"}},
      {" a . b ", ".", {" a ", " b "}},
      {"a..b", ".", {"a", "", "b"}},
      {".x.", ".", {"", "x", ""}},
      {"", ".", {""}},
      {"no separator", ".", {"no separator"}},
      {"DATA:L:S", ":", {"DATA", "L", "S"}},
      {"SYS_C1\\B1", "\\", {"SYS_C1", "B1"}},
      {"a.b:c", "", {"a", "b:c"}},    // a missing separator means "."
      {"a:b.c", ":.", {"a", "b.c"}},  // one character
  };
  for (const Case& c : cases)
    EXPECT_EQ(qz::QZ_HOOP1(c.text, c.separator), c.pieces) << c.text << " / " << c.separator;
}

class Hoop3Test : public ObjectsTest {};

// Circuit and branch are each matched by the first record whose upper-cased name begins with the
// given part, untrimmed, unlike QZ_HOOP2, whose parts are trimmed.
TEST_F(Hoop3Test, ListsTheResistancesOfTheBranchInTableOrder) {
  define_methods("SYS_C1", "B1", {"CONNECT", "SENDDATA", "STARTUP"});
  qz::QZ_NEWBRANCH("B2");  // another branch of SYS_C1 with a method of its own
  qz::QZ_NRESIS("OTHER");
  qz::QZ_NEWCIRCUIT("SYS_C2");
  qz::QZ_NEWBRANCH("B1");  // a branch of the same name in another circuit
  qz::QZ_NRESIS("ELSEWHERE");
  struct Case {
    const char* location;
    Names names;
  };
  const Case cases[] = {
      {"SYS_C1\\B1", {"CONNECT", "SENDDATA", "STARTUP"}},
      {"sys_c1\\b1", {"CONNECT", "SENDDATA", "STARTUP"}},  // without regard to case
      {"SYS\\B", {"CONNECT", "SENDDATA", "STARTUP"}},      // begins-with, first match each
      {"SYS_C1\\B2", {"OTHER"}},
      {"SYS_C2\\B1", {"ELSEWHERE"}},
      {"\\", {"CONNECT", "SENDDATA", "STARTUP"}},  // empty names match every record
      {" SYS_C1\\B1", {}},                         // not trimmed
      {"SYS_C1\\B1 ", {}},
      {"SYS_C3\\B1", {}},  // no such circuit
      {"SYS_C1\\B3", {}},  // no such branch
      {"SYS_C1", {}},      // fewer than two parts
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(qz::QZ_HOOP3(c.location), c.names) << c.location;
}

// After QZ_NEWSERVER the lookups see only the new server's records, so the first server's STARTUP
// is hidden until QZ_AS is set back to 1.
TEST_F(Hoop3Test, ListsOnlyTheActiveServersRecords) {
  define_methods("SYS_C1", "B1", {"STARTUP"});
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  EXPECT_EQ(qz::QZ_HOOP3("SYS_C1\\B1"), Names{});
  code_mode();
  qz::QZ_NEWCIRCUIT("SYS_C1");
  qz::QZ_NEWBRANCH("B1");
  qz::QZ_NRESIS("LISTEN");
  EXPECT_EQ(qz::QZ_HOOP3("SYS_C1\\B1"), Names{"LISTEN"});
  rt::public_var("QZ_AS") = 1;
  EXPECT_EQ(qz::QZ_HOOP3("SYS_C1\\B1"), Names{"STARTUP"});
}

// Through rt::eval the routines return lists whose slots count from 1, so slot 2 holds the second
// piece.
TEST_F(Hoop3Test, RoutinesReturnListsOfTexts) {
  define_methods("SYS_C1", "B1", {"CONNECT", "STARTUP"});
  rt::Value pieces = rt::eval("QZ_HOOP1('VSL3.STARTUP()')");
  ASSERT_EQ(rt::length(pieces), 2u);
  EXPECT_EQ(rt::slot(pieces, 2).text(), "STARTUP()");
  rt::Value methods = rt::eval("QZ_HOOP3('SYS_C1\\B1')");
  ASSERT_EQ(rt::length(methods), 2u);
  EXPECT_EQ(rt::slot(methods, 1).text(), "CONNECT");
  EXPECT_EQ(rt::length(rt::eval("QZ_HOOP3('NONE\\B1')")), 0u);
}

// QZ_HOOP2 as its steps read, by a scan of every table from its first record.
Names hoop2_by_scan(const std::string& location) {
  // Fewer than three parts cannot name atom, shell and subshell, so the scan gives an empty list.
  const Names parts = qz::QZ_HOOP1(location, ":");
  if (parts.size() < 3) return {};
  const qz::ElementTables& t = qz::element_tables();
  const int64_t server = qz::framework_state().active_index();
  // Both sides are trimmed and upper-cased, so " l " finds "L", and an empty part matches any
  // name.
  auto begins = [](const std::string& name, const std::string& given) {
    return rt::upper(rt::trim(name)).starts_with(rt::upper(rt::trim(given)));
  };
  const qz::AtomRecord* atom = nullptr;
  // The !atom guard keeps the first match in table order, so a later record that also matches is
  // passed over.
  for (const qz::AtomRecord& a : t.QZ_ATOMS)
    if (!atom && a.server == server && begins(a.name, parts[0])) atom = &a;
  if (!atom) return {};
  // A shell counts only under the atom just found, and a subshell only under both, so "DATA2:L:S"
  // finds nothing when L was defined under DATA.
  const qz::ShellRecord* shell = nullptr;
  for (const qz::ShellRecord& sh : t.QZ_SHELLS)
    if (!shell && sh.server == server && sh.atom_id == atom->id && begins(sh.name, parts[1]))
      shell = &sh;
  if (!shell) return {};
  const qz::SubshellRecord* sub = nullptr;
  for (const qz::SubshellRecord& ss : t.QZ_SUBSHELLS)
    if (!sub && ss.server == server && ss.atom_id == atom->id && ss.shell_id == shell->id &&
        begins(ss.name, parts[2]))
      sub = &ss;
  if (!sub) return {};
  Names names;
  // Only variable electrons of the active server at that exact location are listed, in the table's
  // record order.
  for (const qz::ElectronRecord& e : t.QZ_VARS.records())
    if (e.server == server && e.atom_id == qz::ElementId(atom->id) &&
        e.shell_id == qz::ElementId(shell->id) && e.subshell_id == qz::ElementId(sub->id) &&
        e.is_variable())
      names.push_back(e.name);
  return names;
}

// Definitions of two servers, run-time electrons, removals, moves, renames and type changes in
// random order: after every step, QZ_HOOP2 lists what the plain scan lists.
TEST_F(Hoop3Test, Hoop2MatchesAPlainScanThroughEveryChangeOfTheElementStore) {
  // A second server makes records of two servers mix in the same tables; the two flags are the
  // ones data_mode sets in the attribute tests.
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  rt::public_var("QZ_FLAG") = 1;
  rt::public_var("QZ_FLAG2") = 1;
  // The fixed seed replays the same 1500 steps on every run, so a reported step number reproduces.
  std::mt19937 random(16);
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  // below(n) draws from 0 to n-1, and every call passes a positive n.
  auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  const Names atoms = {"DATA", "DATA2", " data", "D"};
  const Names shells = {"L", "LX", " l "};
  const Names subshells = {"S", "SX", "T", "s "};
  const Names electrons = {"A", "b", " C ", "DATASTR"};
  const Names locations = {"DATA:L:S", "DATA2:L:S", "d:l:s",  " DATA : LX : SX ", "DATA:L:T",
                           "D:L:S",    "::",        "DATA:L", "DATA:L:SX",        "X:L:S"};
  qz::ElementTables& t = qz::element_tables();
  size_t listed = 0;  // names listed over all steps
  for (int step = 0; step < 1500; ++step) {
    // Each step makes server 1 or 2 active at random, so both definitions and lookups alternate
    // between servers.
    rt::public_var("QZ_AS") = static_cast<int>(1 + below(2));
    const size_t size = t.QZ_VARS.size();
    // Out of 20 draws, 18 pick a change and 2 leave the store as it is; five draws define a
    // variable, one in four of them with type 2.
    switch (below(20)) {
      case 0:
        rt::eval("QZ_NEWATOM('" + pick(atoms) + "')");
        break;
      case 1:
        rt::eval("QZ_NEWSHELL('" + pick(shells) + "')");
        break;
      case 2:
      case 3:
        rt::eval("QZ_NEWSUBSHELL('" + pick(subshells) + "')");
        break;
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
        qz::QZ_NEWVAR(pick(electrons), below(4) == 0 ? 2 : 1);
        break;
      case 9:
      case 10: {
        // QZ_CNELE takes its location from the selected names in system memory, so these are set
        // first.
        qz::SystemMemoryRecord& m = s().QZ_SYSMEM;
        m.selected_atom = pick(atoms);
        m.selected_shell = pick(shells);
        m.selected_subshell = pick(subshells);
        qz::QZ_CNELE(pick(electrons), 1);
        break;
      }
      case 11:
      case 12:
        // Record numbers count from 1: for a size of 5, 1 + below(5) gives 1 to 5.
        if (size > 0) t.QZ_VARS.remove(1 + below(size));
        break;
      case 13:
      case 14:
      case 15:  // mostly into the first subshells, which the locations find
        if (size > 0 && !t.QZ_SUBSHELLS.empty()) {
          const qz::SubshellRecord& to =
              t.QZ_SUBSHELLS[below(std::min<size_t>(t.QZ_SUBSHELLS.size(), 8))];
          t.QZ_VARS.move_to(1 + below(size), {to.atom_id, to.shell_id, to.id});
        }
        break;
      case 16:
        if (size > 0) t.QZ_VARS.set_name(1 + below(size), pick(electrons));
        break;
      case 17:
        if (size > 0) t.QZ_VARS.set_type(1 + below(size), static_cast<int>(1 + below(2)));
        break;
      default:
        break;
    }
    for (const std::string& location : locations) {
      const Names names = qz::QZ_HOOP2(location);
      // ASSERT stops at the first mismatch and reports the step, location and active server.
      ASSERT_EQ(names, hoop2_by_scan(location))
          << "step " << step << ", " << location << ", server " << s().active_index();
      listed += names.size();
    }
  }
  // These checks guard against a run that passed only because every list was empty.
  EXPECT_GT(t.QZ_VARS.size(), 100u);  // the changes left a table worth comparing
  EXPECT_GT(listed, 1000u);           // the locations found variables all along
}

}  // namespace
