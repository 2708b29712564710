#include "framework/core/state.h"
#include "framework/elements/atoms.h"
#include "framework/elements/element_tables.h"
#include "framework/objects/member_names.h"

namespace qz {

namespace {
constexpr char kAttributeSeparator = ':';
constexpr size_t kAttributeLocationParts = 3;  // atom, shell, subshell
}  // namespace

std::vector<std::string> QZ_HOOP2(std::string_view attribute_location) {
  std::vector<std::string> parts =
      QZ_HOOP1(attribute_location, std::string_view(&kAttributeSeparator, 1));
  if (parts.size() < kAttributeLocationParts) return {};
  const SubshellIds ids = find_subshell_ids(NameWay::TrimmedStartsWith, std::move(parts[0]),
                                            std::move(parts[1]), std::move(parts[2]));

  // The electron table's index lists the subshell's electrons in table order; a level that was
  // not found has no id, and no electron carries no id.
  std::vector<std::string> names;
  const ElectronTable& electrons = element_tables().QZ_VARS;
  for (size_t index : electrons.of_subshell(framework_state().active_index(), ids))
    if (electrons[index].is_variable()) names.push_back(electrons[index].name);
  return names;
}

}  // namespace qz
