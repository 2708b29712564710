// STARFIND, the word-sequence name match of the search form: the search text is split into words
// at every blank and every "*", and the name matches when each word occurs in it after the start
// of the previous word's match (so matches may overlap), compared exactly, case included.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace app {

// True when every word of `search` occurs in `name` in order. The empty search text matches every
// name; an empty word (a leading blank, two blanks in a row, two trailing ones) matches none.
bool star_find(std::string_view search, std::string_view name);

// The routine as the program calls it: the public TRUE on a match, else the public FALSE.
rt::Value STARFIND(const rt::Value& search, const rt::Value& name);

}  // namespace app
