#include "app/daysheet/day_opening.h"

#include "app/daysheet/table_access.h"
#include "app/daysheet/working_value.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/eval.h"

namespace app::daysheet {

namespace {
// The template fields every new task item copies.
constexpr const char* kCopiedFields[] = {"F_BANCODE", "F_BANTEXT", "F_BANTYPE"};
}  // namespace

bool find_or_create_day(const std::string& day_key) {
  working_value("MYDATE") = day_key;
  rt::Value& mymax = working_value("MYMAX");
  rt::Value& x = working_value("X");

  dbf::select_alias("theday");
  // "=" is the begins-with comparison, so blanks padding a wider field do not matter.
  dbf::locate(rt::compile_block("F_DAYDATE = MYDATE"));
  if (dbf::found()) return false;

  dbf::append_blank();
  dbf::put("F_DAYDATE", day_key);
  dbf::put("F_DAYSEL", 0);
  dbf::put("F_DAYHAR", 0);
  dbf::put("F_DAYVAC", 0);

  dbf::select_alias("thelist");
  mymax = dbf::record_count();
  for (int n = 1; n <= mymax.integer(); ++n) {
    x = n;
    dbf::go(n);  // by record number, so marked template records are copied too
    dbf::select_alias("thedetails");
    dbf::append_blank();
    dbf::put("F_DAYDATE", alias_get("theday", "F_DAYDATE"));
    for (const char* field : kCopiedFields) dbf::put(field, alias_get("thelist", field));
    dbf::select_alias("thelist");
  }
  return true;
}

}  // namespace app::daysheet
