#include "framework/elements/copies.h"

#include <sstream>
#include <string>
#include <vector>

#include "element_fixture.h"
#include "framework/elements/domain.h"
#include "framework/elements/element_stack.h"

namespace {

using qz_test::ElementTest;

class CopiesTest : public ElementTest {
 protected:
  // Subshell `subshell` under a new shell `shell` of the last atom defined, with one electron per
  // name: a name starting with "#" is a data block, any other a variable, valued name + "!".
  static void subshell(const char* shell, const char* subshell,
                       const std::vector<std::string>& electrons) {
    qz::QZ_NEWSHELL(shell);
    qz::QZ_NEWSUBSHELL(subshell);
    for (const std::string& e : electrons) qz::QZ_NEWVAR(e, e[0] == '#' ? 2 : 1, e + "!");
  }
  // The names of the electrons of `server` under the given ids, in table order.
  static std::vector<std::string> names_in(int64_t server, int64_t atom, int64_t shell,
                                           int64_t sub) {
    std::vector<std::string> names;
    for (size_t i : t().QZ_VARS.of_subshell(server, {atom, shell, sub}))
      names.push_back(t().QZ_VARS[i].name);
    return names;
  }
};

// ---- QZ_ADDMARK

TEST_F(CopiesTest, MarkMatchesTheShellByItsStartAndAtomAndSubshellExactly) {
  qz::QZ_NEWATOM("DATA2");
  subshell("SHOP", "P", {"X"});
  qz::QZ_NEWATOM(" data ");
  subshell("S", "P", {"A"});
  subshell("SHOP", "PQ", {"B"});  // a subshell whose name only begins with P
  qz::QZ_NEWSUBSHELL(" p ");
  qz::QZ_NEWVAR(" C ", 1);
  qz::QZ_NEWVAR("#BLOCK", 2);
  rt::eval("QZ_ADDMARK(' m_ ', 'DATA', 'sh', 'p')");
  EXPECT_EQ(electron_names(), (std::vector<std::string>{"X", "A", "B", "m_C", "#BLOCK"}));
  qz::QZ_ADDMARK("m_", "DATA", "S", "P");  // the shell S, defined first
  qz::QZ_ADDMARK("m_", "DATA", "S", "P");  // twice: the mark twice
  EXPECT_EQ(electron_names(), (std::vector<std::string>{"X", "m_m_A", "B", "m_C", "#BLOCK"}));
  qz::QZ_ADDMARK("z", "DAT", "S", "P");  // the atom needs its whole name
  qz::QZ_ADDMARK("z", "DATA", "S", 0);   // a name that is no text matches nothing
  EXPECT_EQ(t().QZ_VARS[2].name, "m_m_A");
}

// ---- QZ_COPYTA and QZ_ACOPYTA

TEST_F(CopiesTest, CopiesKeepTheSourcesServerAndTakeTheActiveServersIds) {
  qz::QZ_NEWATOM("DEST");
  subshell("S", "P", {"D"});
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  qz::QZ_NEWATOM("SRC");
  subshell("S", "P", {"V1", "#BLOCK", "V2"});
  rt::assign("QZ_AS", 1);
  const int64_t counter_before = s().QZ_SERVERS[0].electron_counter;
  select("SRC", "S", "P");
  rt::eval("QZ_COPYTA('DEST', 'S', 'P')");
  ASSERT_EQ(t().QZ_VARS.size(), 6u);
  for (size_t i = 5; i <= 6; ++i) {
    const qz::ElectronRecord& c = t().QZ_VARS[i];
    EXPECT_EQ(c.server, 2);
    EXPECT_EQ(c.atom_id, qz::ElementId(1));
    EXPECT_EQ(c.id, counter_before + static_cast<int64_t>(i) - 4);
    EXPECT_EQ(c.type.number(), 1);
  }
  EXPECT_EQ(t().QZ_VARS[5].name, "V1");
  EXPECT_EQ(t().QZ_VARS[6].value.text(), "V2!");
  EXPECT_EQ(s().QZ_SERVERS[1].electron_counter, 3);  // the source's server counts nothing
  EXPECT_EQ(rt::length(mem().domain), 0u);           // copies enter no domain
}

TEST_F(CopiesTest, ASubshellCopiedIntoItselfCopiesEachVariableOnceAtTheEnd) {
  qz::QZ_NEWATOM("A");
  subshell("S", "P", {"V1", "V2", "#B", "V3"});
  subshell("T", "Q", {"OTHER"});
  rt::eval("QZ_ACOPYTA('A', 'S', 'P', 'A', 'S', 'P')");
  EXPECT_EQ(electron_names(),
            (std::vector<std::string>{"V1", "V2", "#B", "V3", "OTHER", "V1", "V2", "V3"}));
  EXPECT_EQ(names_in(1, 1, 1, 1),
            (std::vector<std::string>{"V1", "V2", "#B", "V3", "V1", "V2", "V3"}));
}

TEST_F(CopiesTest, ACopySharesItsSourcesListValue) {
  qz::QZ_NEWATOM("A");
  subshell("S", "P", {});
  qz::QZ_NEWVAR("L", 1, rt::make_list({1}));
  subshell("T", "Q", {});
  qz::QZ_ACOPYTA("A", "S", "P", "A", "T", "Q");
  rt::append(t().QZ_VARS[2].value, 2);
  EXPECT_EQ(rt::length(t().QZ_VARS[1].value), 2u);
  EXPECT_TRUE(same(t().QZ_VARS[1].value, t().QZ_VARS[2].value));
}

TEST_F(CopiesTest, CopiesTakeOnlyTheElectronsOfTheFoundAtomsServer) {
  // Both servers have atom 1, shell 1 and subshell 1: the same ids.
  qz::QZ_NEWATOM("MINE");
  subshell("S", "P", {"M"});
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  data_mode();
  qz::QZ_NEWATOM("THEIRS");
  subshell("S", "P", {"T"});
  subshell("D", "Q", {});
  qz::QZ_ACOPYTA("MINE", "S", "P", "THEIRS", "D", "Q");
  EXPECT_EQ(electron_names(), (std::vector<std::string>{"M", "T", "M"}));
  qz::QZ_AMOVETA("MINE", "S", "P", "THEIRS", "D", "Q");
  EXPECT_EQ(names_in(2, 1, 1, 1), std::vector<std::string>{"T"});  // server 2's stays
}

TEST_F(CopiesTest, AMissingSourceOrDestinationDoesNothing) {
  qz::QZ_NEWATOM("A");
  subshell("S", "P", {"V"});
  struct Case {
    rt::Value from[3], to[3];
  };
  const Case kCases[] = {
      {{"A", "S", "P"}, {"A", "S", "NONE"}}, {{"A", "S", "P"}, {"A", "NONE", "P"}},
      {{"A", "S", "P"}, {"NONE", "S", "P"}}, {{"A", "S", "NONE"}, {"A", "S", "P"}},
      {{"NONE", "S", "P"}, {"A", "S", "P"}}, {{0, 0, 0}, {"A", "S", "P"}},
  };
  for (const Case& c : kCases) {
    qz::QZ_ACOPYTA(c.from[0], c.from[1], c.from[2], c.to[0], c.to[1], c.to[2]);
    qz::QZ_AMOVETA(c.from[0], c.from[1], c.from[2], c.to[0], c.to[1], c.to[2]);
  }
  qz::QZ_COPYTA("A", "S", "P");  // nothing selected yet: the slots hold 0
  qz::QZ_MOVETA("A", "S", "P");
  ASSERT_EQ(t().QZ_VARS.size(), 1u);
  EXPECT_EQ(t().QZ_VARS[1].subshell_id, qz::ElementId(1));
  EXPECT_EQ(s().QZ_SERVERS[0].electron_counter, 1);
}

// ---- QZ_MOVETA and QZ_AMOVETA

TEST_F(CopiesTest, AMoveChangesOnlyTheIdsSoHeldIndexesStayValid) {
  qz::QZ_NEWATOM("A");
  subshell("S", "P", {"V1", "#B", "V2"});
  subshell("T", "Q", {"W"});
  select("A", "S", "P");
  qz::QZ_LOADSUBSHELL();
  const std::vector<double> held = domain();
  rt::eval("QZ_MOVETA('A', 'T', 'Q')");
  EXPECT_EQ(domain(), held);
  EXPECT_EQ(electron_names(), (std::vector<std::string>{"V1", "#B", "V2", "W"}));
  EXPECT_EQ(names_in(1, 1, 2, 2), (std::vector<std::string>{"V1", "V2", "W"}));
  EXPECT_EQ(names_in(1, 1, 1, 1), std::vector<std::string>{"#B"});
  EXPECT_EQ(t().QZ_VARS[1].id, 1);
  qz::QZ_AMOVETA("A", "T", "Q", "A", "T", "Q");  // onto itself: nothing changes
  EXPECT_EQ(names_in(1, 1, 2, 2), (std::vector<std::string>{"V1", "V2", "W"}));
}

// ---- The element stack

class StackTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    qz::QZ_NEWATOM("A");
    qz::QZ_NEWSHELL("S");
    qz::QZ_NEWSUBSHELL("P");
    select("A", "S", "P");
  }
};

TEST_F(StackTest, PopTakesTheLastPushedAndFrontTheFirst) {
  for (int v : {1, 2, 3}) qz::QZ_PUSH(v);
  EXPECT_EQ(qz::QZ_POP().number(), 3);
  EXPECT_EQ(mem().cursor, 2);  // on the last remaining element
  EXPECT_EQ(qz::QZ_POP().number(), 2);
  EXPECT_EQ(qz::QZ_POP().number(), 1);
  EXPECT_EQ(rt::eval("QZ_POP()").text(), "");  // a fourth pop
  EXPECT_TRUE(t().QZ_VARS.empty());

  for (int v : {1, 2, 3}) rt::eval("QZ_PUSH(" + std::to_string(v) + ")");
  EXPECT_EQ(rt::eval("QZ_FRONT()").number(), 1);
  EXPECT_EQ(mem().cursor, 0);  // no current element, though two remain
  EXPECT_EQ(qz::QZ_FRONT().number(), 2);
  EXPECT_EQ(qz::QZ_FRONT().number(), 3);
  EXPECT_EQ(qz::QZ_FRONT().text(), "");
  EXPECT_EQ(s().QZ_SERVERS[0].electron_counter, 6);
}

// A stack that only the store holds is renumbered without being walked. The same steps on a
// domain of the same entries that a caller holds, which is walked, must leave the same domain,
// cursor and table after each step.
TEST_F(StackTest, AStackRenumbersAsAWalkedDomainOfTheSameEntries) {
  auto trace = [this](bool walked) {
    qz::QZ_ON();
    qz::QZ_NEWSERVER("Server1", "Slave", "000");
    data_mode();
    qz::QZ_NEWATOM("A");
    qz::QZ_NEWSHELL("S");
    qz::QZ_NEWSUBSHELL("P");
    select("A", "S", "P");
    qz::QZ_NEWVAR("BEFORE1", 1, "b1");
    qz::QZ_NEWVAR("BEFORE2", 1, "b2");
    qz::QZ_CLOSEDOMAIN();
    for (int v = 10; v <= 60; v += 10) qz::QZ_PUSH(v);
    qz::QZ_NEWVAR("AFTER", 1, "a");
    rt::Value held;
    if (walked) {
      held = rt::make_list(*mem().domain.list());
      qz::QZ_SETDOMAIN(held);
      qz::QZ_GTLE();
    }
    std::vector<std::string> lines;
    auto number = [](double d) {
      std::ostringstream out;
      out << d;
      return out.str();
    };
    auto line = [&](const char* step, const rt::Value& got) {
      std::string text = std::string(step) + ": " + number(got.number()) + " domain";
      for (double d : domain()) text += " " + number(d);
      text += " cursor " + std::to_string(mem().cursor) + " table";
      for (const std::string& name : electron_names()) text += " " + name;
      lines.push_back(text);
    };
    auto removed = [](size_t e) {
      qz::remove_electron(e);
      return rt::Value();
    };
    line("front", qz::QZ_FRONT());
    line("remove the electron after the stack", removed(t().QZ_VARS.size()));
    line("remove an electron before the stack", removed(1));
    qz::QZ_GTFE();
    qz::QZ_GTNE();
    qz::QZ_DAE();
    line("delete the second", {});
    line("pop", qz::QZ_POP());
    qz::QZ_PUSH(70);
    line("push", {});
    line("front", qz::QZ_FRONT());
    line("remove the top's electron", removed(static_cast<size_t>(domain().back())));
    line("front", qz::QZ_FRONT());
    line("pop", qz::QZ_POP());
    line("front of an empty stack", qz::QZ_FRONT());
    return lines;
  };
  const std::vector<std::string> store_only = trace(false);
  EXPECT_EQ(store_only, trace(true));
  ASSERT_FALSE(store_only.empty());
  // Electrons BEFORE1, BEFORE2, the six pushed ones 3 to 8 and AFTER: the first pushed goes, and
  // the other five come one lower.
  EXPECT_EQ(store_only.front(),
            "front: 10 domain 3 4 5 6 7 cursor 0 table BEFORE1 BEFORE2 ANY_NAME ANY_NAME ANY_NAME "
            "ANY_NAME ANY_NAME AFTER");
}

TEST_F(StackTest, AStackElementIsADataBlockOfTheSelectedSubshell) {
  rt::eval("QZ_PUSH()");
  ASSERT_EQ(t().QZ_VARS.size(), 1u);
  const qz::ElectronRecord& e = t().QZ_VARS[1];
  EXPECT_EQ(e.name, "ANY_NAME");
  EXPECT_EQ(e.type.number(), 2);
  EXPECT_TRUE(e.value.is_nil());
  EXPECT_EQ(e.subshell_id, qz::ElementId(1));
  qz::QZ_CLOSEDOMAIN();
  qz::QZ_LOADSUBSHELL();  // the load finds it, as any electron of the subshell
  EXPECT_EQ(domain(), std::vector<double>{1});
  EXPECT_FALSE(rt::public_exists("ANY_NAME"));
}

TEST_F(StackTest, PopTakesWhateverTheDomainHolds) {
  qz::QZ_NEWVAR("V", 1, "loaded");
  qz::QZ_LOADSUBSHELL();
  qz::QZ_PUSH("pushed");
  EXPECT_EQ(qz::QZ_FRONT().text(), "loaded");
  EXPECT_EQ(qz::QZ_POP().text(), "pushed");
  EXPECT_TRUE(t().QZ_VARS.empty());
}

TEST_F(StackTest, PushWithoutAnActiveServerTouchesNoElement) {
  qz::QZ_PUSH("first");
  rt::assign("QZ_AS", 0);
  qz::QZ_PUSH("second");
  EXPECT_EQ(t().QZ_VARS.size(), 1u);
  EXPECT_EQ(t().QZ_VARS[1].value.text(), "first");
}

}  // namespace
