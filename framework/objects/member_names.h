// The text work of the dotted expressions: QZ_HOOP1 cuts a text at a separator, QZ_HOOP2 lists
// the attribute names at an attribute location ("DATA:L:S": the variable electrons of that
// subshell), QZ_HOOP3 the method names at a method location ("SYS_C1\B1": the resistances of
// that branch). Both lists are read from the active server's records at every call, in table
// order; a level that is not found gives an empty list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qz {

// The pieces between separators, untrimmed, empty ones included; an empty text gives one empty
// piece. An empty separator means "."; a longer one counts by its first character.
std::vector<std::string> QZ_HOOP1(std::string_view text, std::string_view separator = ".");
// A location of fewer than three parts gives an empty list.
std::vector<std::string> QZ_HOOP2(std::string_view attribute_location);
// A location of fewer than two parts gives an empty list.
std::vector<std::string> QZ_HOOP3(std::string_view method_location);

}  // namespace qz
