#include "framework/core/state.h"
#include "framework/elements/element_tables.h"
#include "framework/objects/member_names.h"

namespace qz {

namespace {
constexpr char kAttributeSeparator = ':';
constexpr size_t kAttributeLocationParts = 3;  // atom, shell, subshell
}  // namespace

std::vector<std::string> QZ_HOOP2(std::string_view attribute_location) {
  const std::vector<std::string> parts =
      QZ_HOOP1(attribute_location, std::string_view(&kAttributeSeparator, 1));
  if (parts.size() < kAttributeLocationParts) return {};
  const ElementTables& tables = element_tables();
  const int64_t server = framework_state().active_index();
  constexpr NameWay kWay = NameWay::TrimmedStartsWith;
  const AtomRecord* atom = tables.find_atom(server, kWay, parts[0]);
  if (!atom) return {};
  const ShellRecord* shell = tables.find_shell(server, atom->id, kWay, parts[1]);
  if (!shell) return {};
  const SubshellRecord* subshell =
      tables.find_subshell(server, atom->id, shell->id, kWay, parts[2]);
  if (!subshell) return {};

  // The electron table's index lists the subshell's electrons in table order.
  std::vector<std::string> names;
  const ElectronTable& electrons = tables.QZ_VARS;
  for (size_t index : electrons.of_subshell(server, {atom->id, shell->id, subshell->id}))
    if (electrons[index].is_variable()) names.push_back(electrons[index].name);
  return names;
}

}  // namespace qz
