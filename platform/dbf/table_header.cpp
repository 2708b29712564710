/*
 * Reads, checks and writes the fixed header of a dBase III table, with little-endian helpers for
 * its integer fields. parse_header clears `out`, reads the prefix, then walks the field
 * descriptors and checks each size and count against the bytes given before any are read.
 * check_new_fields upper-cases a new table's field list, fixes the widths of L and D fields and
 * assigns record offsets. build_header copies names, types, widths and offsets as given, so the
 * list should pass check_new_fields first. Every check returns an empty string on success and a
 * message otherwise.
 */
#include "platform/dbf/table_header.h"

#include <fmt/format.h>

#include <algorithm>

namespace dbf {

uint32_t get_u32(const char* p) {
  // Going through unsigned char keeps bytes of 0x80 and up from sign-extending; bytes 10 27 00 00
  // (hex) give 10000.
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{u[0]} | uint32_t{u[1]} << 8 | uint32_t{u[2]} << 16 | uint32_t{u[3]} << 24;
}

uint16_t get_u16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(u[0] | u[1] << 8);
}

void put_u32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put_u16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}

namespace {

std::string upper_name(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

void read_prefix(std::string_view file, TableHeader& out) {
  out.version = static_cast<uint8_t>(file[0]);
  out.record_count = get_u32(file.data() + kCountOffset);
  out.header_size = get_u16(file.data() + kHeaderSizeOffset);
  out.record_size = get_u16(file.data() + kRecordSizeOffset);
}

std::string parse_header(std::string_view file, uint64_t file_size, TableHeader& out,
                         CountRule rule) {
  // Clamping to `file_size` keeps a longer view from letting bytes past the file's end pass the
  // checks.
  if (file.size() > file_size) file = file.substr(0, file_size);
  if (file.size() < kPrefixSize) return "the header is truncated";
  out = TableHeader{};
  read_prefix(file, out);
  // A header of exactly 32 bytes has no room for a descriptor or the terminator.
  if (out.header_size < kPrefixSize + 1) return "the header holds no field descriptor";
  if (out.header_size > file.size()) return "the header is longer than the file";

  // Descriptors run until the terminator; a header filled with descriptors up to its end without
  // one is accepted, as some tools write it so.
  size_t pos = kPrefixSize;
  int offset = 1;
  // Capped at 255 so a huge claimed header size cannot make a large reservation.
  out.fields.reserve(std::min<size_t>((out.header_size - kPrefixSize) / kDescriptorSize, 255));
  while (pos < out.header_size && file[pos] != kHeaderEnd) {
    // A descriptor must fit wholly inside the header: with header_size 50, the one at 32 would end
    // at 64 and is refused.
    if (pos + kDescriptorSize > out.header_size) return "a field descriptor runs past the header";
    const char* d = file.data() + pos;
    FieldDef f;
    size_t name_len = 0;
    while (name_len < kFieldNameSize && d[name_len] != '\0') ++name_len;
    // The name ends at its first zero byte within the 11 name bytes and is then cut to 10
    // characters.
    f.name = upper_name(std::string_view(d, std::min(name_len, kMaxFieldName)));
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    // The type byte is upper-cased, so 'c' is read as 'C'.
    f.type = static_cast<char>(upper_name(std::string_view(d + 11, 1))[0]);
    f.length = static_cast<unsigned char>(d[16]);
    f.decimals = static_cast<unsigned char>(d[17]);
    if (f.type == 'C') {
      // Texts wider than 255 keep the high byte of their width where decimals would be.
      f.length += f.decimals * 256;
      f.decimals = 0;
    }
    if (f.name.empty()) return fmt::format("field {} has no name", out.fields.size() + 1);
    if (f.length == 0) return fmt::format("field {} has width 0", f.name);
    // Offsets start at 1 because byte 0 is the deletion flag; fields of widths 10 and 5 sit at 1
    // and 11.
    f.offset = offset;
    offset += f.length;
    out.fields.push_back(std::move(f));
    pos += kDescriptorSize;
  }
  if (out.fields.empty()) return "the table has no fields";
  // A header filled to its end whose next byte is the terminator is one byte short: the
  // terminator would be read as the first record's deletion flag.
  if (pos == out.header_size && file.size() > pos && file[pos] == kHeaderEnd)
    return fmt::format("the header length {} is one byte short of its terminator", out.header_size);
  // After the loop, offset is 1 plus the sum of the widths: 16 in the example above, which
  // record_size must equal.
  if (static_cast<uint32_t>(offset) != out.record_size)
    return fmt::format("the record size {} does not match the fields ({})", out.record_size,
                       offset);
  if (out.record_count > kMaxRecordCount)
    return fmt::format("the record count {} is more than a table can hold ({})", out.record_count,
                       kMaxRecordCount);
  // Under MayRunAhead the count is not checked against the file size.
  return rule == CountRule::WithinFile ? check_count(out, file_size) : std::string();
}

std::string check_count(const TableHeader& h, uint64_t file_size) {
  if (h.record_count > records_held(h, file_size))
    return fmt::format("the record count {} runs past the end of the file", h.record_count);
  return {};
}

uint32_t records_held(const TableHeader& h, uint64_t file_size) {
  // A file no larger than its header holds no records, and a zero record size would divide by
  // zero.
  if (file_size <= h.header_size || h.record_size == 0) return 0;
  return static_cast<uint32_t>(
      std::min<uint64_t>((file_size - h.header_size) / h.record_size, UINT32_MAX));
}

std::string check_new_fields(std::vector<FieldDef>& fields) {
  if (fields.empty()) return "a table needs at least one field";
  int offset = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    FieldDef& f = fields[i];
    // Names are upper-cased before the duplicate check, so "name" and "NAME" count as the same
    // field.
    f.name = upper_name(f.name);
    if (f.name.empty() || f.name.size() > kMaxFieldName)
      return fmt::format("field {}: a name has 1 to {} characters", i + 1, kMaxFieldName);
    for (size_t j = 0; j < i; ++j)
      if (fields[j].name == f.name) return fmt::format("field {} is defined twice", f.name);
    switch (f.type) {
      case 'C':
        if (f.length < 1 || f.length > kMaxTextWidth)
          return fmt::format("field {}: a text is 1 to {} wide", f.name, kMaxTextWidth);
        f.decimals = 0;
        break;
      case 'N':
        if (f.length < 1 || f.length > kMaxNumberWidth)
          return fmt::format("field {}: a number is 1 to {} wide", f.name, kMaxNumberWidth);
        // A number's decimals may be at most its width minus 2, so width 5 allows up to 3
        // decimals.
        if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2))
          return fmt::format("field {}: {} decimals do not fit width {}", f.name, f.decimals,
                             f.length);
        break;
      case 'L':
        // L and D widths are set here whatever the caller gave.
        f.length = 1;
        f.decimals = 0;
        break;
      case 'D':
        f.length = 8;
        f.decimals = 0;
        break;
      default:
        return fmt::format("field {}: type {} cannot be created", f.name, f.type);
    }
    f.offset = offset;
    offset += f.length;
  }
  // The record size, flag byte included, is stored in 16 bits, so 65536 or more is refused.
  if (offset > 0xFFFF) return "the record is too long";
  return {};
}

uint8_t year_byte(uint8_t version, int year) {
  bool foxpro = version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5;
  // A year of 2024 gives 124 for a dBase III header and 24 for a FoxPro one; the result is clamped
  // to 0..255.
  return static_cast<uint8_t>(std::clamp(year - (foxpro ? 2000 : 1900), 0, 255));
}

std::string build_header(const std::vector<FieldDef>& fields, uint32_t record_count, int year,
                         int month, int day, uint8_t language_driver) {
  // The prefix, 32 bytes per field and the terminator: 3 fields take 129 bytes.
  size_t size = kPrefixSize + fields.size() * kDescriptorSize + 1;
  // The zero fill pads names shorter than 10 characters and leaves the unused descriptor bytes at
  // 0.
  std::string h(size, '\0');
  int record_size = 1;
  for (const FieldDef& f : fields) record_size += f.length;
  h[0] = static_cast<char>(kVersionDbase3);
  // The version written is always dBase III, so the year counts from 1900.
  h[kDateOffset] = static_cast<char>(year_byte(kVersionDbase3, year));
  h[kDateOffset + 1] = static_cast<char>(month);
  h[kDateOffset + 2] = static_cast<char>(day);
  put_u32(h.data() + kCountOffset, record_count);
  put_u16(h.data() + kHeaderSizeOffset, static_cast<uint16_t>(size));
  put_u16(h.data() + kRecordSizeOffset, static_cast<uint16_t>(record_size));
  h[kLanguageDriverOffset] = static_cast<char>(language_driver);
  for (size_t i = 0; i < fields.size(); ++i) {
    char* d = h.data() + kPrefixSize + i * kDescriptorSize;
    const FieldDef& f = fields[i];
    // copy writes no terminator; the zero fill ends the name.
    f.name.copy(d, std::min(f.name.size(), kMaxFieldName));
    d[11] = f.type;
    put_u32(d + 12, static_cast<uint32_t>(f.offset));  // displacement, as FoxPro reads it
    d[16] = static_cast<char>(f.length);
    d[17] = static_cast<char>(f.decimals);
  }
  h[size - 1] = kHeaderEnd;
  return h;
}

}  // namespace dbf
