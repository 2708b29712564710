/*
 * Builds the program's tables for a test and offers helpers to fill and read them. The constructor
 * resets the run-time and table engine, moves the working folder into a temporary folder, and
 * creates the four tables under data, opening each in a free work area. The destructor closes them
 * all and returns to the saved folder. The add_ helpers append through in_area, which selects a
 * table by alias and restores the previous area however the body exits. field, set_field, count
 * and text reach a table through its area without selecting it.
 */
#include "tests/app/daysheet/day_tables.h"

#include <stdexcept>
#include <vector>

#include "platform/dbf/reset_for_tests.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/files.h"
#include "platform/runtime/reset_for_tests.h"
#include "platform/runtime/text.h"

namespace daysheet_test {

namespace {

using dbf::FieldDef;

// Six leading fields, then the logical fields F_CHECK1 to F_CHECK15, then eleven more: 32 fields
// in all.
std::vector<FieldDef> afrad_fields() {
  std::vector<FieldDef> f = {{"F_CODE", 'N', 10}, {"F_NAME", 'C', 40},    {"F_DARAGA", 'N', 2},
                             {"F_GROUP", 'N', 5}, {"F_VACATION", 'N', 2}, {"F_BRANCH", 'N', 2}};
  for (int i = 1; i <= 15; ++i) f.push_back({"F_CHECK" + std::to_string(i), 'L', 1});
  for (FieldDef d : std::vector<FieldDef>{{"F_TAMAM", 'C', 20},
                                          {"F_TAMAMN", 'C', 60},
                                          {"F_OVER", 'C', 10},
                                          {"F_DARAGAT", 'C', 20},
                                          {"F_VACT", 'C', 20},
                                          {"F_BRANCHT", 'C', 30},
                                          {"F_LASTS", 'N', 3},
                                          {"F_LASTH", 'N', 2},
                                          {"F_LASTST", 'C', 60},
                                          {"F_LASTHT", 'C', 20},
                                          {"F_OVERN", 'C', 60}})
    f.push_back(d);
  return f;
}

// F_DAYDATE is a 10-character key such as "2010/01/17".
const std::vector<FieldDef> kTheday = {
    {"F_DAYDATE", 'C', 10}, {"F_DAYSEL", 'N', 5}, {"F_DAYHAR", 'N', 5}, {"F_DAYVAC", 'N', 5}};
const std::vector<FieldDef> kThelist = {
    {"F_BANCODE", 'N', 3}, {"F_BANTEXT", 'C', 60}, {"F_BANTYPE", 'N', 2}};
const std::vector<FieldDef> kThedetails = {
    {"F_DAYDATE", 'C', 10}, {"F_BANCODE", 'N', 3}, {"F_BANTEXT", 'C', 60}, {"F_BANTYPE", 'N', 2},
    {"F_MAN1T", 'C', 40},   {"F_MAN1B", 'C', 30},  {"F_MAN2T", 'C', 40},   {"F_MAN2B", 'C', 30}};

// Runs `body` with `alias` current, then gives back the area that was current.
template <typename Body>
auto in_area(const std::string& alias, Body body) {
  const int saved = dbf::current_area();
  // The area is given back from a destructor, so it is restored even when the body throws.
  struct Restore {
    int area;
    ~Restore() { dbf::select_area(area); }
  } restore{saved};
  dbf::select_alias(alias);
  // Returns whatever the body returns, so a void body gives a void call.
  return body();
}

int append(const std::string& alias, const std::vector<std::pair<std::string, rt::Value>>& values) {
  return in_area(alias, [&] {
    // Each value is put into the freshly appended blank record; fields that are not named stay
    // blank.
    dbf::append_blank();
    for (const auto& [name, v] : values) dbf::put(name, v);
    return dbf::recno();
  });
}

}  // namespace

DayTables::DayTables() {
  // The resets run before install, so the engine starts from what a fresh process holds.
  rt::reset_for_tests();
  dbf::reset_for_tests();
  dbf::install();
  // Saved before the folder changes, so the destructor can return to it.
  previous_ = std::filesystem::current_path();
  std::filesystem::create_directories(folder_ / "data");
  std::filesystem::current_path(folder_.path());
  const std::pair<const char*, std::vector<FieldDef>> tables[] = {{"afrad", afrad_fields()},
                                                                  {"theday", kTheday},
                                                                  {"thelist", kThelist},
                                                                  {"thedetails", kThedetails}};
  for (const auto& [name, fields] : tables) {
    // The path is written with a backslash and passed through rt::host_path before the engine sees
    // it.
    std::string path = rt::host_path(std::string("data\\") + name + ".dbf");
    // A table that cannot be made or opened throws, so the fixture fails to construct.
    if (!dbf::Table::create(path, fields)) throw std::runtime_error("cannot create " + path);
    // A free area is selected before each use, so the four tables open in separate areas, in this
    // order.
    dbf::select_free();
    if (!dbf::use(path)) throw std::runtime_error("cannot open " + path);
  }
}

DayTables::~DayTables() {
  // Tables are closed and the folder restored in the destructor body, which runs before the
  // folder_ member is destroyed.
  dbf::close_all();
  std::filesystem::current_path(previous_);
}

int DayTables::add_template_item(int code, const std::string& text, int type, bool deleted) {
  int n = append("thelist", {{"F_BANCODE", code}, {"F_BANTEXT", text}, {"F_BANTYPE", type}});
  // The record is appended first and then marked deleted, so it still counts and keeps its number.
  if (deleted)
    in_area("thelist", [&] {
      dbf::go(n);
      dbf::delete_record();
    });
  return n;
}

int DayTables::add_worker(const std::string& name, int group, double lasts,
                          const std::string& branch, const std::string& last_text) {
  return append("afrad", {{"F_NAME", name},
                          {"F_GROUP", group},
                          {"F_LASTS", lasts},
                          {"F_BRANCHT", branch},
                          {"F_LASTST", last_text}});
}

int DayTables::add_item(const std::string& day_key, int code, const std::string& text) {
  return append("thedetails", {{"F_DAYDATE", day_key}, {"F_BANCODE", code}, {"F_BANTEXT", text}});
}

int DayTables::add_day(const std::string& day_key, int surveillance_group) {
  return append(
      "theday",
      {{"F_DAYDATE", day_key}, {"F_DAYSEL", surveillance_group}, {"F_DAYHAR", 0}, {"F_DAYVAC", 0}});
}

// Reads by record number straight from the table, so neither the current area nor any record
// pointer moves.
rt::Value field(const std::string& alias, int recno, const std::string& name) {
  dbf::Table* table = dbf::table(dbf::area_of(alias));
  if (!table) throw std::runtime_error("no table " + alias);
  return table->read(recno, table->field_index(name));
}

void set_field(const std::string& alias, int recno, const std::string& name, const rt::Value& v) {
  dbf::Table* table = dbf::table(dbf::area_of(alias));
  // A missing table or a failed write throws with the alias and field name.
  if (!table || !table->write(recno, table->field_index(name), v))
    throw std::runtime_error("cannot write " + alias + "->" + name);
}

int count(const std::string& alias) {
  dbf::Table* table = dbf::table(dbf::area_of(alias));
  if (!table) throw std::runtime_error("no table " + alias);
  return table->record_count();
}

std::string text(const std::string& alias, int recno, const std::string& name) {
  // Character fields are padded, so trailing blanks are stripped before comparing.
  return rt::rtrim(field(alias, recno, name).text());
}

}  // namespace daysheet_test
