/*
 * Case-sensitive begins-with comparison of trimmed names, used by the object lookups.
 */
#include "framework/objects/name_match.h"

#include "platform/runtime/text.h"

namespace qz {

bool begins_with_trimmed(std::string_view record, std::string_view given) {
  return rt::trim(record).starts_with(rt::trim(given));
}

}  // namespace qz
