// Table is one open dBase III file: header, field descriptors, fixed-width records with a deletion
// flag. It reads and writes standard files that other DBF tools read and write, opens files that
// other tools made (any field order and widths, FoxPro-style headers, with or without the
// end-of-file marker), and refuses corrupt headers instead of reading out of bounds. Every write
// goes to the file at once (pwrite), and the header's record count follows every append, so a
// process killed after a write has lost nothing of it.
//
// Records are read through a shared read-only mapping of the file, which the kernel keeps coherent
// with this process's writes and with other processes' writes to the same file. In shared use the
// record count is read from the header each time, so other processes' appends show. Locks follow
// the scheme of table_locks.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/field_value.h"
#include "platform/dbf/table_header.h"
#include "platform/runtime/value.h"

namespace dbf {

// Why an open failed, mapped by the work areas onto run-time errors.
enum class OpenFailure { None, NotFound, Sharing, Corrupt, Other };

// Why a write failed.
enum class WriteStatus { Ok, WrongType, TooWide, NotWritable, ReadOnly, IoError };

// Why an append failed.
enum class AppendFailure { None, LockFailed, ReadOnly, IoError };

class Table {
 public:
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Opens a file; on failure returns null and sets `why` and `os_code` (2 for a missing file, 32
  // for a table another opener holds against this use, 5 for a refused access, else the host's
  // errno). `reason`, when given, receives what is wrong with a corrupt table. A read-only open
  // takes a read lock on the use region whether shared or not (a read-only descriptor cannot hold
  // a write lock), so it still keeps exclusive openers out and is kept out by them.
  static std::unique_ptr<Table> open(std::string_view path, bool shared, OpenFailure& why,
                                     int& os_code, bool read_only = false,
                                     std::string* reason = nullptr);
  // Writes a new empty table with these fields (names upper-cased, offsets filled in). False when
  // the fields are not valid (see `reason`) or the file cannot be written.
  static bool create(std::string_view path, const std::vector<FieldDef>& fields,
                     std::string* reason = nullptr);

  const std::string& path() const { return path_; }
  bool shared() const { return shared_; }
  bool read_only() const { return read_only_; }
  const std::vector<FieldDef>& fields() const { return fields_; }
  int field_index(std::string_view name) const;  // 0-based, -1 when absent; case does not matter

  // Record count from the header (read anew in shared use so other processes' appends show).
  int record_count();
  // Field value of a record: texts with their trailing blanks, numbers, logicals, dates.
  // Record 0 or past the end reads blank.
  rt::Value read(int recno, int field);
  // Stores a value, texts cut or padded to the width; record 0 or past the end stores nothing.
  // False when the value cannot be stored; store() tells why.
  bool write(int recno, int field, const rt::Value& value);
  WriteStatus store(int recno, int field, const rt::Value& value);
  bool is_deleted(int recno);
  // Sets or clears the deletion mark; false when the file refused the write.
  bool set_deleted(int recno, bool deleted);
  // Appends a blank record; returns its number, 0 on failure (append_failure() tells why). In
  // shared use the new record is locked unless this opener holds the file lock.
  int append_blank();
  AppendFailure append_failure() const { return append_failure_; }
  // Removes deleted records and rewrites the file in place; needs exclusive, writable use.
  bool pack();

  // Locks between openers. The scheme (table_locks.h): open-file-description byte-range locks
  // (F_OFD_SETLK) on bytes from 2^60 on, far past any real file: byte 2^60 is the
  // use lock (exclusive use: write lock, shared use: read lock), 2^60 + 1 the append lock held
  // during one shared append, and 2^60 + 16 + n the lock of record n; the file lock is a write
  // lock over all record bytes, so it excludes every record lock of another opener and they it.
  // Only the append lock waits (for the few writes of another append); the others fail at once
  // when held. In exclusive use every lock is granted at once. A record lock adds to the locks
  // held; unlock_all() releases the file lock and every record lock; closing releases all.
  bool lock_file();
  bool lock_record(int recno);
  void unlock_all();
  bool file_locked() const { return file_locked_; }
  bool record_locked(int recno) const;
  // Flushes the file to disk.
  bool commit();

  // The raw record bytes (deletion flag first), empty for a record that does not exist. The view
  // lasts until the next call on the table.
  std::string_view record_bytes(int recno);
  // Asks the processor to fetch, for a record a scan will reach soon, the bytes of the field read
  // last: a scan then does not wait on memory for every record.
  void prefetch(int recno) const;

 private:
  Table() = default;
  // Makes the mapping cover `size` bytes of the file (remapping with room to grow).
  bool cover(uint64_t size);
  // Learns the file's present size (another process may have appended).
  bool refresh_size();
  bool write_at(uint64_t offset, std::string_view bytes);
  // Writes the record count and today's date into the header.
  bool write_header_count(uint32_t count);
  // Dates the header with today at the first change of this open.
  bool touch();
  uint32_t header_count() const;

  std::string path_;
  int fd_ = -1;
  bool shared_ = false;
  bool read_only_ = false;
  std::vector<FieldDef> fields_;
  uint32_t header_size_ = 0;
  uint32_t record_size_ = 0;
  uint32_t count_ = 0;      // exclusive use: the count this opener keeps up to date
  uint64_t file_size_ = 0;  // bytes known to exist in the file
  const char* map_ = nullptr;
  uint64_t map_size_ = 0;  // bytes mapped (may run past the end of the file)
  bool dated_ = false;
  int last_field_ = 0;   // the field read last, for prefetch()
  std::string scratch_;  // one field's stored form, as wide as the widest field
  bool file_locked_ = false;
  std::vector<int> locked_records_;  // sorted
  AppendFailure append_failure_ = AppendFailure::None;
};

}  // namespace dbf
