// Table is one open dBase III file: header, field descriptors, fixed-width records with a deletion
// flag. It reads and writes standard files that other DBF tools read and write, opens files that
// other tools made (any field order and widths, FoxPro-style headers, with or without the
// end-of-file marker), and refuses corrupt headers instead of reading out of bounds. Every write
// reaches the file at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace dbf {

struct FieldDef {
  std::string name;  // upper-cased, at most 10 characters
  char type = 'C';   // C text, N number, L logical, D date, M memo (read as its block number)
  int length = 10;
  int decimals = 0;
  int offset = 0;    // within the record, after the deletion flag (filled in by the table)
};

// Why an open failed, mapped by the work areas onto run-time errors.
enum class OpenFailure { None, NotFound, Sharing, Corrupt, Other };

class Table {
 public:
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Opens a file; on failure returns null and sets `why` (and `os_code`, the host's errno).
  static std::unique_ptr<Table> open(std::string_view path, bool shared, OpenFailure& why,
                                     int& os_code);
  // Writes a new empty table with these fields. False when the file cannot be written.
  static bool create(std::string_view path, const std::vector<FieldDef>& fields);

  const std::string& path() const { return path_; }
  bool shared() const { return shared_; }
  const std::vector<FieldDef>& fields() const { return fields_; }
  int field_index(std::string_view name) const;  // 0-based, -1 when absent

  // Record count from the header (re-read in shared mode so other processes' appends show).
  int record_count();
  // Field value of a record: texts with their trailing blanks, numbers, logicals, dates.
  // Record 0 or past the end reads blank.
  rt::Value read(int recno, int field);
  // Stores a value, texts cut or padded to the width; record 0 or past the end stores nothing.
  // False when the value's type does not fit the field.
  bool write(int recno, int field, const rt::Value& value);
  bool is_deleted(int recno);
  void set_deleted(int recno, bool deleted);
  // Appends a blank record; returns its number, 0 on failure.
  int append_blank();
  // Removes deleted records and rewrites the file.
  bool pack();

  // Locks between processes (POSIX byte-range locks on a region past any file's end, so they never
  // block ordinary reads): the file lock excludes every record lock and the other way round.
  bool lock_file();
  bool lock_record(int recno);
  void unlock_all();
  bool file_locked() const { return file_locked_; }
  bool record_locked(int recno) const;
  void commit();

  // The raw record bytes (deletion flag first), for the engine's own scans.
  std::string_view record_bytes(int recno);

 private:
  Table() = default;
  bool load_header(OpenFailure& why);
  void write_header_count();

  std::string path_;
  int fd_ = -1;
  bool shared_ = false;
  std::vector<FieldDef> fields_;
  int header_size_ = 0;
  int record_size_ = 0;
  int count_ = 0;
  std::string buffer_;  // the last record read
  int buffered_ = 0;
  bool file_locked_ = false;
  std::vector<int> locked_records_;
};

}  // namespace dbf
