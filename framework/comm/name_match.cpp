#include "framework/comm/name_match.h"

#include "platform/runtime/text.h"

namespace qz {

bool begins_with_upper(std::string_view name, std::string_view prefix) {
  return rt::upper(name).starts_with(rt::upper(prefix));
}

bool equal_trimmed_upper(std::string_view a, std::string_view b) {
  return rt::upper(rt::trim(a)) == rt::upper(rt::trim(b));
}

std::string_view name_text(const rt::Value& v) {
  return v.text();
}

}  // namespace qz
