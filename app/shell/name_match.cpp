#include "app/shell/name_match.h"

#include <string>

#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace app {

namespace {
// Words are cut into lines of at most this many characters; a longer run goes on as a new word.
constexpr size_t kMaxWordLine = 254;
}  // namespace

bool star_find(std::string_view search, std::string_view name) {
  std::string lines = rt::replace_all(rt::replace_all(search, " ", "*"), "*", rt::kCrLf);
  std::string_view rest = name;
  for (const std::string& line : rt::wrap_lines(lines, kMaxWordLine)) {
    size_t position = rt::at(rt::trim(line), rest);  // 0 for an empty word
    if (position == 0) return false;
    // The next word is searched from the second character of this match on.
    rest.remove_prefix(position);
  }
  return true;
}

rt::Value STARFIND(const rt::Value& search, const rt::Value& name) {
  return rt::public_var(star_find(search.text(), name.text()) ? "TRUE" : "FALSE");
}

}  // namespace app
