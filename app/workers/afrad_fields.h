// The 32 fields of the workers table afrad, with the widths its working folders are made with.
// The register reads and writes them by name only, so a table made elsewhere with these names and
// types serves as well, whatever its field order and widths.
#pragma once

#include <vector>

#include "platform/dbf/table.h"

namespace app {

std::vector<dbf::FieldDef> afrad_fields();

}  // namespace app
