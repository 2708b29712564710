/*
 * Lays out a HandTable as file bytes: a zero-filled header sized for the prefix, the descriptors,
 * the terminator and the backlink, with the record count and sizes filled in, then the records
 * exactly as given and the end marker when asked.
 */
#include "tests/dbf/hand_table.h"

namespace dbf_test {

std::string HandTable::build() const {
  size_t header_size = dbf::kPrefixSize + fields.size() * dbf::kDescriptorSize + 1 + backlink;
  size_t record_size = 1;
  for (const auto& f : fields)  // a text's decimals byte holds the high byte of its width
    record_size += static_cast<size_t>(f.length + (f.type == 'C' ? 256 * f.decimals : 0));
  std::string h(header_size, '\0');
  h[0] = static_cast<char>(version);
  h[1] = 124;  // 2024
  h[2] = 5;
  h[3] = 17;
  dbf::put_u32(h.data() + 4, static_cast<uint32_t>(records.size()));
  dbf::put_u16(h.data() + 8, static_cast<uint16_t>(header_size));
  dbf::put_u16(h.data() + 10, static_cast<uint16_t>(record_size));
  for (size_t i = 0; i < fields.size(); ++i) {
    char* d = h.data() + 32 + i * 32;
    fields[i].name.copy(d, fields[i].name.size());
    d[11] = fields[i].type;
    d[16] = static_cast<char>(fields[i].length);
    d[17] = static_cast<char>(fields[i].decimals);
  }
  h[32 + fields.size() * 32] = 0x0D;
  for (const auto& r : records) h += r;
  if (end_marker) h += '\x1A';
  return h;
}

}  // namespace dbf_test
