#include "framework/comm/name_match.h"

namespace qz {

std::string_view name_text(const rt::Value& v) {
  return v.text();
}

}  // namespace qz
