#include "platform/dbf/table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/dbf/table_locks.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"

namespace dbf {

namespace {

constexpr int kOsAccessDenied = 5;
constexpr int kOsTooManyFiles = 4;
constexpr uint64_t kMapSlack = uint64_t{1} << 20;  // room to grow before a remap
constexpr size_t kPackChunk = size_t{1} << 20;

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

// The header's date of last update: year - 1900, month, day.
constexpr size_t kDateSize = 3;
void today_bytes(char* out) {
  int y = 0, m = 0, d = 0;
  rt::split_date(rt::today(), y, m, d);
  out[0] = static_cast<char>(std::clamp(y - 1900, 0, 255));
  out[1] = static_cast<char>(m);
  out[2] = static_cast<char>(d);
}

}  // namespace

Table::~Table() {
  if (map_) ::munmap(const_cast<char*>(map_), map_size_);
  if (fd_ >= 0) ::close(fd_);  // releases every lock of this open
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
  std::string host = rt::host_path(path);
  int fd = ::open(host.c_str(), (read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) {
    os_code = os_code_of(errno);
    why = os_code == rt::kOsNotFound ? OpenFailure::NotFound : OpenFailure::Other;
    return nullptr;
  }
  std::unique_ptr<Table> t(new Table);
  t->fd_ = fd;
  t->path_ = std::string(path);
  t->shared_ = shared;
  t->read_only_ = read_only;

  LockKind use = (shared || read_only) ? LockKind::Read : LockKind::Write;
  if (!try_lock(fd, path, kUseLockOffset, 1, use)) {
    why = OpenFailure::Sharing;
    os_code = rt::kOsSharing;
    return nullptr;
  }
  std::string problem;
  TableHeader header;
  if (!t->refresh_size()) {
    problem = "the file cannot be mapped";
  } else {
    problem = parse_header(std::string_view(t->map_, t->file_size_), t->file_size_, header);
  }
  if (!problem.empty()) {
    why = OpenFailure::Corrupt;
    if (reason) *reason = problem;
    return nullptr;
  }
  t->fields_ = std::move(header.fields);
  t->header_size_ = header.header_size;
  t->record_size_ = header.record_size;
  t->count_ = header.record_count;
  size_t widest = 0;
  for (const FieldDef& f : t->fields_) widest = std::max(widest, static_cast<size_t>(f.length));
  t->scratch_.assign(widest, ' ');
  return t;
}

bool Table::create(std::string_view path, const std::vector<FieldDef>& fields,
                   std::string* reason) {
  std::vector<FieldDef> defs = fields;
  std::string problem = check_new_fields(defs);
  if (!problem.empty()) {
    if (reason) *reason = problem;
    return false;
  }
  int y = 0, m = 0, d = 0;
  rt::split_date(rt::today(), y, m, d);
  std::string bytes = build_header(defs, 0, y, m, d);
  bytes += kEndOfFile;
  if (!rt::write_file_atomic(path, bytes)) {
    if (reason) *reason = "the file cannot be written";
    return false;
  }
  return true;
}

int Table::field_index(std::string_view name) const {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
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

bool Table::cover(uint64_t size) {
  if (map_ && size <= map_size_) return true;
  if (map_) ::munmap(const_cast<char*>(map_), map_size_);
  map_ = nullptr;
  map_size_ = 0;
  uint64_t want = size + std::max(size / 4, kMapSlack);
  void* p = ::mmap(nullptr, want, PROT_READ, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return false;
  map_ = static_cast<const char*>(p);
  map_size_ = want;
  return true;
}

bool Table::refresh_size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return false;
  file_size_ = static_cast<uint64_t>(st.st_size);
  return cover(file_size_);
}

uint32_t Table::header_count() const {
  if (!map_ || file_size_ < kPrefixSize) return 0;
  return get_u32(map_ + kCountOffset);
}

int Table::record_count() {
  if (!shared_) return static_cast<int>(count_);
  uint32_t c = header_count();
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
  return static_cast<int>(c);
}

std::string_view Table::record_bytes(int recno) {
  if (recno < 1 || recno > record_count()) return {};
  uint64_t offset = header_size_ + uint64_t(recno - 1) * record_size_;
  uint64_t end = offset + record_size_;
  if (end > file_size_ && (!refresh_size() || end > file_size_)) return {};
  if (!map_) return {};
  return std::string_view(map_ + offset, record_size_);
}

void Table::prefetch(int recno) const {
  constexpr uint64_t kLine = 64;
  if (recno < 1 || !map_) return;
  const FieldDef& f = fields_[static_cast<size_t>(last_field_)];
  uint64_t start = header_size_ + uint64_t(recno - 1) * record_size_ + f.offset;
  uint64_t end = std::min(start + f.length, file_size_);
  for (uint64_t at = start & ~(kLine - 1); at < end; at += kLine) __builtin_prefetch(map_ + at);
}

rt::Value Table::read(int recno, int field) {
  if (field < 0 || field >= static_cast<int>(fields_.size())) return {};
  const FieldDef& f = fields_[static_cast<size_t>(field)];
  last_field_ = field;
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
  char* buf = scratch_.data();
  switch (encode_field(f, value, buf)) {
    case EncodeStatus::Ok:
      break;
    case EncodeStatus::WrongType:
      return WriteStatus::WrongType;
    case EncodeStatus::TooWide:
      return WriteStatus::TooWide;
    case EncodeStatus::NotWritable:
      return WriteStatus::NotWritable;
  }
  if (recno < 1 || recno > record_count()) return WriteStatus::Ok;  // the end-of-table position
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
  if (recno < 1 || recno > record_count()) return true;
  uint64_t offset = header_size_ + uint64_t(recno - 1) * record_size_;
  char flag = deleted ? kDeletedFlag : kLiveFlag;
  return touch() && write_at(offset, std::string_view(&flag, 1));
}

bool Table::write_at(uint64_t offset, std::string_view bytes) {
  if (rt::file_fault("write", path_)) return false;
  while (!bytes.empty()) {
    ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

bool Table::write_header_count(uint32_t count) {
  std::array<char, kDateSize + 4> b{};
  today_bytes(b.data());
  put_u32(b.data() + kDateSize, count);
  if (!write_at(kDateOffset, std::string_view(b.data(), b.size()))) return false;
  dated_ = true;
  return true;
}

bool Table::touch() {
  if (dated_) return true;
  std::array<char, kDateSize> b{};
  today_bytes(b.data());
  if (!write_at(kDateOffset, std::string_view(b.data(), b.size()))) return false;
  dated_ = true;
  return true;
}

int Table::append_blank() {
  append_failure_ = AppendFailure::None;
  if (read_only_) {
    append_failure_ = AppendFailure::ReadOnly;
    return 0;
  }
  uint32_t count = count_;
  if (shared_) {
    if (!wait_lock(fd_, path_, kAppendLockOffset, 1)) {
      append_failure_ = AppendFailure::LockFailed;
      return 0;
    }
    count = static_cast<uint32_t>(record_count());
  }
  int recno = static_cast<int>(count + 1);
  bool took_record_lock = false;
  if (shared_ && !file_locked_) {
    if (!try_lock(fd_, path_, kRecordLockBase + recno, 1, LockKind::Write)) {
      release_lock(fd_, kAppendLockOffset, 1);
      append_failure_ = AppendFailure::LockFailed;
      return 0;
    }
    took_record_lock = true;
  }
  // The record (with the end-of-file marker after it) first, then the count: a process killed in
  // between leaves the old count over a sound file.
  uint64_t offset = header_size_ + uint64_t{count} * record_size_;
  std::string record(record_size_, ' ');
  record += kEndOfFile;
  bool ok = write_at(offset, record) && write_header_count(count + 1);
  if (shared_) release_lock(fd_, kAppendLockOffset, 1);
  if (!ok) {
    if (took_record_lock) release_lock(fd_, kRecordLockBase + recno, 1);
    append_failure_ = AppendFailure::IoError;
    return 0;
  }
  if (took_record_lock)
    locked_records_.insert(std::upper_bound(locked_records_.begin(), locked_records_.end(), recno),
                           recno);
  count_ = count + 1;
  file_size_ = std::max(file_size_, offset + record.size());
  cover(file_size_);
  return recno;
}

bool Table::pack() {
  if (shared_ || read_only_) return false;
  uint32_t live = 0;
  std::string chunk;
  uint32_t chunk_first = 0;  // index of the first record held in `chunk`
  auto flush = [&] {
    bool ok = chunk.empty() || write_at(header_size_ + uint64_t{chunk_first} * record_size_, chunk);
    chunk.clear();
    return ok;
  };
  for (uint32_t r = 1; r <= count_; ++r) {
    std::string_view rec = record_bytes(static_cast<int>(r));
    if (rec.empty()) break;
    if (rec[0] == kDeletedFlag) continue;
    if (live != r - 1) {  // records before the first deleted one stay where they are
      if (chunk.empty()) chunk_first = live;
      chunk.append(rec);
      if (chunk.size() >= kPackChunk && !flush()) return false;
    }
    ++live;
  }
  if (!flush()) return false;
  uint64_t end = header_size_ + uint64_t{live} * record_size_;
  // The count goes before the cut, so the file is sound at every step.
  if (!write_header_count(live)) return false;
  count_ = live;
  if (rt::file_fault("write", path_) || ::ftruncate(fd_, static_cast<off_t>(end)) != 0)
    return false;
  file_size_ = end;
  if (!write_at(end, std::string_view(&kEndOfFile, 1))) return false;
  file_size_ = end + 1;
  return true;
}

bool Table::lock_file() {
  if (!shared_) {
    file_locked_ = true;
    return true;
  }
  if (file_locked_) return true;
  if (read_only_ || !try_lock(fd_, path_, kRecordLockBase, kMaxRecords, LockKind::Write))
    return false;
  file_locked_ = true;
  return true;
}

bool Table::lock_record(int recno) {
  if (!shared_ || file_locked_) return true;
  if (recno < 1 || recno > record_count() || read_only_) return false;
  if (record_locked(recno)) return true;
  if (!try_lock(fd_, path_, kRecordLockBase + recno, 1, LockKind::Write)) return false;
  locked_records_.insert(std::upper_bound(locked_records_.begin(), locked_records_.end(), recno),
                         recno);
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
  return ::fdatasync(fd_) == 0;
}

}  // namespace dbf
