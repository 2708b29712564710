#include "platform/dbf/table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/dbf/kept_descriptors.h"
#include "platform/dbf/table_locks.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace dbf {

namespace {

constexpr int kOsAccessDenied = 5;
constexpr int kOsTooManyFiles = 4;
constexpr size_t kFirstChunk = size_t{8} << 10;     // the first read of records in a row
constexpr size_t kWindowBytes = size_t{256} << 10;  // the longest (stays in the processor's cache)
constexpr size_t kHeadRead = size_t{4} << 10;       // an open's first read: 126 fields' header
constexpr size_t kPackChunk = size_t{1} << 20;
constexpr int kReopenTries = 100;  // opens that met a file a pack replaced at that moment
constexpr std::string_view kPackSuffix = ".pack";

int os_code_of(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return rt::kOsNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kOsAccessDenied;
    case EMFILE:
    case ENFILE:
      return kOsTooManyFiles;
    default:
      return err;
  }
}

// A field encoding's outcome as the write's status.
WriteStatus status_of(EncodeStatus encoded) {
  switch (encoded) {
    case EncodeStatus::Ok:
      break;
    case EncodeStatus::WrongType:
      return WriteStatus::WrongType;
    case EncodeStatus::TooWide:
      return WriteStatus::TooWide;
    case EncodeStatus::NotWritable:
      return WriteStatus::NotWritable;
  }
  return WriteStatus::Ok;
}

// Writes all of `bytes` at `offset`; false with `err` set when the host refused (the fault seam's
// "write" fails as a refused write would).
bool pwrite_all(int fd, std::string_view path, uint64_t offset, std::string_view bytes, int& err) {
  if (rt::file_fault("write", path)) {
    err = EIO;
    return false;
  }
  while (!bytes.empty()) {
    ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

// Whether the file `fd` holds still has a name: a pack that renamed its packed file over this one
// has taken its last name away. `st` receives the file's status.
bool still_named(int fd, struct stat& st) {
  if (::fstat(fd, &st) != 0) return false;
  return st.st_nlink > 0;
}

// Flushes the folder entry of `host`, so a rename in it survives the machine's stop.
bool sync_folder(const std::string& host) {
  size_t slash = host.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

// A write lock taken at once, or waited for with a patience.
bool write_lock(int fd, std::string_view path, off_t start, off_t length,
                std::chrono::milliseconds patience) {
  return patience.count() > 0 ? wait_lock_for(fd, path, start, length, patience)
                              : try_lock(fd, path, start, length, LockKind::Write);
}

}  // namespace

Table::~Table() {
  if (fd_ < 0) return;
  // A shared table's descriptor is kept for the next open of the file, its locks released as a
  // close releases them. One opened before a fork() is its parent's too: closed as it was.
  if (shared_ && named_ && keeps_descriptor_ && generation_ == fork_generation())
    keep_descriptor(std::move(host_), read_only_,
                    {fd_, dev_, ino_, std::move(header_), std::move(fields_)});
  else
    ::close(fd_);  // releases every lock of this open
}

bool Table::reopen_kept(std::string_view path, LockKind use, bool& sharing) {
  KeptDescriptor kept = take_kept(host_, read_only_);
  if (kept.fd < 0) return false;
  fd_ = kept.fd;
  dev_ = kept.dev;
  ino_ = kept.ino;
  header_ = std::move(kept.header);
  fields_ = std::move(kept.fields);
  named_ = true;
  keeps_descriptor_ = true;
  if (!try_lock(fd_, path, kUseLockOffset, 1, use)) {
    sharing = true;  // the descriptor goes back to the kept ones with the table
    return false;
  }
  // Taken while the use lock is held, as a fresh open checks the name: a pack renames its new
  // file over the name only while it holds that file's use lock.
  struct stat st {};
  if (::stat(host_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) {
    file_size_ = static_cast<uint64_t>(st.st_size);
    return true;
  }
  // Replaced or removed since: the kept file is not the table any more.
  ::close(fd_);
  fd_ = -1;
  named_ = false;
  header_.clear();
  return false;
}

std::unique_ptr<Table> Table::open(std::string_view path, bool shared, OpenFailure& why,
                                   int& os_code, bool read_only, std::string* reason) {
  why = OpenFailure::None;
  os_code = 0;
  if (rt::file_fault("open", path)) {
    why = OpenFailure::Other;
    os_code = kOsAccessDenied;
    return nullptr;
  }
  std::unique_ptr<Table> t(new Table);
  t->host_ = rt::host_path(path);
  t->path_ = std::string(path);
  t->shared_ = shared;
  t->read_only_ = read_only;
  t->generation_ = fork_generation();
  const std::string& host = t->host_;
  LockKind use = (shared || read_only) ? LockKind::Read : LockKind::Write;
  bool sharing = false;
  // Exclusive use may pack or replace the file: no descriptor of it is kept past this open.
  if (!shared) forget_kept(host);
  const bool reused = shared && t->reopen_kept(path, use, sharing);
  if (sharing) {
    why = OpenFailure::Sharing;
    os_code = rt::kOsSharing;
    return nullptr;
  }
  for (int attempt = 0; !reused; ++attempt) {
    int fd = ::open(host.c_str(), (read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE) && kept_count() > 0) {
      close_kept();  // the kept descriptors give way to a table opened now
      --attempt;
      continue;
    }
    if (fd < 0) {
      os_code = os_code_of(errno);
      why = os_code == rt::kOsNotFound ? OpenFailure::NotFound : OpenFailure::Other;
      return nullptr;
    }
    if (t->fd_ >= 0) ::close(t->fd_);
    t->fd_ = fd;
    t->named_ = false;
    if (!try_lock(fd, path, kUseLockOffset, 1, use)) {
      why = OpenFailure::Sharing;
      os_code = rt::kOsSharing;
      return nullptr;
    }
    // The use lock holds only on a file the name still gives; a pack that renamed its new file
    // over this one meanwhile has left this one behind, without a name.
    struct stat st {};
    t->named_ = still_named(fd, st);
    t->file_size_ = static_cast<uint64_t>(st.st_size);
    t->dev_ = st.st_dev;
    t->ino_ = st.st_ino;
    if (t->named_ || attempt == kReopenTries) break;
  }
  // Only a local filesystem's descriptor is kept (see keeps_descriptor_).
  if (!reused && shared) t->keeps_descriptor_ = lock_wait_queued(t->fd_, path);
  // The header and its field descriptors in one read, with the byte after them (which tells a
  // header length one byte short); only a header longer than the first read takes a second.
  std::string problem;
  TableHeader header;
  // The bytes of that read, in a buffer kept between opens (each open reads over it).
  static thread_local std::string head;
  head.resize(kHeadRead);
  size_t got = 0;
  bool read = t->read_at(0, head.data(), head.size(), got);
  if (read && got == head.size()) {
    size_t want = size_t{get_u16(head.data() + kHeaderSizeOffset)} + 1;
    size_t more = 0;
    if (want > got) {
      head.resize(want);
      read = t->read_at(got, head.data() + got, want - got, more);
      got += more;
    }
  }
  // What a parse would look at: the bytes read, up to the file's size as learnt.
  const std::string_view seen(head.data(), std::min<uint64_t>(got, t->file_size_));
  if (!read) {
    problem = "the file cannot be read";
  } else if (t->holds_kept_header(seen)) {
    // The header of the last close, unchanged: its fields as parsed then. Only its record count
    // is new, and a parse would refuse a count no table holds.
    read_prefix(seen, header);
    header.fields = std::move(t->fields_);
  } else {
    problem = parse_header(seen, t->file_size_, header, CountRule::MayRunAhead);
    // Kept with the descriptor at the close, for the next open to compare (see kept_descriptors.h).
    if (problem.empty() && t->keeps_descriptor_ && seen.size() > header.header_size)
      t->header_.assign(seen.data(), header.header_size + 1);
    else
      t->header_.clear();
  }
  uint32_t held = records_held(header, t->file_size_);
  if (problem.empty() && header.record_count > held) {
    // Another process may have appended since the size was learnt: its record is in the file
    // before its count is in the header. A count still ahead of the file is corrupt in exclusive
    // use; in shared use the records not yet whole are not there yet, as for an open table.
    if (!t->refresh_size()) problem = "the file cannot be read";
    held = records_held(header, t->file_size_);
    if (problem.empty() && !shared) problem = check_count(header, t->file_size_);
  }
  if (!problem.empty()) {
    why = OpenFailure::Corrupt;
    if (reason) *reason = problem;
    return nullptr;
  }
  t->version_ = header.version;
  std::memcpy(t->opened_date_.data(), head.data() + kDateOffset, kDateSize);
  t->fields_ = std::move(header.fields);
  t->header_size_ = header.header_size;
  t->record_size_ = header.record_size;
  // Whether the last record is whole (an append killed between its count and its flag leaves it
  // not): the first read tells when it holds that record's flag; else exclusive use reads the
  // flag now, and shared use looks at it when the record is loaded or the count is asked for.
  uint32_t count = std::min(header.record_count, held);
  bool known = true;
  if (count > 0) {
    const uint64_t flag_at = t->header_size_ + uint64_t{count - 1} * t->record_size_;
    if (flag_at < got)
      count -= head[static_cast<size_t>(flag_at)] == kEndOfFile ? 1 : 0;
    else if (!shared)
      count = t->settled(count);
    else
      known = false;
  }
  t->count_ = count;
  if (known && count == header.record_count) t->settled_count_ = count;
  // The first read holds the first record of a table whose header is short: the area's first
  // move (to the top) takes it from there.
  if (count > 0 && t->header_size_ + uint64_t{t->record_size_} <= got) {
    t->buf_.assign(head.data() + t->header_size_, t->record_size_);
    t->buf_recno_ = 1;
    t->buf_fresh_ = true;
  }
  return t;
}

bool Table::create(std::string_view path, const std::vector<FieldDef>& fields, std::string* reason,
                   uint8_t language_driver) {
  std::vector<FieldDef> defs = fields;
  std::string problem = check_new_fields(defs);
  if (!problem.empty()) {
    if (reason) *reason = problem;
    return false;
  }
  int y = 0, m = 0, d = 0;
  rt::split_date(rt::today(), y, m, d);
  std::string bytes = build_header(defs, 0, y, m, d, language_driver);
  bytes += kEndOfFile;
  forget_kept(rt::host_path(path));  // the new file takes the name
  if (!rt::write_file_atomic(path, bytes)) {
    if (reason) *reason = "the file cannot be written";
    return false;
  }
  return true;
}

int Table::field_index(std::string_view name) const {
  // A scan's condition, and a loop over the records, asks for the same few names at every record.
  for (const NameSeen& seen : names_seen_)
    if (seen.name == name) return seen.index;
  int index = find_field(name);
  NameSeen& slot = names_seen_[next_name_seen_];
  next_name_seen_ = (next_name_seen_ + 1) % names_seen_.size();
  slot.name.assign(name);
  slot.index = index;
  return index;
}

bool Table::holds_kept_header(std::string_view seen) const {
  // Bytes 1 to 7: the date of the last update and the record count.
  constexpr size_t kAfterCount = kCountOffset + 4;
  const size_t n = header_.size();
  return n > kAfterCount && seen.size() >= n && seen[0] == header_[0] &&
         seen.substr(kAfterCount, n - kAfterCount) ==
             std::string_view(header_).substr(kAfterCount) &&
         get_u32(seen.data() + kCountOffset) <= kMaxRecordCount;
}

int Table::find_field(std::string_view name) const {
  name = rt::trim_view(name);
  if (name.empty() || name.size() > kMaxFieldName) return -1;
  std::array<char, kMaxFieldName> key{};
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    key[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  std::string_view k(key.data(), name.size());
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name == k) return static_cast<int>(i);
  return -1;
}

bool Table::fail_io(int err) {
  io_errno_ = err;
  return false;
}

std::string Table::io_reason() const {
  return std::strerror(io_errno_ != 0 ? io_errno_ : EIO);
}

bool Table::refresh_size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail_io(errno);
  file_size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

bool Table::read_at(uint64_t offset, char* out, size_t n, size_t& got) {
  got = 0;
  while (got < n) {
    const size_t want = n - got;
    ssize_t r = ::pread(fd_, out + got, want, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return fail_io(errno);
    got += static_cast<size_t>(r);
    // A regular file reads short only at its end: asking again would read nothing.
    if (static_cast<size_t>(r) < want) break;
  }
  return true;
}

void Table::shrunk() {
  refresh_size();
  uint32_t held = file_size_ > header_size_
                      ? static_cast<uint32_t>((file_size_ - header_size_) / record_size_)
                      : 0;
  count_ = std::min(count_, held);
}

void Table::drop_window() {
  win_first_ = win_records_ = 0;
  window_.clear();
}

void Table::drop_buffer() {
  buf_recno_ = 0;
  buf_fresh_ = buf_stale_ = false;
}

bool Table::window_holds(uint32_t recno, uint64_t reader) const {
  return win_first_ != 0 && recno >= win_first_ && recno - win_first_ < win_records_ &&
         win_scan_ == reader;
}

bool Table::window_serves(uint32_t recno) const {
  return scanning_ > 0 && window_holds(recno, scan_id_);
}

const char* Table::windowed(uint32_t recno, uint64_t reader, int step) {
  if (!window_holds(recno, reader)) {
    // Records read in a row: each read takes twice the one before, up to the window's size.
    bool next = win_first_ != 0 && win_scan_ == reader &&
                (step > 0 ? recno == win_first_ + win_records_ : recno + 1 == win_first_);
    size_t bytes = next ? std::min(kWindowBytes, 2 * window_.size()) : kFirstChunk;
    uint32_t per = static_cast<uint32_t>(std::max<size_t>(1, bytes / record_size_));
    uint32_t first = step < 0 ? (recno > per ? recno - per + 1 : 1) : recno;
    uint32_t last = std::max(recno, std::min(count_, first + (per - 1)));
    uint32_t n = last - first + 1;
    window_.resize(size_t{n} * record_size_);
    size_t got = 0;
    bool ok = read_at(header_size_ + uint64_t{first - 1} * record_size_, window_.data(),
                      window_.size(), got);
    uint32_t whole = ok ? static_cast<uint32_t>(got / record_size_) : 0;
    if (ok && whole < n) shrunk();
    window_.resize(size_t{whole} * record_size_);
    win_first_ = whole > 0 ? first : 0;
    win_records_ = whole;
    win_scan_ = reader;
    if (!window_holds(recno, reader)) return nullptr;
  }
  return window_.data() + size_t{recno - win_first_} * record_size_;
}

void Table::begin_scan(int step) {
  ++scan_id_;
  ++scanning_;
  scan_step_ = step < 0 ? -1 : 1;
}

void Table::end_scan() {
  if (scanning_ > 0) --scanning_;
}

const char* Table::scan_window(int recno, uint32_t& first, uint32_t& records) {
  if (scanning_ == 0 || recno < 1 || static_cast<uint32_t>(recno) > count_) return nullptr;
  if (!windowed(static_cast<uint32_t>(recno), scan_id_, scan_step_)) return nullptr;
  first = win_first_;
  records = win_records_;
  return window_.data();
}

int Table::record_count() {
  if (!shared_) return static_cast<int>(count_);
  std::array<char, kDateSize + 4> head{};
  uint32_t c = 0;
  if (!header_count(head, c)) {
    count_ = 0;
    return 0;
  }
  if (c != settled_count_) {
    uint32_t s = settled(c);
    if (s == c) settled_count_ = c;  // an append under way is looked at again
    c = s;
  }
  count_ = c;
  return static_cast<int>(c);
}

bool Table::header_count(std::array<char, kDateSize + 4>& head, uint32_t& count) {
  size_t got = 0;
  if (!read_at(kDateOffset, head.data(), head.size(), got) || got < head.size()) return false;
  // A count past what a table holds (another program's, or a damaged header) counts no further.
  uint32_t c = std::min(get_u32(head.data() + kDateSize), kMaxRecordCount);
  uint64_t end = header_size_ + uint64_t{c} * record_size_;
  if (end > file_size_) {
    // Another process appended: the file has grown since it was last looked at. A count that
    // still runs past the file (a writer that wrote the count first) gives the records there are.
    refresh_size();
    if (end > file_size_)
      c = file_size_ > header_size_
              ? static_cast<uint32_t>((file_size_ - header_size_) / record_size_)
              : 0;
  }
  count = c;
  return true;
}

bool Table::holds(int recno) {
  if (recno < 1) return false;
  const uint32_t r = static_cast<uint32_t>(recno);
  // The records this opener knows of stay (only exclusive use packs), so only a number past them,
  // or the last one while it is not known whole, asks the file.
  if (r < count_ || (r == count_ && settled_count_ == count_)) return true;
  return r <= static_cast<uint32_t>(record_count());
}

uint32_t Table::settled(uint32_t count) {
  if (count == 0) return 0;
  char flag = 0;
  size_t got = 0;
  if (!read_at(header_size_ + uint64_t{count - 1} * record_size_, &flag, 1, got)) return count;
  return got == 1 && flag == kEndOfFile ? count - 1 : count;
}

bool Table::load(int recno, int step) {
  const bool fresh = buf_fresh_ && buf_recno_ == static_cast<uint32_t>(recno);
  buf_fresh_ = buf_stale_ = false;
  if (!fresh) {
    buf_recno_ = 0;
    if (recno < 1 || !read_record(static_cast<uint32_t>(recno), step)) return false;
    buf_recno_ = static_cast<uint32_t>(recno);
  }
  // The last record as the header counts it, not yet known whole: an append that has written
  // the count but not yet the flag (or was killed between the two) has not made it a record.
  if (shared_ && buf_recno_ == count_ && settled_count_ != count_) {
    if (buf_[0] == kEndOfFile) {
      count_ = buf_recno_ - 1;
      buf_recno_ = 0;
      return false;
    }
    settled_count_ = count_;
  }
  return true;
}

bool Table::read_record(uint32_t r, int step) {
  if (window_serves(r)) {
    buf_.assign(window_.data() + size_t{r - win_first_} * record_size_, record_size_);
  } else if (!shared_ && step != 0) {
    // In exclusive use no other opener changes the table: moves in a row read ahead.
    const char* rec = windowed(r, kMovesReader, step);
    if (!rec) return false;
    buf_.assign(rec, record_size_);
  } else {
    if (win_scan_ == kMovesReader) drop_window();  // the moves in a row end here
    buf_.resize(record_size_);
    size_t got = 0;
    if (!read_at(header_size_ + uint64_t{r - 1} * record_size_, buf_.data(), buf_.size(), got))
      return false;
    if (got < buf_.size()) {
      shrunk();
      return false;
    }
  }
  return true;
}

std::string_view Table::record_bytes(int recno) {
  if (recno < 1) return {};
  uint32_t r = static_cast<uint32_t>(recno);
  if (r == buf_recno_ && scanning_ == 0) {
    // A lock taken since the record was read: the record as the lock finds it.
    if (buf_stale_ && !load(recno)) return {};
    return buf_;
  }
  if (scanning_ > 0 ? r > count_ : !holds(recno)) return {};
  if (scanning_ > 0) {
    const char* rec = windowed(r, scan_id_, scan_step_);
    return rec ? std::string_view(rec, record_size_) : std::string_view();
  }
  // Outside a scan every access reads the record anew.
  one_.resize(record_size_);
  size_t got = 0;
  if (!read_at(header_size_ + uint64_t{r - 1} * record_size_, one_.data(), one_.size(), got))
    return {};
  if (got < one_.size()) {
    shrunk();
    return {};
  }
  return one_;
}

rt::Value Table::read(int recno, int field) {
  if (field < 0 || field >= static_cast<int>(fields_.size())) return {};
  const FieldDef& f = fields_[static_cast<size_t>(field)];
  std::string_view rec = record_bytes(recno);
  if (rec.empty()) return blank_value(f);
  return decode_field(f, rec.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.length)));
}

bool Table::write(int recno, int field, const rt::Value& value) {
  return store(recno, field, value) == WriteStatus::Ok;
}

WriteStatus Table::store(int recno, int field, const rt::Value& value) {
  if (field < 0 || field >= static_cast<int>(fields_.size())) return WriteStatus::NotWritable;
  if (read_only_) return WriteStatus::ReadOnly;
  const FieldDef& f = fields_[static_cast<size_t>(field)];
  if (scratch_.size() < static_cast<size_t>(f.length))
    scratch_.resize(static_cast<size_t>(f.length));
  char* buf = scratch_.data();
  if (WriteStatus why = status_of(encode_field(f, value, buf)); why != WriteStatus::Ok) return why;
  if (!holds(recno)) return WriteStatus::Ok;  // the end-of-table position
  uint64_t offset = header_size_ + uint64_t(recno - 1) * record_size_ + f.offset;
  if (!touch() || !write_at(offset, std::string_view(buf, static_cast<size_t>(f.length))))
    return WriteStatus::IoError;
  return WriteStatus::Ok;
}

bool Table::is_deleted(int recno) {
  std::string_view rec = record_bytes(recno);
  return !rec.empty() && rec[0] == kDeletedFlag;
}

bool Table::set_deleted(int recno, bool deleted) {
  if (read_only_) return false;
  if (!holds(recno)) return true;
  uint64_t offset = header_size_ + uint64_t(recno - 1) * record_size_;
  char flag = deleted ? kDeletedFlag : kLiveFlag;
  return touch() && write_at(offset, std::string_view(&flag, 1));
}

bool Table::write_at(uint64_t offset, std::string_view bytes) {
  int err = 0;
  if (!pwrite_all(fd_, path_, offset, bytes, err)) {
    drop_window();  // part of the bytes may have reached the file
    drop_buffer();
    return fail_io(err);
  }
  file_size_ = std::max(file_size_, offset + bytes.size());
  if (win_first_ != 0) follow_write(window_, win_first_, offset, bytes);
  if (buf_recno_ != 0) follow_write(buf_, buf_recno_, offset, bytes);
  return true;
}

void Table::follow_write(std::string& held, uint32_t first, uint64_t offset,
                         std::string_view bytes) const {
  uint64_t start = header_size_ + uint64_t{first - 1} * record_size_;
  uint64_t from = std::max(offset, start);
  uint64_t to = std::min(offset + bytes.size(), start + held.size());
  if (from < to)
    std::memcpy(held.data() + (from - start), bytes.data() + (from - offset), to - from);
}

void Table::today_bytes(char* out) const {
  int y = 0, m = 0, d = 0;
  rt::split_date(rt::today(), y, m, d);
  out[0] = static_cast<char>(year_byte(version_, y));
  out[1] = static_cast<char>(m);
  out[2] = static_cast<char>(d);
}

bool Table::write_header_count(uint32_t count, const std::array<char, kDateSize>& date) {
  std::array<char, kDateSize + 4> b{};
  std::memcpy(b.data(), date.data(), kDateSize);
  put_u32(b.data() + kDateSize, count);
  if (!write_at(kDateOffset, std::string_view(b.data(), b.size()))) return false;
  dated_ = true;
  return true;
}

bool Table::touch() {
  if (dated_) return true;
  std::array<char, kDateSize> b{};
  today_bytes(b.data());
  // A header dated today when it was opened needs no new date.
  if (b == opened_date_) {
    dated_ = true;
    return true;
  }
  if (!write_at(kDateOffset, std::string_view(b.data(), b.size()))) return false;
  dated_ = true;
  return true;
}

int Table::append_blank() {
  return append_record({});
}

int Table::append_record(const std::vector<rt::Value>& values) {
  return ready_record(values) ? append_ready() : 0;
}

bool Table::ready_record(const std::vector<rt::Value>& values) {
  append_failure_ = AppendFailure::None;
  refused_value_ = WriteStatus::Ok;
  refused_field_ = -1;
  ready_.reserve(record_size_ + 1);  // the append puts the end-of-file byte after it
  ready_.assign(record_size_, ' ');
  today_bytes(ready_date_.data());
  for (size_t i = 0; i < values.size() && i < fields_.size(); ++i) {
    if (values[i].is_nil()) continue;
    const FieldDef& f = fields_[i];
    refused_value_ = status_of(encode_field(f, values[i], ready_.data() + f.offset));
    if (refused_value_ == WriteStatus::Ok) continue;
    append_failure_ = AppendFailure::BadValue;
    refused_field_ = static_cast<int>(i);
    ready_.clear();
    return false;
  }
  return true;
}

int Table::append_ready() {
  if (ready_.size() != record_size_) ready_record({});
  append_failure_ = AppendFailure::None;
  // The record made ready is appended once, or not at all.
  struct Spent {
    std::string& record;
    ~Spent() { record.clear(); }
  } spent{ready_};
  std::string& record = ready_;
  if (read_only_) {
    append_failure_ = AppendFailure::ReadOnly;
    return 0;
  }
  uint32_t count = count_;
  // What the count overwrites (the header's date and count), kept to put it back.
  std::array<char, kDateSize + 4> old_head{};
  bool have_head = false;  // read with the count
  // Under this opener's file lock no other opener can lock the new record, so none can append
  // meanwhile: the append lock is needed only without it.
  const bool append_lock = shared_ && !file_locked_;
  if (shared_) {
    if (append_lock && !wait_lock(fd_, path_, kAppendLockOffset, 1)) {
      append_failure_ = AppendFailure::LockFailed;
      return 0;
    }
    have_head = header_count(old_head, count);
    if (!have_head) {
      if (append_lock) release_lock(fd_, kAppendLockOffset, 1);
      append_failure_ = AppendFailure::IoError;
      return 0;
    }
  }
  // Three writes, so that a process killed between any two leaves a table that this engine and
  // the readers that stop at an end-of-file byte (dbfread) read alike: the record with that byte
  // in place of its deletion flag and after it (every reader stops before it), the count (this
  // engine takes a last record flagged so as not there yet), then the flag. What the record and
  // the count overwrite is kept, to put the file back as it was when a write fails.
  record[0] = kEndOfFile;
  record += kEndOfFile;
  // One read from the last record on, in shared use while that record is not known whole: its
  // flag tells whether it is (an append killed between its count and its flag left it not, and
  // the new record takes its place). What follows it is what the new record overwrites; a read
  // that ends short ends at the file's end (the end-of-file byte, as a rule), so the file's size
  // is learnt from the host only when it holds more than the new record.
  const uint64_t records_end = header_size_ + uint64_t{count} * record_size_;
  const uint64_t from =
      shared_ && count > 0 && settled_count_ != count ? records_end - record_size_ : records_end;
  std::string& old_tail = tail_;
  old_tail.assign(static_cast<size_t>(records_end - from) + record.size(), '\0');
  size_t got = 0;
  bool ok = read_at(from, old_tail.data(), old_tail.size(), got);
  old_tail.resize(got);
  if (ok && from < records_end && got > 0 && old_tail[0] == kEndOfFile) --count;
  const uint64_t offset = header_size_ + uint64_t{count} * record_size_;
  old_tail.erase(0, std::min(old_tail.size(), static_cast<size_t>(offset - from)));
  if (old_tail.size() > record.size()) old_tail.resize(record.size());
  uint64_t old_size = offset + old_tail.size();
  if (ok && (old_tail.size() == record.size() || old_tail.empty())) {
    ok = refresh_size();
    old_size = file_size_;
  }
  if (ok && !have_head) {
    size_t got_head = 0;
    ok = read_at(kDateOffset, old_head.data(), old_head.size(), got_head) &&
         got_head == old_head.size();
  }
  if (!ok || count >= kMaxRecordCount) {
    // Nothing written: the table is as it was.
    if (append_lock) release_lock(fd_, kAppendLockOffset, 1);
    append_failure_ = ok ? AppendFailure::TableFull : AppendFailure::IoError;
    return 0;
  }
  int recno = static_cast<int>(count + 1);
  bool took_record_lock = false;
  if (append_lock) {
    if (!try_lock(fd_, path_, kRecordLockBase + recno, 1, LockKind::Write)) {
      release_lock(fd_, kAppendLockOffset, 1);
      append_failure_ = AppendFailure::LockFailed;
      return 0;
    }
    took_record_lock = true;
  }
  ok = write_at(offset, record) && write_header_count(count + 1, ready_date_) &&
       write_at(offset, std::string_view(&kLiveFlag, 1));
  if (!ok) {
    // The host's refusal is what the error tells, not a failure of putting back.
    int err = io_errno_;
    int ignored = 0;
    pwrite_all(fd_, {}, kDateOffset, std::string_view(old_head.data(), old_head.size()), ignored);
    if (::ftruncate(fd_, static_cast<off_t>(old_size)) == 0) file_size_ = old_size;
    if (!old_tail.empty()) pwrite_all(fd_, {}, offset, old_tail, ignored);
    drop_window();
    io_errno_ = err;
  }
  if (append_lock) release_lock(fd_, kAppendLockOffset, 1);
  if (!ok) {
    if (took_record_lock) release_lock(fd_, kRecordLockBase + recno, 1);
    append_failure_ = AppendFailure::IoError;
    return 0;
  }
  if (took_record_lock)
    locked_records_.insert(std::upper_bound(locked_records_.begin(), locked_records_.end(), recno),
                           recno);
  count_ = count + 1;
  record[0] = kLiveFlag;
  record.pop_back();
  buf_.swap(record);
  buf_recno_ = static_cast<uint32_t>(recno);
  buf_fresh_ = buf_stale_ = false;
  settled_count_ = count_;
  return recno;
}

int Table::write_packed(const std::string& temp, uint32_t& live) {
  live = 0;
  if (rt::file_fault("create", path_)) {
    fail_io(EIO);
    return -1;
  }
  int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    fail_io(errno);
    return -1;
  }
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    fail_io(err);
    return -1;
  };
  // Locked before anything else: once renamed, the file is never free for another opener.
  if (!try_lock(fd, path_, kUseLockOffset, 1, LockKind::Write)) return fail(EAGAIN);
  struct stat st {};
  if (::fstat(fd_, &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Another owner than this user's: the packed table is this user's, readable as before.
    }
  }
  // The header as it is (version, language driver, FoxPro backlink area and all); the count and
  // the date go in once the records are written.
  std::string out(header_size_, '\0');
  size_t got = 0;
  if (!read_at(0, out.data(), out.size(), got)) return fail(io_errno_);
  if (got < out.size()) return fail(EIO);
  uint32_t per = static_cast<uint32_t>(std::max<size_t>(1, kWindowBytes / record_size_));
  std::string in(size_t{per} * record_size_, '\0');
  uint64_t at = 0;
  int err = 0;
  for (uint32_t first = 1; first <= count_; first += per) {
    uint32_t n = std::min(per, count_ - first + 1);
    if (!read_at(header_size_ + uint64_t{first - 1} * record_size_, in.data(),
                 size_t{n} * record_size_, got))
      return fail(io_errno_);
    uint32_t whole = static_cast<uint32_t>(got / record_size_);
    for (uint32_t i = 0; i < whole; ++i) {
      const char* rec = in.data() + size_t{i} * record_size_;
      if (rec[0] == kDeletedFlag) continue;
      out.append(rec, record_size_);
      ++live;
    }
    if (out.size() >= kPackChunk) {
      if (!pwrite_all(fd, path_, at, out, err)) return fail(err);
      at += out.size();
      out.clear();
    }
    if (whole < n) break;  // the file holds no more records than these
  }
  out += kEndOfFile;
  std::array<char, kDateSize + 4> b{};
  today_bytes(b.data());
  put_u32(b.data() + kDateSize, live);
  if (!pwrite_all(fd, path_, at, out, err) ||
      !pwrite_all(fd, path_, kDateOffset, std::string_view(b.data(), b.size()), err))
    return fail(err);
  if (::fsync(fd) != 0) return fail(errno);
  return fd;
}

bool Table::pack() {
  if (shared_ || read_only_) return false;
  std::string host = rt::host_path(path_);
  std::string temp = host + std::string(kPackSuffix);
  uint32_t live = 0;
  int fd = write_packed(temp, live);
  if (fd < 0) return false;
  bool refused = rt::file_fault("rename", path_);
  if (refused || ::rename(temp.c_str(), host.c_str()) != 0) {
    int err = refused ? EIO : errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail_io(err);
  }
  // The packed table is the table from here on; the old file goes with its descriptor.
  ::close(fd_);
  fd_ = fd;
  count_ = live;
  file_size_ = header_size_ + uint64_t{live} * record_size_ + 1;
  dated_ = true;
  drop_window();
  drop_buffer();
  if (!sync_folder(host)) return fail_io(errno);
  return true;
}

bool Table::lock_file(std::chrono::milliseconds patience) {
  if (!shared_) {
    file_locked_ = true;
    return true;
  }
  if (file_locked_) return true;
  if (read_only_ || !write_lock(fd_, path_, kRecordLockBase, kMaxRecords, patience)) return false;
  file_locked_ = true;
  buf_stale_ = buf_recno_ != 0;  // the record is read again as the lock finds it
  return true;
}

bool Table::lock_record(int recno, std::chrono::milliseconds patience) {
  if (!shared_ || file_locked_) return true;
  if (read_only_ || !holds(recno)) return false;
  if (record_locked(recno)) return true;
  if (!write_lock(fd_, path_, kRecordLockBase + recno, 1, patience)) return false;
  locked_records_.insert(std::upper_bound(locked_records_.begin(), locked_records_.end(), recno),
                         recno);
  // The record is read again as the lock finds it, when it is next looked at.
  if (static_cast<uint32_t>(recno) == buf_recno_) buf_stale_ = true;
  return true;
}

void Table::unlock_all() {
  if (shared_ && (file_locked_ || !locked_records_.empty()))
    release_lock(fd_, kRecordLockBase, kMaxRecords);
  file_locked_ = false;
  locked_records_.clear();
}

bool Table::record_locked(int recno) const {
  return !shared_ || file_locked_ ||
         std::binary_search(locked_records_.begin(), locked_records_.end(), recno);
}

bool Table::commit() {
  return ::fdatasync(fd_) == 0 || fail_io(errno);
}

}  // namespace dbf
