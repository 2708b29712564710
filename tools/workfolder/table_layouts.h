// The field layouts of the application's four tables as the set-up program creates them. The
// program itself never creates its tables; it reads and writes these fields by name. Widths are
// chosen so that every text the program copies from one table into another fits unchanged.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/table.h"

namespace workfolder {

struct TableLayout {
  std::string file;  // below data/
  std::vector<dbf::FieldDef> fields;
};

std::vector<dbf::FieldDef> afrad_fields();
std::vector<dbf::FieldDef> theday_fields();
std::vector<dbf::FieldDef> thelist_fields();
std::vector<dbf::FieldDef> thedetails_fields();

// The four tables in the order the program opens them.
std::vector<TableLayout> table_layouts();

}  // namespace workfolder
