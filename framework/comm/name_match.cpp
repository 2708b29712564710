/*
 * A value's name text, and the trim used for names read from outside the program.
 */
#include "framework/comm/name_match.h"

namespace qz {

std::string_view name_text(const rt::Value& v) {
  return v.text();
}

std::string_view trim_read_name(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  text.remove_prefix(first);
  // Trailing blanks are cut only up to the last other character, so "\tDATA  \n" gives "DATA  \n",
  // blanks before the break included.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace qz
