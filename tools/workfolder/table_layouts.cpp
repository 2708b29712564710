/*
 * Assembles the field definitions of the four application tables from three helpers for character,
 * numeric and logical fields, and pairs each list with its file name in table_layouts. Widths come
 * from shared constants, so a field that recurs across tables keeps one width in every layout.
 * Examples are the item text, the item code and the day key.
 */
#include "tools/workfolder/table_layouts.h"

#include <string>

namespace workfolder {

namespace {

// Shared widths: a worker's name and branch text are copied into the task items, a task item's
// text into the worker's last post, and the day key is the date as "yyyy/mm/dd".
constexpr int kNameWidth = 50;
constexpr int kLookupTextWidth = 30;
constexpr int kItemTextWidth = 60;
constexpr int kNoteWidth = 100;
constexpr int kDayKeyWidth = 10;
constexpr int kCodeWidth = 10;
constexpr int kGroupWidth = 10;
constexpr int kIndexWidth = 3;
constexpr int kItemCodeWidth = 5;
constexpr int kItemTypeWidth = 2;
// Number of logical F_CHECKn fields in afrad, numbered from 1.
constexpr int kCheckBoxes = 15;

dbf::FieldDef text(std::string name, int width) {
  return {std::move(name), 'C', width, 0, 0};
}
// Numeric field with zero decimals, so it holds whole numbers within `width` characters.
dbf::FieldDef number(std::string name, int width) {
  return {std::move(name), 'N', width, 0, 0};
}
// A logical field always takes one byte, so the caller gives no width.
dbf::FieldDef logical(std::string name) {
  return {std::move(name), 'L', 1, 0, 0};
}

}  // namespace

std::vector<dbf::FieldDef> afrad_fields() {
  std::vector<dbf::FieldDef> f = {
      number("F_CODE", kCodeWidth),      text("F_NAME", kNameWidth),
      number("F_DARAGA", kIndexWidth),   number("F_GROUP", kGroupWidth),
      number("F_VACATION", kIndexWidth), number("F_BRANCH", kIndexWidth),
  };
  // Appends F_CHECK1 through F_CHECK15 after the six leading fields, so they take positions 7 to
  // 21 of the record.
  for (int i = 1; i <= kCheckBoxes; ++i) f.push_back(logical("F_CHECK" + std::to_string(i)));
  const std::vector<dbf::FieldDef> rest = {
      text("F_TAMAM", kLookupTextWidth), text("F_TAMAMN", kNoteWidth),
      text("F_OVER", kLookupTextWidth),  text("F_DARAGAT", kLookupTextWidth),
      text("F_VACT", kLookupTextWidth),  text("F_BRANCHT", kLookupTextWidth),
      number("F_LASTS", kIndexWidth),    number("F_LASTH", kIndexWidth),
      text("F_LASTST", kItemTextWidth),  text("F_LASTHT", kLookupTextWidth),
      text("F_OVERN", kNoteWidth),
  };
  // Appends the remaining eleven fields after the check boxes, giving afrad 32 fields in all (6 +
  // 15 + 11).
  f.insert(f.end(), rest.begin(), rest.end());
  return f;
}

std::vector<dbf::FieldDef> theday_fields() {
  return {text("F_DAYDATE", kDayKeyWidth), number("F_DAYSEL", kGroupWidth),
          number("F_DAYHAR", kGroupWidth), number("F_DAYVAC", kGroupWidth)};
}

std::vector<dbf::FieldDef> thelist_fields() {
  return {number("F_BANCODE", kItemCodeWidth), text("F_BANTEXT", kItemTextWidth),
          number("F_BANTYPE", kItemTypeWidth)};
}

// Repeats thelist's three item fields at the same widths and theday's day key. It then adds two
// name-and-branch pairs sized like afrad's F_NAME and the lookup texts, so copied texts fit
// unchanged.
std::vector<dbf::FieldDef> thedetails_fields() {
  return {text("F_DAYDATE", kDayKeyWidth),   number("F_BANCODE", kItemCodeWidth),
          text("F_BANTEXT", kItemTextWidth), number("F_BANTYPE", kItemTypeWidth),
          text("F_MAN1T", kNameWidth),       text("F_MAN1B", kLookupTextWidth),
          text("F_MAN2T", kNameWidth),       text("F_MAN2B", kLookupTextWidth)};
}

std::vector<TableLayout> table_layouts() {
  return {{"afrad.dbf", afrad_fields()},
          {"theday.dbf", theday_fields()},
          {"thelist.dbf", thelist_fields()},
          {"thedetails.dbf", thedetails_fields()}};
}

}  // namespace workfolder
