/*
 * Checks the star search that matches a search text against a worker name: app::star_find gives a
 * plain bool, app::STARFIND wraps it for the run-time and answers with whatever the publics TRUE
 * and FALSE hold, and app::StarFindScan splits its search text once and then answers name after
 * name. The table of cases pins down how blanks and stars split words, that words must be found in
 * order and that case matters. The STARFIND tests set TRUE and FALSE before calling it, and the
 * last test sets them back to logicals.
 */
#include "app/shell/name_match.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace {

// One row of the table: the label shown by SCOPED_TRACE when the row fails, and the answer
// star_find must give.
struct MatchCase {
  const char* label;
  std::string search;
  std::string name;
  bool match;
};

TEST(StarFind, WordsMustOccurInOrder) {
  // Against this name of 254 characters, the search text is 255 characters long and is still
  // expected to match.
  const std::string a254(254, 'a');
  const MatchCase cases[] = {
      {"empty search text matches any name", "", "ab", true},
      {"empty search text matches an empty name", "", "", true},
      {"one blank matches nothing", " ", "ab", false},
      {"one word inside the name", "b", "abc", true},
      {"word absent", "d", "abc", false},
      {"two words in order", "a c", "abc", true},
      {"two words out of order", "b a", "ab", false},
      {"overlapping words", "ab b", "ab", true},
      {"overlap reaches back only to the match's second character", "ab a", "ab", false},
      {"star separates like a blank", "ab*b", "ab", true},
      {"star and blank together make an empty word", "a *c", "abc", false},
      {"leading blank", " a", "abc", false},
      {"two blanks in a row", "a  c", "abc", false},
      {"two trailing blanks", "a  ", "abc", false},
      {"one trailing blank adds no word", "a ", "abc", true},
      {"trailing star adds no word", "a*", "abc", true},
      {"case matters", "ahmed", "Ahmed", false},
      {"upper case typed, lower case stored", "A", "a", false},
      {"arabic words", rt::ar(u8"محمد علي"), rt::ar(u8"محمد احمد علي"), true},
      {"arabic words out of order", rt::ar(u8"علي محمد"), rt::ar(u8"محمد احمد علي"), false},
      {"a word of 255 characters goes on as a second word", a254 + "a", a254, true},
      {"a word longer than the name", "abcd", "abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(app::star_find(c.search, c.name), c.match);
  }
}

TEST(StarFind, AnswersWithThePublicTrueAndFalse) {
  // STARFIND hands back these publics as its answer, so they are set to the logicals here.
  rt::public_var("TRUE") = true;
  rt::public_var("FALSE") = false;
  rt::Value hit = app::STARFIND(rt::Value("b"), rt::Value("abc"));
  rt::Value miss = app::STARFIND(rt::Value("x"), rt::Value("abc"));
  EXPECT_TRUE(hit.is_true());
  // is_logical checks the miss is a logical value, not a number or an empty one.
  EXPECT_TRUE(miss.is_logical());
  EXPECT_FALSE(miss.logical());
}

// A scan splits its search text once and answers every name as STARFIND would: with the publics
// TRUE and FALSE as they hold (numbers here, so that a bare logical answer shows).
TEST(StarFind, ScanAnswersEveryNameAsStarFind) {
  // Numbers here, so that rt::same fails if STARFIND or the scan answer with a bare logical
  // instead of the publics' values.
  rt::public_var("TRUE") = 1;
  rt::public_var("FALSE") = 0;
  const char* searches[] = {"", " ", "a c", "ab b", "ab a", "ab*b", "a  c", "a ", "A"};
  const char* names[] = {"", "a", "ab", "abc", "cab", "a c", "A"};
  for (const char* search : searches) {
    // Built once per search text and reused for every name below.
    const app::StarFindScan scan(search);
    for (const char* name : names) {
      SCOPED_TRACE(std::string("search '") + search + "', name '" + name + "'");
      // The bool answer mapped onto the publics' current values, 1 and 0.
      const rt::Value expected = app::star_find(search, name) ? 1 : 0;
      EXPECT_TRUE(rt::same(scan(name), expected));
      EXPECT_TRUE(rt::same(app::STARFIND(rt::Value(search), rt::Value(name)), expected));
    }
  }
  // Back to logicals, so nothing run after this test meets the numbers.
  rt::public_var("TRUE") = true;
  rt::public_var("FALSE") = false;
}

}  // namespace
