// make_workers_table() writes a workers-like table for the table benchmarks: the 32 fields of the
// workers register, 600 bytes a record with the deletion flag, F_CODE counting from 1 and F_NAME
// "WORKER n", the last record named `last_name`.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/runtime/text.h"

namespace dbf_bench {

inline std::vector<dbf::FieldDef> workers_fields() {
  std::vector<dbf::FieldDef> f = {{"F_CODE", 'N', 10, 0},    {"F_NAME", 'C', 40, 0},
                                  {"F_DARAGA", 'N', 2, 0},   {"F_GROUP", 'N', 3, 0},
                                  {"F_VACATION", 'N', 2, 0}, {"F_BRANCH", 'N', 2, 0}};
  for (int i = 1; i <= 15; ++i) f.push_back({"F_CHECK" + std::to_string(i), 'L', 1, 0});
  std::vector<dbf::FieldDef> rest = {
      {"F_TAMAM", 'C', 50, 0},   {"F_TAMAMN", 'C', 100, 0}, {"F_OVER", 'C', 10, 0},
      {"F_DARAGAT", 'C', 30, 0}, {"F_VACT", 'C', 30, 0},    {"F_BRANCHT", 'C', 30, 0},
      {"F_LASTS", 'N', 2, 0},    {"F_LASTH", 'N', 2, 0},    {"F_LASTST", 'C', 40, 0},
      {"F_LASTHT", 'C', 40, 0},  {"F_OVERN", 'C', 191, 0}};
  f.insert(f.end(), rest.begin(), rest.end());
  return f;
}

// The engine makes the header; the records go in as bulk bytes. F_GROUP holds n % 100, F_CHECK1
// is true for every other record and F_TAMAM holds "NOTE n".
inline bool make_workers_table(const std::string& path, int records,
                               const std::string& last_name) {
  std::vector<dbf::FieldDef> fields = workers_fields();
  if (!dbf::Table::create(path, fields)) return false;
  std::string header;
  {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    header.resize(dbf::kPrefixSize + fields.size() * dbf::kDescriptorSize + 1);
    size_t got = std::fread(header.data(), 1, header.size(), in);
    std::fclose(in);
    if (got != header.size()) return false;
  }
  dbf::put_u32(header.data() + dbf::kCountOffset, static_cast<uint32_t>(records));
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fwrite(header.data(), 1, header.size(), out);
  const size_t record_size = 600;
  std::string record(record_size, ' ');
  for (int r = 1; r <= records; ++r) {
    record.replace(1, 10, rt::str(r, 10, 0));
    std::string name = r == records ? last_name : "WORKER " + std::to_string(r);
    record.replace(11, 40, rt::pad_right(name, 40));
    record.replace(53, 3, rt::str(r % 100, 3, 0));
    record[60] = r % 2 == 0 ? 'T' : 'F';
    record.replace(75, 50, rt::pad_right("NOTE " + std::to_string(r), 50));
    std::fwrite(record.data(), 1, record.size(), out);
  }
  std::fputc(dbf::kEndOfFile, out);
  return std::fclose(out) == 0;
}

}  // namespace dbf_bench
