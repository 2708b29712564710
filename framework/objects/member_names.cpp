/*
 * Cuts texts at a one-character separator and lists the method names at a method location. These
 * are the resistances of the first matching branch of the first matching circuit of the active
 * server, in table order.
 */
#include "framework/objects/member_names.h"

#include "framework/core/state.h"
#include "framework/objects/name_match.h"

namespace qz {

namespace {
constexpr char kDefaultSeparator = '.';
constexpr char kMethodSeparator = '\\';
constexpr size_t kMethodLocationParts = 2;  // circuit, branch
}  // namespace

std::vector<std::string> QZ_HOOP1(std::string_view text, std::string_view separator) {
  const char sep = separator.empty() ? kDefaultSeparator : separator.front();
  std::vector<std::string> pieces;
  size_t start = 0;
  // Each search resumes one past the last separator, so "A..B" gives "A", "", "B", and a trailing
  // separator gives a final empty piece.
  for (size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::vector<std::string> QZ_HOOP3(std::string_view method_location) {
  const std::vector<std::string> parts =
      QZ_HOOP1(method_location, std::string_view(&kMethodSeparator, 1));
  // Parts after the second, as in "C\B\X", are ignored.
  if (parts.size() < kMethodLocationParts) return {};
  const std::string& circuit_name = parts[0];
  const std::string& branch_name = parts[1];
  const State& s = framework_state();
  const int64_t server = s.active_index();

  const CircuitRecord* circuit = nullptr;
  for (const CircuitRecord& c : s.QZ_CIRCUITS)
    if (c.server == server && name_matches(NameWay::StartsWith, c.name, circuit_name)) {
      circuit = &c;
      break;
    }
  if (!circuit) return {};
  const BranchRecord* branch = nullptr;
  for (const BranchRecord& b : s.QZ_BRANCHES)
    if (b.server == server && b.circuit_id == circuit->id &&
        name_matches(NameWay::StartsWith, b.name, branch_name)) {
      branch = &b;
      break;
    }
  if (!branch) return {};

  std::vector<std::string> names;
  for (const ResistanceRecord& r : s.QZ_RES)
    if (r.server == server && r.circuit_id == circuit->id && r.branch_id == branch->id)
      names.push_back(r.name);
  return names;
}

}  // namespace qz
