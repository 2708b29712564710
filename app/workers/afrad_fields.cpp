/*
 * Builds the afrad field list in a fixed order: six coded fields, then fifteen logical check-box
 * fields F_CHECK1 to F_CHECK15, then eleven text and index fields.
 */
#include "app/workers/afrad_fields.h"

#include <string>

namespace app {

namespace {
// Each box is a one-byte logical field, so fifteen boxes add 15 fields and 15 bytes to a record.
constexpr int kCheckBoxes = 15;
constexpr int kIndexWidth = 2;  // every lookup list has fewer than 100 items
}  // namespace

std::vector<dbf::FieldDef> afrad_fields() {
  std::vector<dbf::FieldDef> f = {
      {"F_CODE", 'N', 20, 0},         {"F_NAME", 'C', 50, 0},
      {"F_DARAGA", 'N', kIndexWidth}, {"F_GROUP", 'N', 5, 0},
      {"F_VACATION", 'N', kIndexWidth}, {"F_BRANCH", 'N', kIndexWidth},
  };
  for (int i = 1; i <= kCheckBoxes; ++i) f.push_back({"F_CHECK" + std::to_string(i), 'L', 1});
  const std::vector<dbf::FieldDef> rest = {
      {"F_TAMAM", 'C', 50},   {"F_TAMAMN", 'C', 100}, {"F_OVER", 'C', 10},
      {"F_DARAGAT", 'C', 20}, {"F_VACT", 'C', 20},    {"F_BRANCHT", 'C', 30},
      {"F_LASTS", 'N', kIndexWidth}, {"F_LASTH", 'N', kIndexWidth},
      {"F_LASTST", 'C', 40},  {"F_LASTHT", 'C', 20},  {"F_OVERN", 'C', 100},
  };
  f.insert(f.end(), rest.begin(), rest.end());
  return f;
}

}  // namespace app
