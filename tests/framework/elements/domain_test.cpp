/*
 * Exercises the routines that link a selected subshell's electrons to the domain, a list of
 * electron table indexes with a 1-based cursor where 0 means no current entry. The routines cover
 * loading electrons into variables, storing variables back, cursor moves, reading and writing the
 * current electron, removals through the domain, element lists, and setting or closing the domain.
 * DomainTest builds on ElementTest, and tests reach the state directly through mem() and t(). A
 * test may plant a domain and cursor with set_domain, or take them from the routines themselves.
 * Field resolvers installed around a store decide what a name reads as, and can change the table
 * mid-store.
 */
#include "framework/elements/domain.h"

#include <map>
#include <string>
#include <vector>

#include "element_fixture.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace {

using qz_test::ElementTest;

class DomainTest : public ElementTest {
 protected:
  // Atom `atom`, shell `shell`, subshell `subshell`, then one electron per name, each of type 1
  // with the value name + "-value".
  static void define(const char* atom, const char* shell, const char* subshell,
                     const std::vector<std::string>& electrons) {
    // The order matters: the electrons made next go under the subshell made last, which the
    // multi-subshell cases below rely on.
    qz::QZ_NEWATOM(atom);
    qz::QZ_NEWSHELL(shell);
    qz::QZ_NEWSUBSHELL(subshell);
    for (const std::string& e : electrons) qz::QZ_NEWVAR(e, 1, e + "-value");
  }
  // Electrons E1 to En in one subshell; the domain is whatever the test sets.
  static void electrons(int n) {
    std::vector<std::string> names;
    // In a fresh table these take indexes 1 to n, so an entry's number equals the number in the
    // name; E9 is index 9 until something before it is removed.
    for (int i = 1; i <= n; ++i) names.push_back("E" + std::to_string(i));
    define("A", "S", "P", names);
  }
  // Writes the domain and cursor directly rather than through QZ_SETDOMAIN, so a test can plant
  // entries and cursors no routine would make, such as a cursor past the list.
  static void set_domain(std::vector<rt::Value> entries, int64_t cursor) {
    mem().domain = rt::make_list(std::move(entries));
    mem().cursor = cursor;
  }
  // find_var also finds a private visible in the current frame, and the result is dereferenced, so
  // the variable must exist.
  static std::string var_text(const char* name) { return rt::find_var(name)->text(); }
};

// A field resolver with one field, standing in for the current work area.
class OneField : public rt::FieldResolver {
 public:
  OneField(std::string name, rt::Value value) : name_(std::move(name)), value_(std::move(value)) {}
  bool current_field(std::string_view name, rt::Value& out) override {
    // The stored name is compared against the upper-cased request, so it must be given in upper
    // case to ever match; a false return makes the store fall back to the variable.
    if (rt::upper(name) != name_) return false;
    out = value_;
    return true;
  }
  // An empty value, whatever is asked.
  rt::Value alias_field(std::string_view, std::string_view) override { return {}; }

 private:
  std::string name_;
  rt::Value value_;
};

// ---- QZ_SELECT

TEST_F(DomainTest, SelectStoresTheNameUnchangedAtLevelsOneToThreeOnly) {
  rt::eval("QZ_SELECT(1, ' Data ')");
  rt::eval("QZ_SELECT(2, 'k')");
  rt::eval("QZ_SELECT(3, 7)");
  // Level 4 and the text level '1' change nothing: the atom is still " Data " below.
  rt::eval("QZ_SELECT(4, 'X')");
  rt::eval("QZ_SELECT('1', 'X')");
  EXPECT_EQ(mem().selected_atom.text(), " Data ");
  EXPECT_EQ(mem().selected_shell.text(), "k");
  EXPECT_EQ(mem().selected_subshell.number(), 7);
}

// ---- QZ_LOADSUBSHELL and QZ_UPLOADSUBSHELL

TEST_F(DomainTest, LoadFindsTheExactNameAndStoreTheFirstThatBeginsWithIt) {
  // DATA2 comes first, so its X is table index 1 and DATA's X is index 2.
  define("DATA2", "K", "S", {"X"});
  define("DATA", "K", "S", {"X"});
  select("DATA", "K", "S");
  // Load matches the atom exactly, so it finds DATA and not DATA2.
  qz::QZ_LOADSUBSHELL();
  EXPECT_EQ(var_text("X"), "X-value");
  EXPECT_EQ(domain(), std::vector<double>{2});  // DATA's electron
  rt::public_var("X") = "changed";
  // Store matches by prefix, and DATA2 is the first atom whose name begins with DATA, so the
  // changed value lands in index 1 while DATA's electron keeps its own.
  qz::QZ_UPLOADSUBSHELL();
  EXPECT_EQ(t().QZ_VARS[1].value.text(), "changed");  // DATA2's
  EXPECT_EQ(t().QZ_VARS[2].value.text(), "X-value");
}

TEST_F(DomainTest, SubshellSelectedWithATrailingBlankIsLoadedButNotStored) {
  define("A", "K", "S", {"X"});
  // Exact matching ignores the trailing blank, but "S" does not begin with "S ", so load finds the
  // subshell and store does not.
  select("A", "K", "S ");
  qz::QZ_LOADSUBSHELL();
  EXPECT_EQ(domain(), std::vector<double>{1});
  rt::public_var("X") = "changed";
  qz::QZ_UPLOADSUBSHELL();
  EXPECT_EQ(t().QZ_VARS[1].value.text(), "X-value");
  EXPECT_EQ(rt::length(mem().domain), 0u);  // emptied all the same
  EXPECT_EQ(mem().cursor, 0);
}

TEST_F(DomainTest, LoadListsEveryElectronAndMakesVariablesOfTheVariableOnes) {
  define("A", "K", "S", {"V", "V"});
  // Type 2 and electrons whose names are no variable names still join the domain but make no
  // variable.
  qz::QZ_NEWVAR("BLOCK", 2, "data");
  qz::QZ_NEWVAR("", 1, "no name");
  qz::QZ_NEWVAR("NOT A NAME", 1, "blanks inside");
  // Index 2 is the second V; loading assigns in table order, so its value is the one V is left
  // with.
  t().QZ_VARS.value(2) = "later";
  // OTHER, index 6, lies in another atom and stays out of the domain.
  define("B", "K", "S", {"OTHER"});
  select("a", "k", "s");
  qz::QZ_LOADSUBSHELL();
  EXPECT_EQ(domain(), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(mem().cursor, 1);
  EXPECT_EQ(var_text("V"), "later");  // the later of two electrons of one name
  EXPECT_FALSE(rt::public_exists("BLOCK"));
  EXPECT_FALSE(rt::public_exists("OTHER"));
  EXPECT_FALSE(rt::public_exists("NOT"));
  // The cursor is 1, so the current electron is index 1, the first V.
  EXPECT_EQ(rt::eval("QZ_ENAME()").text(), "V");
}

TEST_F(DomainTest, LoadAssignsAVisiblePrivateAndCreatesAPublicOtherwise) {
  define("A", "K", "S", {"MINE", "NEW"});
  select("A", "K", "S");
  // The frame makes MINE a private of a caller, which load assigns instead of creating a public of
  // that name.
  rt::Frame frame("CALLER");
  rt::declare_private("MINE", "old");
  qz::QZ_LOADSUBSHELL();
  EXPECT_EQ(rt::find_var("MINE")->text(), "MINE-value");
  EXPECT_FALSE(rt::public_exists("MINE"));
  EXPECT_EQ(rt::public_var("NEW").text(), "NEW-value");
}

TEST_F(DomainTest, LoadAndStoreKeepToTheActiveServer) {
  define("A", "K", "S", {"X"});
  // The atom made under Server1 is no longer reachable, so load finds nothing and store writes
  // nothing.
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  data_mode();
  select("A", "K", "S");
  qz::QZ_LOADSUBSHELL();
  EXPECT_EQ(rt::length(mem().domain), 0u);
  EXPECT_EQ(mem().cursor, 0);
  EXPECT_FALSE(rt::public_exists("X"));
  rt::public_var("X") = "server 2";
  qz::QZ_UPLOADSUBSHELL();
  EXPECT_EQ(t().QZ_VARS[1].value.text(), "X-value");
}

TEST_F(DomainTest, StoreReadsAFieldBeforeTheVariableAndKeepsWhatHasNeither) {
  // UPPER('x') is not evaluated as an expression: having neither field nor variable, it keeps its
  // value.
  define("A", "K", "S", {"F_NAME", "PLAIN", "MISSING", "UPPER('x')"});
  qz::QZ_NEWVAR("BLOCK", 2, "data");
  select("A", "K", "S");
  rt::public_var("F_NAME") = "variable";
  rt::public_var("PLAIN") = "plain";
  // BLOCK is type 2, so its variable is not read back.
  rt::public_var("BLOCK") = "not for a data block";
  OneField field("F_NAME", "field");
  // The resolver is global, so it is put back before `field` leaves scope.
  rt::FieldResolver* const before = rt::field_resolver();
  rt::set_field_resolver(&field);
  qz::QZ_UPLOADSUBSHELL();
  rt::set_field_resolver(before);
  EXPECT_EQ(electron_names(),
            (std::vector<std::string>{"F_NAME", "PLAIN", "MISSING", "UPPER('x')", "BLOCK"}));
  const std::vector<std::string> kValues = {"field", "plain", "MISSING-value", "UPPER('x')-value",
                                            "data"};
  for (size_t i = 1; i <= kValues.size(); ++i)
    EXPECT_EQ(t().QZ_VARS[i].value.text(), kValues[i - 1]) << i;
  // Store empties the domain, so there is no current electron afterwards.
  EXPECT_EQ(rt::eval("QZ_ENAME()").text(), "");
}

// A field read that runs a handler which deletes electrons, as an error handler might.
class DeletingField : public rt::FieldResolver {
 public:
  bool current_field(std::string_view, rt::Value&) override {
    qz::ElectronTable& table = qz::element_tables().QZ_VARS;
    // Each field read drops the table's last electron, then reports no field so the variable is
    // read.
    if (!table.empty()) table.remove(table.size());
    return false;
  }
  rt::Value alias_field(std::string_view, std::string_view) override { return {}; }
};

TEST_F(DomainTest, StoreReadsTheTableAfreshAfterEachNameRead) {
  define("A", "K", "S", {"X1", "X2", "X3"});
  select("A", "K", "S");
  // Reading X1 drops X3, and reading X2 then drops X2 itself, so only X1 is left, holding the
  // value from its variable. The loop must take the size afresh because index 3 is gone by the
  // time it would be reached.
  rt::public_var("X1") = "stored";
  DeletingField field;
  rt::FieldResolver* const before = rt::field_resolver();
  rt::set_field_resolver(&field);
  qz::QZ_UPLOADSUBSHELL();
  rt::set_field_resolver(before);
  EXPECT_EQ(electron_names(), std::vector<std::string>{"X1"});
  EXPECT_EQ(t().QZ_VARS[1].value.text(), "stored");
}

// A field read that runs code removing one electron when it reads a given name, as a handler
// that deletes elements might; every name reads as its variable.
class RemovingField : public rt::FieldResolver {
 public:
  RemovingField(std::string read, std::string removed)
      : read_(std::move(read)), removed_(std::move(removed)) {}
  bool current_field(std::string_view name, rt::Value&) override {
    // read_ must be upper case to match.
    if (rt::upper(rt::trim(name)) != read_) return false;
    // The reference is to const, but remove_electron still changes this table, so size and indexes
    // shift under the loop.
    const qz::ElectronTable& table = qz::element_tables().QZ_VARS;
    for (size_t i = 1; i <= table.size(); ++i)
      if (table[i].name == removed_) {
        qz::remove_electron(i);
        // Stops at once, since the removal shifted every later index down and shrank the table
        // being walked.
        break;
      }
    return false;
  }
  rt::Value alias_field(std::string_view, std::string_view) override { return {}; }

 private:
  std::string read_, removed_;
};

// Each value goes into the electron it was read for, wherever a removal made during a read moved
// it, and nowhere once that electron is gone; no electron of another subshell takes one.
TEST_F(DomainTest, StoreWritesEachValueIntoTheElectronItWasReadFor) {
  struct Case {
    const char* what;
    const char* read;
    const char* removed;
    std::map<std::string, std::string> after;  // electron name: value
  };
  // Table layout in each case: Z at index 1 in subshell OTHER, X1 at 2 and X2 at 3 in the selected
  // S, and Y at 4 in T. When Z is removed, X1 and X2 each shift down one yet still get their own
  // values. When the electron being read is removed, its value goes nowhere. Y must never take a
  // value meant for S.
  const Case kCases[] = {
      {"an earlier electron of another subshell",
       "X1",
       "Z",
       {{"X1", "x1 read"}, {"X2", "x2 read"}, {"Y", "Y-value"}}},
      {"an earlier electron of the subshell",
       "X2",
       "X1",
       {{"X2", "x2 read"}, {"Y", "Y-value"}, {"Z", "Z-value"}}},
      {"the electron being read",
       "X1",
       "X1",
       {{"X2", "x2 read"}, {"Y", "Y-value"}, {"Z", "Z-value"}}},
      {"a later electron of the subshell",
       "X1",
       "X2",
       {{"X1", "x1 read"}, {"Y", "Y-value"}, {"Z", "Z-value"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the state QZ_ON leaves, so the server and data mode that SetUp makes
    // are made again.
    qz::QZ_ON();
    qz::QZ_NEWSERVER("Server1", "Slave", "000");
    data_mode();
    define("A", "K", "OTHER", {"Z"});
    qz::QZ_NEWSUBSHELL("S");
    qz::QZ_NEWVAR("X1", 1, "X1-value");
    qz::QZ_NEWVAR("X2", 1, "X2-value");
    qz::QZ_NEWSUBSHELL("T");
    qz::QZ_NEWVAR("Y", 1, "Y-value");
    select("A", "K", "S");
    rt::public_var("X1") = "x1 read";
    rt::public_var("X2") = "x2 read";
    rt::public_var("Y") = "y read";
    rt::public_var("Z") = "z read";
    RemovingField field(c.read, c.removed);
    rt::FieldResolver* const before = rt::field_resolver();
    rt::set_field_resolver(&field);
    qz::QZ_UPLOADSUBSHELL();
    rt::set_field_resolver(before);
    std::map<std::string, std::string> after;
    // Compared by name, since removals leave indexes that differ from case to case.
    for (const qz::ElectronRecord& e : t().QZ_VARS.records()) after[e.name] = e.value.text();
    EXPECT_EQ(after, c.after);
  }
}

TEST_F(DomainTest, LoadOfASelectionThatFindsNothingGivesAnEmptyDomain) {
  electrons(2);
  // A stale domain and cursor, which a load that finds nothing must still clear.
  set_domain({1, 2}, 2);
  select("A", "S", "NONE");
  qz::QZ_LOADSUBSHELL();
  EXPECT_EQ(rt::length(mem().domain), 0u);
  EXPECT_EQ(mem().cursor, 0);
}

// ---- The current element

TEST_F(DomainTest, ReadsWithoutACurrentElectronGiveEmptyValuesAndWritesNothing) {
  electrons(3);
  struct Case {
    const char* what;
    std::vector<rt::Value> entries;
    int64_t cursor;
    rt::Value eid;  // QZ_EID gives the entry whatever it holds
  };
  // QZ_EID returns the raw entry. A text "1" is not taken as index 1, and 1.5 is not rounded. Only
  // cursor 0 or a cursor past the list gives 0.
  const std::vector<Case> kCases = {{"cursor 0", {1}, 0, 0},
                                    {"entry 0", {0}, 1, 0},
                                    {"beyond the table", {4}, 1, 4},
                                    {"a fraction", {1.5}, 1, 1.5},
                                    {"a text", {"1"}, 1, "1"},
                                    {"beyond any index", {1e300}, 1, 1e300},
                                    {"cursor past the list", {1}, 2, 0}};
  for (const Case& c : kCases) {
    set_domain(c.entries, c.cursor);
    EXPECT_TRUE(rt::same(qz::QZ_EID(), c.eid)) << c.what;
    EXPECT_EQ(qz::QZ_ENAME().text(), "") << c.what;
    EXPECT_EQ(qz::QZ_EVALUE().text(), "") << c.what;
    qz::QZ_SEVALUE("written");
  }
  // None of the failed writes reached any electron.
  for (size_t i = 1; i <= 3; ++i) EXPECT_NE(t().QZ_VARS[i].value.text(), "written");
  set_domain({3}, 1);
  EXPECT_EQ(rt::eval("QZ_EID()").number(), 3);
  rt::eval("QZ_SEVALUE('written')");
  EXPECT_EQ(rt::eval("QZ_EVALUE()").text(), "written");
  // With no argument the value becomes nil rather than an empty text.
  rt::eval("QZ_SEVALUE()");
  EXPECT_TRUE(t().QZ_VARS[3].value.is_nil());
}

TEST_F(DomainTest, CursorMovesStayWithinTheDomain) {
  struct Case {
    const char* move;
    size_t length;
    int64_t from, to;
  };
  // GTFE goes to 1 and GTLE to the length; GTNE adds one up to the length and GTPE takes one down
  // to 1, and both leave 0 on an empty domain. From 0, GTNE goes to 1 while GTPE stays 0.
  const Case kCases[] = {
      {"QZ_GTFE()", 0, 0, 0},
      {"QZ_GTFE()", 3, 2, 1},
      {"QZ_GTLE()", 0, 0, 0},
      {"QZ_GTLE()", 3, 1, 3},
      {"QZ_GTNE()", 0, 0, 0},
      {"QZ_GTNE()", 3, 0, 1},
      {"QZ_GTNE()", 3, 1, 2},
      {"QZ_GTNE()", 3, 3, 3},
      {"QZ_GTPE()", 0, 0, 0},
      {"QZ_GTPE()", 3, 3, 2},
      {"QZ_GTPE()", 3, 1, 1},
      {"QZ_GTPE()", 3, 0, 0},
      // the caller shortened the list below the cursor
      {"QZ_GTNE()", 2, 5, 2},
      {"QZ_GTPE()", 2, 5, 2},
      {"QZ_GTPE()", 0, 5, 0},
  };
  for (const Case& c : kCases) {
    mem().domain = rt::make_list();
    for (size_t i = 0; i < c.length; ++i) rt::append(mem().domain, 1);
    mem().cursor = c.from;
    rt::eval(c.move);
    EXPECT_EQ(mem().cursor, c.to) << c.move << " on " << c.length << " from " << c.from;
    // QZ_AEC counts the domain's entries whatever the cursor.
    EXPECT_EQ(rt::eval("QZ_AEC()").number(), c.length);
  }
  EXPECT_EQ(rt::eval("QZ_ENUM()").number(), 0);
}

// ---- QZ_DAE

TEST_F(DomainTest, DaeRemovesTheCurrentElectronAndRenumbersTheDomainOnly) {
  electrons(12);
  set_domain({10, 11, 12}, 3);
  // Cursor 3 names electron 12: its entry leaves the domain, the table loses that electron, and
  // the cursor drops to 2.
  qz::QZ_DAE();
  EXPECT_EQ(domain(), (std::vector<double>{10, 11}));
  EXPECT_EQ(mem().cursor, 2);
  EXPECT_EQ(t().QZ_VARS.size(), 11u);

  rt::Value list = rt::make_list({5, 9});
  rt::public_var("MYLIST") = rt::make_list({9, 5});
  // The domain is now that same list object, so changes to the domain show in `list`.
  qz::QZ_SETDOMAIN(list);
  qz::QZ_GTFE();
  qz::QZ_DAE();
  // Removing electron 5 moves E9 from index 9 to 8, and the domain's entry follows it; the cursor,
  // on the removed first entry, falls to 0.
  EXPECT_EQ(domain(), std::vector<double>{8});  // the former electron 9
  EXPECT_EQ(t().QZ_VARS[8].name, "E9");
  EXPECT_EQ(mem().cursor, 0);
  EXPECT_EQ(rt::length(list), 1u);  // gone from the caller's list as well
  EXPECT_EQ(rt::slot(list, 1).number(), 8);
  // MYLIST is not the domain, so its 9 is not renumbered and now points at E10.
  EXPECT_EQ(rt::slot(rt::public_var("MYLIST"), 1).number(), 9);  // element lists keep theirs
  qz::QZ_GTNE();
  EXPECT_EQ(mem().cursor, 1);
  EXPECT_EQ(qz::QZ_ENAME().text(), "E9");
}

// Every entry above the removed index drops by one, those beyond the table and fractions too;
// an entry naming the removed electron becomes 0, also when it was the table's last.
TEST_F(DomainTest, DaeRenumbersEveryEntryAboveTheRemovedIndex) {
  struct Case {
    const char* what;
    int electrons;
    std::vector<rt::Value> entries;
    int64_t cursor;
    std::vector<double> after;  // entries as numbers; a text reads 0
    int64_t cursor_after;
    size_t table_after;
  };
  // First case: cursor 7 names electron 2. "x" and 0 read 0, 4 becomes 3, 99 becomes 98, 2.5
  // becomes 1.5 and 5 becomes 4. A current entry beyond the table is dropped from the domain
  // without removing anything or renumbering the rest, as in the {0, 77} and {6, 9} cases.
  const Case kCases[] = {
      {"beyond the table and fractions",
       5,
       {"x", 0, 4, 99, 2.5, 5, 2},
       7,
       {0, 0, 3, 98, 1.5, 4},
       6,
       4},
      {"repeats of the removed index", 4, {2, 3, 2, 1}, 1, {2, 0, 1}, 0, 3},
      {"the table's last electron", 3, {3, 1, 3, 4, 3.5}, 1, {1, 0, 3, 2.5}, 0, 2},
      {"an entry naming no electron", 5, {0, 77}, 2, {0}, 1, 5},
      {"an entry beyond the table", 5, {6, 9}, 1, {9}, 0, 5},
      {"no current element", 5, {1}, 0, {1}, 0, 5},
      {"the cursor past the list", 5, {1}, 3, {1}, 3, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    qz::QZ_ON();
    qz::QZ_NEWSERVER("Server1", "Slave", "000");
    data_mode();
    electrons(c.electrons);
    set_domain(c.entries, c.cursor);
    qz::QZ_DAE();
    EXPECT_EQ(domain(), c.after);
    EXPECT_EQ(mem().cursor, c.cursor_after);
    EXPECT_EQ(t().QZ_VARS.size(), c.table_after);
  }
}

// The entry that named the removed last electron does not come to name the next one made there.
TEST_F(DomainTest, AnEntryOfTheRemovedLastElectronNamesNoNewOne) {
  electrons(3);
  rt::Value list = rt::make_list({3, 2, 3});
  qz::QZ_SETDOMAIN(list);
  qz::QZ_GTFE();
  qz::QZ_DAE();
  qz::QZ_NEWVAR("E9", 1, "new");
  // The second 3 became 0 when electron 3 went, so it does not name the new E9 at index 3.
  EXPECT_EQ(domain(), (std::vector<double>{2, 0}));
  qz::QZ_GTLE();
  EXPECT_EQ(qz::QZ_ENAME().text(), "");
  EXPECT_EQ(t().QZ_VARS[3].name, "E9");
}

TEST_F(DomainTest, AnIdOfADeletedElectronIsNeverGivenAgain) {
  electrons(2);
  set_domain({2}, 1);
  qz::QZ_DAE();
  qz::QZ_NEWVAR("E3", 1);
  // E3 takes index 2 but id 3: the id of the removed E2 is not reused.
  EXPECT_EQ(t().QZ_VARS[2].id, 3);
}

// ---- QZ_DAAE

TEST_F(DomainTest, DaaeRemovesExactlyTheNamedElectronsEachOnce) {
  electrons(8);
  set_domain({5, 6, 7}, 2);
  qz::QZ_DAAE();
  // Electrons 5, 6 and 7 go whatever the cursor, and the domain is emptied.
  EXPECT_EQ(electron_names(), (std::vector<std::string>{"E1", "E2", "E3", "E4", "E8"}));
  EXPECT_EQ(rt::length(mem().domain), 0u);
  EXPECT_EQ(mem().cursor, 0);

  rt::Value list = rt::make_list({4, 1, 4, 0, 99, "x"});
  qz::QZ_SETDOMAIN(list);
  qz::QZ_DAAE();
  // Only 4 and 1 name electrons among E1 to E4 and E8, each removed once; 0, 99 and "x" are
  // skipped.
  EXPECT_EQ(electron_names(), (std::vector<std::string>{"E2", "E3", "E8"}));
  EXPECT_EQ(rt::length(list), 6u);  // the caller's list keeps its content
  // The caller's list is not emptied; the domain is detached from it instead.
  EXPECT_FALSE(same(mem().domain, list));
  qz::QZ_DAAE();  // an empty domain: nothing
  EXPECT_EQ(t().QZ_VARS.size(), 3u);
}

// ---- Element lists

TEST_F(DomainTest, ElementListsCollectAndDropTheCurrentElectron) {
  electrons(7);
  rt::public_var("MYLIST") = rt::make_list({4, 4, 7});
  // The name is given in lower case and still opens MYLIST.
  rt::eval("QZ_OEL('mylist')");
  set_domain({4}, 1);
  // Deletes every entry equal to the current electron, 4, so both 4s go and 7 is left.
  rt::eval("QZ_DEFL()");
  EXPECT_EQ(rt::length(rt::public_var("MYLIST")), 1u);
  EXPECT_EQ(rt::slot(rt::public_var("MYLIST"), 1).number(), 7);
  rt::eval("QZ_AETL()");
  qz::QZ_GTFE();
  // Sets the cursor to 0 after GTFE, so the next append has no current electron.
  mem().cursor = 0;
  rt::eval("QZ_AETL()");  // cursor 0 appends 0
  std::vector<double> entries;
  for (const rt::Value& v : *rt::public_var("MYLIST").list()) entries.push_back(v.number());
  EXPECT_EQ(entries, (std::vector<double>{7, 4, 0}));
  rt::eval("QZ_CEL('ignored')");
  EXPECT_EQ(mem().element_list_name.number(), 0);
  rt::eval("QZ_AETL()");  // none open: nothing
  rt::public_var("NOLIST") = 5;
  // NOLIST holds no list, so appending and deleting through it change neither it nor MYLIST.
  qz::QZ_OEL("NOLIST");
  qz::QZ_AETL();
  qz::QZ_DEFL();
  EXPECT_EQ(rt::length(rt::public_var("MYLIST")), 3u);
  EXPECT_EQ(rt::public_var("NOLIST").number(), 5);
}

// ---- QZ_SETDOMAIN and QZ_CLOSEDOMAIN

TEST_F(DomainTest, SetdomainSharesTheListAndAShortenedListReadsNothingPastItsEnd) {
  electrons(3);
  rt::public_var("L") = rt::make_list({1, 2, 3});
  rt::eval("QZ_SETDOMAIN(L)");
  EXPECT_EQ(mem().cursor, 0);
  EXPECT_TRUE(same(mem().domain, rt::public_var("L")));
  qz::QZ_GTLE();
  // After GTLE the cursor is 3, now past the one-entry list, so no electron is current and QZ_DAE
  // removes nothing.
  rt::public_var("L").list()->resize(1);  // the caller shortens it below the cursor
  EXPECT_EQ(qz::QZ_EID().number(), 0);
  EXPECT_EQ(qz::QZ_ENAME().text(), "");
  qz::QZ_DAE();
  EXPECT_EQ(t().QZ_VARS.size(), 3u);
  select("A", "S", "P");
  // The new electron's index is appended to the shared list, and the cursor moves onto it.
  qz::QZ_CNELE("NEW", 2);  // appends to the caller's list
  EXPECT_EQ(rt::length(rt::public_var("L")), 2u);
  EXPECT_EQ(mem().cursor, 2);
  rt::eval("QZ_CLOSEDOMAIN(L)");
  EXPECT_EQ(rt::length(mem().domain), 0u);
  // Closing detaches the domain and leaves the caller's list as it was.
  EXPECT_EQ(rt::length(rt::public_var("L")), 2u);
  qz::QZ_SETDOMAIN(5);  // no list: an empty domain
  EXPECT_EQ(rt::length(mem().domain), 0u);
}

}  // namespace
