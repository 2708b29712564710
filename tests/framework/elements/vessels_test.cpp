/*
 * Tests vessels, vessel atoms and reactions. Creation depends on the mode set through QZ_FLAG,
 * QZ_FLAG2 and QZ_FLAG3, and the active server is held in QZ_AS. A vessel opens, or a reaction
 * activates, by name, and each list has its own family of cursor routines. Trace screens are
 * written when QZ_VISIBLE is true. VesselsTest adds mode presets and helpers that evaluate a
 * getter expression to text or a number.
 */
#include "framework/elements/vessels.h"

#include <string>
#include <vector>

#include "element_fixture.h"
#include "platform/runtime/console.h"

namespace {

using qz_test::ElementTest;

class VesselsTest : public ElementTest {
 protected:
  // In this mode QZ_NEWATOM adds an atom to the vessel made last.
  static void vessel_mode() { modes(2, 1, 0); }  // vessels and vessel atoms
  // In this mode definitions become items of the current reaction.
  static void item_mode() { modes(3, 2, 0); }    // reaction items only
  static std::string name(const char* getter) { return rt::eval(getter).text(); }
  static double number(const char* getter) { return rt::eval(getter).number(); }
};

// ---- QZ_NEWVESSEL, vessel atoms and QZ_OVESSEL

TEST_F(VesselsTest, OvesselOpensTheLastVesselWhoseNameBeginsWithTheName) {
  vessel_mode();
  for (const char* call : {"QZ_NEWVESSEL('V1')", "QZ_NEWATOM('A1')", "QZ_NEWVESSEL('V10')",
                           "QZ_NEWATOM('B1')", "QZ_NEWATOM('B2')"})
    rt::eval(call);
  // Blanks and case are ignored, and both V1 and V10 begin with V1; the last of them, V10, opens
  // with B1 and B2 and the cursor on B1.
  for (const char* opened : {"QZ_OVESSEL('V1')", "QZ_OVESSEL(' v1 ')"}) {
    rt::eval(opened);
    EXPECT_EQ(number("QZ_AACOUNT()"), 2) << opened;
    EXPECT_EQ(name("QZ_ANAME()"), "B1") << opened;
  }
  rt::eval("QZ_OVESSEL('')");  // an empty name matches every vessel: the last
  EXPECT_EQ(name("QZ_ANAME()"), "B1");
  // No vessel matches, so the count and the cursor are both 0.
  rt::eval("QZ_OVESSEL('V2')");
  EXPECT_EQ(number("QZ_AACOUNT()"), 0);
  EXPECT_EQ(mem().vessel_atom_cursor, 0);
}

TEST_F(VesselsTest, AVesselOfAnotherServerIsNeverOpened) {
  vessel_mode();
  qz::QZ_NEWVESSEL("V");
  qz::QZ_NEWATOM("MINE");
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  qz::QZ_NEWVESSEL("V");  // server 2's vessel id 1, the same id as server 1's
  rt::assign("QZ_AS", 1);
  qz::QZ_NEWVESSEL("W");
  // Only vessels of the active server are searched: server 1's V opens, with MINE.
  qz::QZ_OVESSEL("V");
  EXPECT_EQ(number("QZ_AACOUNT()"), 1);
  EXPECT_EQ(name("QZ_ANAME()"), "MINE");
  rt::assign("QZ_AS", 2);
  // W was made while server 1 was active, so server 2 finds nothing.
  qz::QZ_OVESSEL("W");
  EXPECT_EQ(number("QZ_AACOUNT()"), 0);
}

TEST_F(VesselsTest, TheVesselAtomCursorWalksTheOpenVessel) {
  vessel_mode();
  // Made before any vessel, it has vessel id 0 and belongs to no vessel.
  qz::QZ_NEWATOM("BEFORE");  // vessel id 0: never listed
  qz::QZ_NEWVESSEL("V");
  qz::QZ_NEWATOM("A1");
  qz::QZ_NEWATOM("A2");
  qz::QZ_OVESSEL("V");
  EXPECT_EQ(number("QZ_AACOUNT()"), 2);
  EXPECT_EQ(mem().vessel_atom_cursor, 1);
  EXPECT_EQ(name("QZ_ANAME()"), "A1");
  rt::eval("QZ_GTNAA()");
  rt::eval("QZ_GTNAA()");  // stays on the last
  EXPECT_EQ(name("QZ_ANAME()"), "A2");
  // The open vessel's list is taken when it opens, so A3 is not yet counted.
  qz::QZ_NEWATOM("A3");  // shows at the next open only
  EXPECT_EQ(number("QZ_AACOUNT()"), 2);
  // QZ_VSATOMS is read from 0 here, where the electron table in the domain tests is read from 1.
  EXPECT_EQ(t().QZ_VSATOMS[0].vessel_id, 0);
}

TEST_F(VesselsTest, OpeningAnEmptyVesselAfterAFullOneLeavesNothingCurrent) {
  vessel_mode();
  qz::QZ_NEWVESSEL("FULL");
  for (const char* a : {"A", "B", "C"}) qz::QZ_NEWATOM(a);
  qz::QZ_NEWVESSEL("EMPTY");
  qz::QZ_OVESSEL("FULL");
  rt::eval("QZ_GTLAA()");
  EXPECT_EQ(mem().vessel_atom_cursor, 3);
  // Opening a vessel with no atoms resets the cursor left at 3 by the full one.
  qz::QZ_OVESSEL("EMPTY");
  EXPECT_EQ(number("QZ_AACOUNT()"), 0);
  EXPECT_EQ(mem().vessel_atom_cursor, 0);
  EXPECT_EQ(name("QZ_ANAME()"), "");
  qz::QZ_OVESSEL("FULL");
  // Closing clears the list and the cursor.
  rt::eval("QZ_CVESSEL()");
  EXPECT_EQ(number("QZ_AACOUNT()"), 0);
  EXPECT_EQ(mem().vessel_atom_cursor, 0);
}

TEST_F(VesselsTest, InDataModeNewatomMakesAnAtomNotAVesselAtom) {
  qz::QZ_NEWVESSEL("V");
  qz::QZ_NEWATOM("A");
  EXPECT_EQ(t().QZ_VESSELS.size(), 1u);
  EXPECT_EQ(t().QZ_ATOMS.size(), 1u);
  EXPECT_TRUE(t().QZ_VSATOMS.empty());
  // Flag 4 is not vessel mode, so no vessel is made.
  modes(4, 1, 0);
  qz::QZ_NEWVESSEL("NOT");
  EXPECT_EQ(t().QZ_VESSELS.size(), 1u);
  EXPECT_EQ(rt::eval("QZ_VC()").number(), 1);
}

// ---- QZ_SAA

TEST_F(VesselsTest, SaaSelectsTheCurrentVesselAtomWithoutItsBlanks) {
  vessel_mode();
  qz::QZ_NEWVESSEL("V");
  qz::QZ_NEWATOM("  DATA ");
  qz::QZ_NEWVESSEL("EMPTY");
  mem().selected_atom = "KEPT";
  qz::QZ_OVESSEL("EMPTY");
  // The empty vessel leaves no current vessel atom, so the selection is kept.
  rt::eval("QZ_SAA()");  // no current vessel atom: nothing
  EXPECT_EQ(mem().selected_atom.text(), "KEPT");
  qz::QZ_OVESSEL("V");
  rt::eval("QZ_SAA()");
  // The blanks around the name are dropped.
  EXPECT_EQ(mem().selected_atom.text(), "DATA");
}

// ---- Reactions

TEST_F(VesselsTest, DefinitionsInItemModeBecomeItemsOfTheCurrentReactionOnly) {
  // Made in data mode, so R is a real reaction that the items below attach to.
  rt::eval("QZ_NEWREACTION('R')");
  item_mode();
  for (const char* call :
       {"QZ_NEWVESSEL('V')", "QZ_NEWATOM('A')", "QZ_NEWSHELL('S')", "QZ_NEWSUBSHELL('P')"})
    rt::eval(call);
  rt::eval("QZ_AR('r')");
  EXPECT_EQ(number("QZ_GRVC()"), 1);
  EXPECT_EQ(number("QZ_GRAC()"), 1);
  EXPECT_EQ(number("QZ_GRSC()"), 1);
  // QZ_NEWSUBSHELL in this mode makes neither a subshell nor an item.
  EXPECT_EQ(number("QZ_GRSSC()"), 0);  // a subshell never makes an item
  EXPECT_EQ(name("QZ_GRVN()"), "V");
  EXPECT_EQ(name("QZ_GRSN()"), "S");
  EXPECT_TRUE(t().QZ_VESSELS.empty());
  EXPECT_TRUE(t().QZ_ATOMS.empty());
  EXPECT_TRUE(t().QZ_SHELLS.empty());
  EXPECT_TRUE(t().QZ_SUBSHELLS.empty());
}

TEST_F(VesselsTest, ItemsOfUnlistedTypesOrOfNoReactionAreInNoList) {
  // Made before any reaction, so it belongs to none and no list counts it.
  qz::QZ_NEWRITEM("EARLY", 2);  // reaction id 0
  qz::QZ_NEWREACTION("R");
  for (const rt::Value& type : {rt::Value(7), rt::Value("2"), rt::Value(4), rt::Value(2.5)})
    qz::QZ_NEWRITEM("ITEM", type);
  modes(0, 0, 0);
  // Items are made in any mode, even with all flags 0.
  rt::eval("QZ_NEWRITEM('SUB', 4)");  // whatever the mode
  ASSERT_EQ(t().QZ_RITEMS.size(), 6u);
  EXPECT_EQ(t().QZ_RITEMS[1].type.number(), 7);
  qz::QZ_AR("R");
  EXPECT_EQ(number("QZ_GRVC()") + number("QZ_GRAC()") + number("QZ_GRSC()"), 0);
  EXPECT_EQ(number("QZ_GRSSC()"), 2);
  // A name that matches nothing leaves no reaction active, with empty lists and cursor 0.
  qz::QZ_AR("NONE");
  EXPECT_EQ(number("QZ_GRSSC()"), 0);
  EXPECT_EQ(mem().reaction_subshell_cursor, 0);
}

TEST_F(VesselsTest, ArActivatesTheLastMatchingReactionOfTheActiveServer) {
  qz::QZ_NEWREACTION("R1");
  qz::QZ_NEWRITEM("FIRST", 2);
  qz::QZ_NEWREACTION("R10");
  qz::QZ_NEWRITEM("SECOND", 2);
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  qz::QZ_NEWREACTION("R1");  // server 2's reaction id 1
  qz::QZ_NEWRITEM("THEIRS", 2);
  rt::assign("QZ_AS", 1);
  // " r1 " is trimmed and case-folded, so it matches R1 and R10; the last on server 1 is R10,
  // whose item is SECOND, and server 2's R1 is skipped.
  qz::QZ_AR(" r1 ");
  EXPECT_EQ(number("QZ_GRAC()"), 1);
  EXPECT_EQ(name("QZ_GRAN()"), "SECOND");
  rt::eval("QZ_UNAR()");
  EXPECT_EQ(number("QZ_GRAC()"), 0);
  EXPECT_EQ(mem().reaction_atom_cursor, 0);
  EXPECT_EQ(name("QZ_GRAN()"), "");
}

// Every row of the cursor family on a list of three names: count, current name and the moves.
TEST_F(VesselsTest, EveryListsCursorFamilyMovesAsTheRulesSay) {
  struct Row {
    const char *count, *name, *first, *last, *next, *previous;
  };
  const Row kRows[] = {
      {"QZ_AACOUNT()", "QZ_ANAME()", "QZ_GTFAA()", "QZ_GTLAA()", "QZ_GTNAA()", "QZ_GTPAA()"},
      {"QZ_GRVC()", "QZ_GRVN()", "QZ_RGTFV()", "QZ_RGTLV()", "QZ_RGTNV()", "QZ_RGTPV()"},
      {"QZ_GRAC()", "QZ_GRAN()", "QZ_RGTFA()", "QZ_RGTLA()", "QZ_RGTNA()", "QZ_RGTPA()"},
      {"QZ_GRSC()", "QZ_GRSN()", "QZ_RGTFS()", "QZ_RGTLS()", "QZ_RGTNS()", "QZ_RGTPS()"},
      {"QZ_GRSSC()", "QZ_GRSSN()", "QZ_RGTFSS()", "QZ_RGTLSS()", "QZ_RGTNSS()", "QZ_RGTPSS()"},
  };
  vessel_mode();
  qz::QZ_NEWVESSEL("V");
  qz::QZ_NEWREACTION("R");
  for (const char* n : {"N1", "N2", "N3"}) {
    qz::QZ_NEWATOM(n);
    // Types 1 to 4 give each name one item in each of the four reaction lists, so every row's list
    // holds N1 to N3 like the vessel's atoms.
    for (double type = 1; type <= 4; ++type) qz::QZ_NEWRITEM(n, type);
  }
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.count);
    // Closing the vessel and deactivating the reaction empties every list before each row.
    qz::QZ_CVESSEL();
    qz::QZ_UNAR();
    EXPECT_EQ(name(r.name), "");  // cursor 0
    rt::eval(r.first);            // on an empty list: stays 0
    rt::eval(r.next);
    rt::eval(r.previous);
    EXPECT_EQ(name(r.name), "");
    qz::QZ_OVESSEL("V");
    qz::QZ_AR("R");
    EXPECT_EQ(number(r.count), 3);
    EXPECT_EQ(name(r.name), "N1");  // opening puts the cursor on the first
    rt::eval(r.previous);           // stays on the first
    EXPECT_EQ(name(r.name), "N1");
    rt::eval(r.last);
    EXPECT_EQ(name(r.name), "N3");
    rt::eval(r.previous);
    EXPECT_EQ(name(r.name), "N2");
    rt::eval(r.next);
    rt::eval(r.next);  // stays on the last
    EXPECT_EQ(name(r.name), "N3");
    rt::eval(r.first);
    EXPECT_EQ(name(r.name), "N1");
  }
}

TEST_F(VesselsTest, TraceScreensOfVesselsReactionsAndItems) {
  // With QZ_VISIBLE true, each creation writes its screen to the console.
  rt::public_var("QZ_VISIBLE") = true;
  qz::QZ_NEWVESSEL("V");
  qz::QZ_NEWREACTION("R");
  // The vessel and reaction above were made in data mode; only this atom goes to the vessel.
  vessel_mode();
  qz::QZ_NEWATOM("A");
  EXPECT_EQ(rt::console_lines(),
            (std::vector<std::string>{
                " Creating New VESSEL...", "", "", " VESSEL NAME                : V",
                " VESSEL ID                  :          1", " Creating New REACTION...", "", "",
                " REACTION NAME             : R", " REACTION ID               :          1",
                " Adding New ATOM TO VESSEL...", "", "", " ATOM NAME                  : A",
                " VESSEL ID                  :          1"}));
  // Clears the console so the next check sees only the item's screen.
  rt::console_reset();
  qz::QZ_NEWRITEM("I", 4);
  EXPECT_EQ(rt::console_lines(),
            (std::vector<std::string>{
                " Adding Item to REACTION...", "", "", " ITEM TYPE           :          4",
                " ITEM NAME           : I", " REACTION ID         :          1"}));
}

}  // namespace
