// The name comparisons of messaging. Upper-casing changes the letters a to z only; "begins with"
// is true for every name when the text looked for is empty.
#pragma once

#include <string_view>

#include "framework/elements/element_tables.h"
#include "platform/runtime/value.h"

namespace qz {

// `name`, upper-cased, begins with `prefix`, upper-cased; neither is trimmed.
inline bool begins_with_upper(std::string_view name, std::string_view prefix) {
  return name_matches(NameWay::StartsWith, name, prefix);
}
// Both trimmed of blanks and upper-cased, then equal.
inline bool equal_trimmed_upper(std::string_view a, std::string_view b) {
  return name_matches(NameWay::Exact, a, b);
}
// A slot that should hold a name: its text, or the empty text for nil, 0 or any other non-text.
std::string_view name_text(const rt::Value& v);
// `text` without its leading blanks, tabs, CR and LF and its trailing blanks: how a name read from
// outside (a type keyword, the contents of a file) is taken. A line break after the name stays.
std::string_view trim_read_name(std::string_view text);

}  // namespace qz
