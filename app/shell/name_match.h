// STARFIND, the word-sequence name match of the search form: the search text is split into words
// at every blank and every "*", and the name matches when each word occurs in it after the start
// of the previous word's match (so matches may overlap), compared exactly, case included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace app {

// The words of one search text, split once, so that a scan over many names splits it only once.
// Matching a name with them gives what star_find gives for the text and that name.
class SearchWords {
 public:
  explicit SearchWords(std::string_view search);
  // True when every word occurs in `name` in order. No words (the empty search text) match every
  // name; an empty word (a leading blank, two blanks in a row, two trailing ones) matches none.
  bool match(std::string_view name) const;

 private:
  std::vector<std::string> words_;
};

// True when every word of `search` occurs in `name` in order.
bool star_find(std::string_view search, std::string_view name);

// The routine as the program calls it: the public TRUE on a match, else the public FALSE.
rt::Value STARFIND(const rt::Value& search, const rt::Value& name);

// STARFIND for a scan that tests many names against one search text: the words split once, and
// each of the publics TRUE and FALSE looked up by name once, when first answered, so a name costs
// only its match. Nothing may remove those publics while the scan is held.
class StarFindScan {
 public:
  explicit StarFindScan(std::string_view search) : words_(search) {}
  const rt::Value& operator()(std::string_view name) const;

 private:
  SearchWords words_;
  mutable const rt::Value* yes_ = nullptr;
  mutable const rt::Value* no_ = nullptr;
};

}  // namespace app
