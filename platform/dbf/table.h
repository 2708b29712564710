// Table is one open dBase III file: header, field descriptors, fixed-width records with a deletion
// flag. It reads and writes standard files that other DBF tools read and write, opens files that
// other tools made (any field order and widths, FoxPro-style headers, with or without the
// end-of-file marker), and refuses corrupt headers instead of reading out of bounds. Every write
// goes to the file at once (pwrite), and the header's record count follows every append, so a
// process killed after a write has lost nothing of it. A failed append leaves the file as it was
// before it; a pack builds the packed table beside the old one and renames it over it, so a
// process killed at any moment leaves the old table or the packed one, whole.
//
// Records are read with pread, never through a mapping: a file that another program cut short
// while this one holds it reads as a table of its new size (the records past its end blank), never
// as a fault. The record the work area stands on is held in a record buffer, read with one read
// when the area moves to it (load()) and again, once a lock is taken on it, when it is next looked
// at; its field reads come from the buffer and this opener's writes go into the buffer and the
// file alike. So another process's committed change to a record shows when this opener next moves
// to that record or locks it, the format's rule for shared use. An open reads the header, its
// field descriptors and, when it fits in that read, the first record in one read. A scan (a
// locate, a skip over a filter, a go top) reads ahead into a window that serves that scan only and
// follows this opener's own writes. Any other record is read anew at each access. In shared use
// the record count is read from the header when asked for (once per scan, and again when a scan
// reaches it), so other processes' appends show; a move, write or lock on a record this opener
// already counts needs no count, since only exclusive use packs. The last record counted is taken
// as there once its flag has been seen: an append writes the count before the flag. Locks follow
// the scheme of table_locks.h.
#pragma once

#include <chrono>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/dbf/field_value.h"
#include "platform/dbf/table_header.h"
#include "platform/dbf/table_locks.h"
#include "platform/runtime/value.h"

namespace dbf {

// Why an open failed, mapped by the work areas onto run-time errors.
enum class OpenFailure { None, NotFound, Sharing, Corrupt, Other };

// Why a write failed.
enum class WriteStatus { Ok, WrongType, TooWide, NotWritable, ReadOnly, IoError };

// Why an append failed (TableFull: the table holds kMaxRecordCount records).
enum class AppendFailure { None, LockFailed, ReadOnly, IoError, BadValue, TableFull };

class Table {
 public:
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Opens a file; on failure returns null and sets `why` and `os_code` (2 for a missing file, 32
  // for a table another opener holds against this use, 5 for a refused access, else the host's
  // errno). `reason`, when given, receives what is wrong with a corrupt table. A read-only open
  // takes a read lock on the use region whether shared or not (a read-only descriptor cannot hold
  // a write lock), so it still keeps exclusive openers out and is kept out by them. A shared open
  // takes the descriptor a close of the same file kept (kept_descriptors.h) when the path still
  // names that file, and reads the header anew as any open does; a shared table's close releases
  // its locks and keeps its descriptor.
  static std::unique_ptr<Table> open(std::string_view path, bool shared, OpenFailure& why,
                                     int& os_code, bool read_only = false,
                                     std::string* reason = nullptr);
  // Writes a new empty table with these fields (names upper-cased, offsets filled in) and this
  // language driver mark in the header (0: none). False when the fields are not valid (see
  // `reason`) or the file cannot be written.
  static bool create(std::string_view path, const std::vector<FieldDef>& fields,
                     std::string* reason = nullptr, uint8_t language_driver = 0);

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
  // Appends a record that holds `values` from its first write: values[i] goes into field i (nil,
  // and fields past the end of `values`, stay blank). A reader never sees the record without its
  // values, as it may between append_blank() and the writes that follow it. Returns as
  // append_blank(); a value a field cannot hold fails the append with WriteStatus `why` set and
  // nothing written.
  int append_record(const std::vector<rt::Value>& values);
  // append_record() in two steps, for a writer that takes the file lock between them and so holds
  // it only for the append's reads and writes: ready_record() makes the record of `values` (no
  // system call; false, with refused_value() and refused_field() set, when a field cannot hold
  // its value), and append_ready() appends the record made ready last, once (a blank one when
  // none is ready), as append_record() does.
  bool ready_record(const std::vector<rt::Value>& values);
  int append_ready();
  // Why the last append_record() refused a value (WriteStatus::Ok otherwise), and the index of
  // the field it refused it for (-1 when none was refused).
  WriteStatus refused_value() const { return refused_value_; }
  int refused_field() const { return refused_field_; }
  AppendFailure append_failure() const { return append_failure_; }
  // Removes deleted records: writes the live ones to a new file beside the table (its name with
  // ".pack" added), flushes it, renames it over the table and flushes the folder; the table then
  // goes on in the new file under the same locks. Needs exclusive, writable use. On failure the
  // table is as it was (io_reason() tells why).
  bool pack();

  // Locks between openers. The scheme (table_locks.h): open-file-description byte-range locks
  // (F_OFD_SETLK) on bytes from 2^60 on, far past any real file: byte 2^60 is the
  // use lock (exclusive use: write lock, shared use: read lock), 2^60 + 1 the append lock held
  // during one shared append, and 2^60 + 16 + n the lock of record n; the file lock is a write
  // lock over all record bytes, so it excludes every record lock of another opener and they it.
  // The append lock waits (for the few writes of another append); the file and record locks fail
  // at once when held, or, given a `patience`, wait in the kernel's queue for at most that long
  // (wait_lock_for). In exclusive use every lock is granted at once. A record lock adds to the
  // locks held; unlock_all() releases the file lock and every record lock; closing releases all.
  bool lock_file(std::chrono::milliseconds patience = {});
  bool lock_record(int recno, std::chrono::milliseconds patience = {});
  void unlock_all();
  bool file_locked() const { return file_locked_; }
  bool record_locked(int recno) const;
  // Flushes the file to disk.
  bool commit();
  // The host's reason for the last failed file operation ("No space left on device").
  std::string io_reason() const;

  // The raw record bytes (deletion flag first), empty for a record that does not exist or that
  // the file no longer holds. The view lasts until the next call on the table.
  std::string_view record_bytes(int recno);
  // The work area has moved to `recno` (0: to no record): its bytes are read into the record
  // buffer, from a running scan's window when that holds them. `step` is 1 or -1 for a move to
  // the next or the previous record (a SKIP): in exclusive use, where no other opener can change
  // the table, such moves read ahead into the window. The caller has checked `recno` against the
  // count; false when the file no longer holds the record (it then reads blank).
  bool load(int recno, int step = 0);

  // A scan over the records in direction `step` (1 or -1) runs between these two calls: records
  // are then read ahead in growing chunks, which serve this scan only. end_scan() without a scan
  // running changes nothing.
  void begin_scan(int step);
  void end_scan();
  // The record count as last learnt, without reading the file (for a scan's loop).
  int known_count() const { return static_cast<int>(count_); }
  // For the scan running: the bytes of the records its window holds, which include record
  // `recno` (read ahead in the scan's direction when the window does not hold it yet); `first`
  // and `records` tell which. Null when the file no longer holds that record. The bytes last until
  // the next call on the table.
  const char* scan_window(int recno, uint32_t& first, uint32_t& records);
  uint32_t record_size() const { return record_size_; }

 private:
  Table() = default;
  // Shared open: takes the descriptor kept from a close of this file (kept_descriptors.h) and its
  // use lock, when the path still names that file. False when none is kept, when the path names
  // another file or none (the kept descriptor is then closed) or, with `sharing` set, when the
  // use lock is held against this use.
  bool reopen_kept(std::string_view path, LockKind use, bool& sharing);
  int find_field(std::string_view name) const;
  // Whether `seen`, the bytes an open read from the file's start, holds the header kept with the
  // descriptor (header_) but for its date and record count, and a count a table can hold: the
  // fields parsed from it then stand as they are.
  bool holds_kept_header(std::string_view seen) const;
  // Learns the file's present size (another process may have appended or cut it).
  bool refresh_size();
  // Shared use: the header's date and count bytes into `head`, and in `count` the records the
  // count gives that the file holds (its last one not yet known whole); false when unreadable.
  bool header_count(std::array<char, 7>& head, uint32_t& count);
  // Whether record `recno` is in the table, asking the file only about records past those known.
  bool holds(int recno);
  // Reads record `r` into the record buffer (see load()); false when the file no longer holds it.
  bool read_record(uint32_t r, int step);
  void drop_buffer();
  // Reads up to `n` bytes at `offset`; `got` is short at the end of the file. False on an error.
  bool read_at(uint64_t offset, char* out, size_t n, size_t& got);
  bool write_at(uint64_t offset, std::string_view bytes);
  // Copies what of a write at `offset` falls in `held`, the bytes of records from `first` on.
  void follow_write(std::string& held, uint32_t first, uint64_t offset,
                    std::string_view bytes) const;
  // Reads the window from record `recno` on (or up to it, scanning backwards); false when the file
  // no longer holds that record.
  // The bytes of record `recno` from the window, read anew from there on (in direction `step`)
  // unless the window holds it for `reader` (a scan's id, or kMovesReader); null when the file no
  // longer holds the record.
  const char* windowed(uint32_t recno, uint64_t reader, int step);
  bool window_holds(uint32_t recno, uint64_t reader) const;
  bool window_serves(uint32_t recno) const;  // for the scan running
  void drop_window();
  // The file is shorter than the records this opener counts: count what it holds.
  void shrunk();
  // `count` less a last record an append has not finished (its deletion flag still the
  // end-of-file byte).
  uint32_t settled(uint32_t count);
  // Writes the record count and the date of the update into the header.
  bool write_header_count(uint32_t count, const std::array<char, kDateSize>& date);
  // Dates the header with today at the first change of this open.
  bool touch();
  void today_bytes(char* out) const;
  bool fail_io(int err);
  // The pack's new file, written and flushed under this opener's use lock; -1 on failure.
  int write_packed(const std::string& temp, uint32_t& live);

  std::string path_;
  std::string host_;  // the path on this host
  int fd_ = -1;
  // The file fd_ holds, and whether its name was seen to name it once the use lock was held.
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  bool named_ = false;
  // Whether the close keeps the descriptor: on a local filesystem only (lock_wait_queued). On one
  // whose server keeps the file, the path's stat costs a lookup at the server, about what the open
  // did, and a descriptor kept open keeps what the server holds for an open file (GlusterFS's
  // replicas keep a write lock on it for a second after a write, and every other client's write
  // waits for it).
  bool keeps_descriptor_ = false;
  uint32_t generation_ = 0;  // the fork generation of the open (kept_descriptors.h)
  bool shared_ = false;
  bool read_only_ = false;
  std::vector<FieldDef> fields_;
  // The header's bytes and the byte after them as this open read them, kept with the descriptor at
  // the close (empty when the descriptor is not kept).
  std::string header_;
  uint32_t header_size_ = 0;
  uint32_t record_size_ = 0;
  uint8_t version_ = kVersionDbase3;
  // Exclusive use: the count this opener keeps up to date; shared use: the count read last.
  uint32_t count_ = 0;
  uint64_t file_size_ = 0;               // bytes known to exist in the file
  uint32_t settled_count_ = UINT32_MAX;  // shared use: the header count last found settled
  // Whether the header is dated today, learnt at this open's first change; its date as opened.
  bool dated_ = false;
  std::array<char, kDateSize> opened_date_{};
  std::string scratch_;  // one field's stored form, as wide as the widest field written
  // The names field_index() was asked for last, as given, the oldest replaced first.
  struct NameSeen {
    std::string name;
    int index = -1;
  };
  mutable std::array<NameSeen, 8> names_seen_{};
  mutable size_t next_name_seen_ = 0;
  // Records win_first_ .. win_first_ + win_records_ - 1 as read (0: no window).
  std::string window_;
  uint32_t win_first_ = 0;
  uint32_t win_records_ = 0;
  uint64_t win_scan_ = 0;  // the scan that read the window, or kMovesReader
  static constexpr uint64_t kMovesReader = UINT64_MAX;  // exclusive use's moves in a row
  uint64_t scan_id_ = 0;   // counts scans begun
  int scanning_ = 0;       // scans running (a condition may start another)
  int scan_step_ = 1;
  std::string one_;  // a record read on its own, outside a scan
  // The record buffer: record buf_recno_ (0: none) as last loaded and written by this opener.
  // Fresh: read by the open a moment ago, so the area's first move to it reads nothing. Stale: a
  // lock was taken since, so the record is read again when it is next looked at.
  std::string buf_;
  uint32_t buf_recno_ = 0;
  bool buf_fresh_ = false;
  bool buf_stale_ = false;
  int io_errno_ = 0;
  bool file_locked_ = false;
  std::vector<int> locked_records_;  // sorted
  AppendFailure append_failure_ = AppendFailure::None;
  WriteStatus refused_value_ = WriteStatus::Ok;
  // The record ready_record() made (empty once appended or refused) and the day it was made for;
  // what an append overwrites past the records, kept to put it back.
  std::string ready_;
  std::array<char, kDateSize> ready_date_{};
  std::string tail_;
  int refused_field_ = -1;
};

}  // namespace dbf
