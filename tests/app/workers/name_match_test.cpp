#include "app/shell/name_match.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace {

struct MatchCase {
  const char* label;
  std::string search;
  std::string name;
  bool match;
};

TEST(StarFind, WordsMustOccurInOrder) {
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
  rt::public_var("TRUE") = true;
  rt::public_var("FALSE") = false;
  rt::Value hit = app::STARFIND(rt::Value("b"), rt::Value("abc"));
  rt::Value miss = app::STARFIND(rt::Value("x"), rt::Value("abc"));
  EXPECT_TRUE(hit.is_true());
  EXPECT_TRUE(miss.is_logical());
  EXPECT_FALSE(miss.logical());
}

}  // namespace
