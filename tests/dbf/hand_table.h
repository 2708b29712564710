// HandTable writes a dBase file byte by byte, the way another tool would, for tests that open
// files the engine did not make: any version byte, a FoxPro backlink area, with or without the end
// marker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/table_header.h"

namespace dbf_test {

// Builds a dBase file by hand: header of `version` with these descriptors, the terminator,
// `backlink` zero bytes (263 for FoxPro), the records as given, and the end marker when asked.
struct HandTable {
  uint8_t version = 0x03;
  std::vector<dbf::FieldDef> fields;
  size_t backlink = 0;
  std::vector<std::string> records;  // each with its deletion flag
  bool end_marker = true;
  std::string build() const;
};

}  // namespace dbf_test
