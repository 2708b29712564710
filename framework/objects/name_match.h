// The name comparisons of the objects. Members and objects are found by name trimmed and without
// regard to case (the element store's exact comparison); the lookups of QZ_NOBJECT, QZ_WITHOBJ,
// QZ_DELCLASS and QZ_DELOBJECT compare trimmed names case-sensitively as begins-with.
#pragma once

#include <string_view>

#include "framework/elements/element_tables.h"

namespace qz {

// Both trimmed, equal without regard to case.
inline bool same_name(std::string_view a, std::string_view b) {
  return name_matches(NameWay::Exact, a, b);
}
// `record` begins with `given`, both trimmed, case-sensitive. Every text begins with "".
bool begins_with_trimmed(std::string_view record, std::string_view given);

}  // namespace qz
