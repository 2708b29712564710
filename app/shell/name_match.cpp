#include "app/shell/name_match.h"

#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace app {

namespace {
// Words are cut into lines of at most this many characters; a longer run goes on as a new word.
constexpr size_t kMaxWordLine = 254;
}  // namespace

SearchWords::SearchWords(std::string_view search) {
  std::string lines = rt::replace_all(rt::replace_all(search, " ", "*"), "*", rt::kCrLf);
  for (const std::string& line : rt::wrap_lines(lines, kMaxWordLine))
    words_.push_back(rt::trim(line));
}

bool SearchWords::match(std::string_view name) const {
  std::string_view rest = name;
  for (const std::string& word : words_) {
    size_t position = rt::at(word, rest);  // 0 for an empty word
    if (position == 0) return false;
    // The next word is searched from the second character of this match on.
    rest.remove_prefix(position);
  }
  return true;
}

bool star_find(std::string_view search, std::string_view name) {
  return SearchWords(search).match(name);
}

rt::Value STARFIND(const rt::Value& search, const rt::Value& name) {
  return rt::public_var(star_find(search.text(), name.text()) ? "TRUE" : "FALSE");
}

const rt::Value& StarFindScan::operator()(std::string_view name) const {
  const bool hit = words_.match(name);
  const rt::Value*& answer = hit ? yes_ : no_;
  if (answer == nullptr) answer = &rt::public_var(hit ? "TRUE" : "FALSE");
  return *answer;
}

}  // namespace app
