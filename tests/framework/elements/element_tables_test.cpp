/*
 * Checks ElementTables' lookups and ElectronTable's index of electrons by subshell against plain
 * scans over random data with fixed seeds. Fixed cases cover ElementId equality, the three name
 * comparisons and the order kept by removals. A lookup runs after every change, so each size the
 * tables pass through is checked.
 */
#include "framework/elements/element_tables.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using qz::ElementId;
using qz::NameWay;

// Names from a few letters in either case with blanks around them, so that many collide under
// one comparison and not under another.
std::string random_name(std::mt19937& gen) {
  static constexpr std::string_view kLetters = "abAB";
  // Zero or one blank before, zero to two letters from abAB, zero or one blank after, so empty and
  // blank-only names occur, e.g. " aB" or " ".
  std::string n(gen() % 2, ' ');
  for (size_t k = gen() % 3; k > 0; --k) n += kLetters[gen() % kLetters.size()];
  n.append(gen() % 2, ' ');
  return n;
}

constexpr NameWay kWays[] = {NameWay::Exact, NameWay::StartsWith, NameWay::TrimmedStartsWith};

// A missing id equals nothing, not even another missing id, while 0 is an ordinary id.
TEST(ElementId, NoIdEqualsNothingAndZeroIsAnId) {
  EXPECT_FALSE(ElementId() == ElementId());
  EXPECT_FALSE(ElementId() == ElementId(0));
  EXPECT_TRUE(ElementId(0) == ElementId(0));
  EXPECT_FALSE(ElementId(1) == ElementId(2));
}

// Every lookup of the tables against a scan from the first record stating it plainly, over
// random atoms, shells and subshells of three servers.
TEST(ElementTables, LookupsGiveTheFirstMatchOfAScan) {
  // A fixed seed makes a failure repeat on the same step.
  std::mt19937 gen(20261216);
  qz::ElementTables t;
  for (int i = 0; i < 1500; ++i) {
    // Servers 1 to 3 and parent ids 0 to 2 keep collisions frequent.
    const int64_t server = 1 + gen() % 3;
    switch (gen() % 3) {
      case 0:
        t.add_atom({server, static_cast<int64_t>(gen() % 3), random_name(gen)});
        break;
      case 1:
        t.add_shell({server, static_cast<int64_t>(gen() % 3), static_cast<int64_t>(gen() % 3),
                     random_name(gen)});
        break;
      default:
        t.add_subshell({server, static_cast<int64_t>(gen() % 3), static_cast<int64_t>(gen() % 3),
                        static_cast<int64_t>(gen() % 3), random_name(gen)});
    }
    const int64_t server_q = 1 + gen() % 3;
    const int64_t atom = gen() % 3, shell = gen() % 3;
    const std::string q = random_name(gen);
    for (NameWay way : kWays) {
      const qz::AtomRecord* atom_scan = nullptr;
      const qz::AtomRecord* any_scan = nullptr;
      // Two first matches come from one pass: the first on the queried server, and the first on
      // any server, which a nullopt server asks for.
      for (const qz::AtomRecord& a : t.QZ_ATOMS) {
        if (!qz::name_matches(way, a.name, q)) continue;
        if (!any_scan) any_scan = &a;
        if (!atom_scan && a.server == server_q) atom_scan = &a;
      }
      EXPECT_EQ(t.find_atom(server_q, way, q), atom_scan) << q;
      EXPECT_EQ(t.find_atom(std::nullopt, way, q), any_scan) << q;
      const qz::ShellRecord* shell_scan = nullptr;
      for (const qz::ShellRecord& sh : t.QZ_SHELLS)
        if (sh.server == server_q && sh.atom_id == atom && qz::name_matches(way, sh.name, q)) {
          shell_scan = &sh;
          break;
        }
      EXPECT_EQ(t.find_shell(server_q, atom, way, q), shell_scan) << q;
      const qz::SubshellRecord* sub_scan = nullptr;
      for (const qz::SubshellRecord& ss : t.QZ_SUBSHELLS)
        if (ss.server == server_q && ss.atom_id == atom && ss.shell_id == shell &&
            qz::name_matches(way, ss.name, q)) {
          sub_scan = &ss;
          break;
        }
      EXPECT_EQ(t.find_subshell(server_q, atom, shell, way, q), sub_scan) << q;
    }
  }
}

TEST(ElementTables, NameComparisonsAreTheStatedOnes) {
  struct Case {
    NameWay way;
    const char* record;
    const char* given;
    bool match;
  };
  // Exact ignores case and blanks on both sides. StartsWith ignores case only, so blanks count
  // ("S" does not begin with "S ", nor " S" with "S"), and an empty name begins every name.
  // TrimmedStartsWith trims both names first.
  const Case kCases[] = {
      {NameWay::Exact, " Data ", "DATA", true},
      {NameWay::Exact, "DATA2", "DATA", false},
      {NameWay::StartsWith, "DATA2", "data", true},
      {NameWay::StartsWith, "S", "S ", false},
      {NameWay::StartsWith, " S", "S", false},
      {NameWay::StartsWith, "x", "", true},
      {NameWay::TrimmedStartsWith, " SHOP", "sh ", true},
      {NameWay::TrimmedStartsWith, "S", "SH", false},
      {NameWay::Exact, "daTa", "DAtA ", true},
      {NameWay::Exact, "DAT", "DATA", false},
      {NameWay::Exact, "", "   ", true},
      {NameWay::StartsWith, "DA", "DATA", false},
      {NameWay::StartsWith, "DATB", "DATA", false},
      // Only a to z change case: Windows-1256 letters and other bytes compare as they are.
      {NameWay::Exact, "\xE0" "b", "\xC0" "B", false},
      {NameWay::StartsWith, "{X", "[x", false},
      {NameWay::TrimmedStartsWith, "  \xE7x  ", "\xE7X", true},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(qz::name_matches(c.way, c.record, c.given), c.match) << c.record << "/" << c.given;
}

// The electron table's index of electrons by subshell against a scan, through random appends,
// removals (one and many) and moves.
TEST(ElectronTable, SubshellIndexListsWhatAScanFinds) {
  std::mt19937 gen(7);
  qz::ElectronTable table;
  auto random_id = [&gen]() -> ElementId {
    const unsigned r = gen() % 4;
    // One id in four is missing, so the index must also handle records with no id.
    return r == 3 ? ElementId() : ElementId(r);
  };
  auto random_ids = [&]() { return qz::SubshellIds{random_id(), random_id(), random_id()}; };
  int64_t next_id = 0;
  for (int step = 0; step < 4000; ++step) {
    const unsigned op = gen() % 10;
    // Appends half the time, and whenever the table is empty, so a removal or move always has an
    // index in range.
    if (op < 5 || table.empty()) {
      const qz::SubshellIds ids = random_ids();
      table.append({1 + static_cast<int64_t>(gen() % 2), ids.atom, ids.shell, ids.subshell,
                    ++next_id, 1, "E", 0});
    } else if (op < 7) {
      table.remove(1 + gen() % table.size());
    } else if (op < 8) {
      std::vector<size_t> many;
      for (size_t k = gen() % 6; k > 0; --k) many.push_back(1 + gen() % table.size());
      table.remove_all(many);
    } else {
      // Moving an electron to other subshell ids must move it in the index too.
      table.move_to(1 + gen() % table.size(), random_ids());
    }
    const int64_t server = 1 + gen() % 2;
    const qz::SubshellIds q = random_ids();
    std::vector<size_t> scan;
    for (size_t i = 1; i <= table.size(); ++i) {
      const qz::ElectronRecord& e = table[i];
      if (e.server == server && e.atom_id == q.atom && e.shell_id == q.shell &&
          e.subshell_id == q.subshell)
        scan.push_back(i);
    }
    ASSERT_EQ(table.of_subshell(server, q), scan) << "step " << step;
    // The k-th of them without the list, as a virtual data file finds its record k.
    ASSERT_EQ(table.count_of_subshell(server, q), scan.size()) << "step " << step;
    // k runs from 0 to one past the count, the positions where nth_of_subshell returns 0.
    for (size_t k = 0; k <= scan.size() + 1; ++k)
      ASSERT_EQ(table.nth_of_subshell(server, q, k), k >= 1 && k <= scan.size() ? scan[k - 1] : 0)
          << "step " << step << ", k " << k;
  }
}

TEST(ElectronTable, RemovalsKeepTheOrderOfTheOthers) {
  qz::ElectronTable table;
  for (int i = 1; i <= 8; ++i) table.append({1, 1, 1, 1, i, 1, "E" + std::to_string(i), i});
  // E7, E5 and E6 go once each despite the repeat and the order; remove(1) then drops E1.
  table.remove_all({7, 5, 6, 5});  // each once, whatever the order
  table.remove(1);
  std::vector<int64_t> ids;
  for (const qz::ElectronRecord& e : table.records()) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<int64_t>{2, 3, 4, 8}));
  // The index follows the shift, listing positions 1 to 4.
  EXPECT_EQ(table.of_subshell(1, {1, 1, 1}), (std::vector<size_t>{1, 2, 3, 4}));
}

}  // namespace
