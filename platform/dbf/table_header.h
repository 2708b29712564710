// TableHeader is the fixed part of a dBase III file: version byte, date of the last update, record
// count, header and record sizes, and the field descriptors. parse_header() checks every size and
// count against the bytes it is given before it reads through them, so a corrupt header is refused
// and nothing past the file is ever read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

struct FieldDef {
  std::string name;  // upper-cased, at most 10 characters
  char type = 'C';   // C text, N number, L logical, D date, M memo (read as its block number)
  int length = 10;
  int decimals = 0;
  int offset = 0;  // byte position in the record; the deletion flag is byte 0 (filled in)
};

inline constexpr uint8_t kVersionDbase3 = 0x03;
inline constexpr size_t kPrefixSize = 32;      // the fixed part before the field descriptors
inline constexpr size_t kDescriptorSize = 32;  // one field descriptor
inline constexpr size_t kFieldNameSize = 11;   // name bytes in a descriptor, zero-filled
inline constexpr size_t kMaxFieldName = kFieldNameSize - 1;
inline constexpr char kHeaderEnd = 0x0D;   // ends the field descriptors
inline constexpr char kEndOfFile = 0x1A;   // after the last record
inline constexpr char kLiveFlag = ' ';     // deletion flag of a live record
inline constexpr char kDeletedFlag = '*';  // deletion flag of a record marked deleted
inline constexpr size_t kCountOffset = 4;  // uint32 record count
inline constexpr size_t kDateOffset = 1;   // three bytes: year (see year_byte), month, day
inline constexpr size_t kDateSize = 3;
inline constexpr size_t kHeaderSizeOffset = 8;
inline constexpr size_t kRecordSizeOffset = 10;
inline constexpr size_t kLanguageDriverOffset = 29;     // the code page mark, 0 for none
inline constexpr uint8_t kLanguageDriverArabic = 0x7E;  // Windows-1256
// The most records a table holds: record numbers are whole numbers of 32 bits with a sign, and the
// end-of-table position after the last record is a record number too.
inline constexpr uint32_t kMaxRecordCount = 0x7FFFFFFE;
inline constexpr int kMaxTextWidth = 254;
inline constexpr int kMaxNumberWidth = 20;

struct TableHeader {
  uint8_t version = kVersionDbase3;
  uint32_t record_count = 0;
  uint32_t header_size = 0;
  uint32_t record_size = 0;
  std::vector<FieldDef> fields;
};

// What a header's record count may claim. A table used alone holds every record its count names;
// a shared table may meet a count ahead of the records on disk (another program's writer that
// writes the count first, or a file cut inside its last record), whose records not yet whole are
// taken as not there yet.
enum class CountRule { WithinFile, MayRunAhead };

// Reads the header at the start of `file` (the whole file's bytes, or at least its header and the
// byte after it, which tells a header one byte short; `file_size` is the whole file's size).
// Returns an empty text when the header is sound, else what is wrong with it (a count over
// kMaxRecordCount is wrong under either rule). Under
// CountRule::MayRunAhead the count is left as the header gives it; the caller counts the records
// the file holds.
std::string parse_header(std::string_view file, uint64_t file_size, TableHeader& out,
                         CountRule rule = CountRule::WithinFile);
// The version, record count and header and record sizes of a header's first kPrefixSize bytes,
// which `file` must hold, into `out` as they stand (parse_header() reads them so, then checks).
void read_prefix(std::string_view file, TableHeader& out);

// Under CountRule::WithinFile: an empty text when the records `h` counts lie inside a file of
// `file_size` bytes, else what is wrong.
std::string check_count(const TableHeader& h, uint64_t file_size);
// The records whose bytes a file of `file_size` bytes holds whole under header `h`.
uint32_t records_held(const TableHeader& h, uint64_t file_size);

// Checks a field list for a new table (names, types, widths) and fills in the offsets; returns an
// empty text when it can be written, else what is wrong.
std::string check_new_fields(std::vector<FieldDef>& fields);

// The header bytes of a new dBase III table with these fields (offsets filled in): the fixed part
// dated `year`/`month`/`day` with the language driver mark, the descriptors and the terminator.
std::string build_header(const std::vector<FieldDef>& fields, uint32_t record_count, int year,
                         int month, int day, uint8_t language_driver = 0);

// The year byte of the last-update date as the readers of each header flavour take it: Visual
// FoxPro (0x30, 0x31, 0x32) and FoxPro 2 (0xF5) headers count from 2000, the dBase ones from 1900.
uint8_t year_byte(uint8_t version, int year);

// Little-endian integers as the format stores them.
uint32_t get_u32(const char* p);
uint16_t get_u16(const char* p);
void put_u32(char* p, uint32_t v);
void put_u16(char* p, uint16_t v);

}  // namespace dbf
