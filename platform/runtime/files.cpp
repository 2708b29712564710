/*
 * Maps the run-time's backslash paths to host paths and does whole-file reads, atomic replacement,
 * in-place rewrites and raw handle operations over POSIX calls. The open, create, write and rename
 * steps ask file_fault before the system call, so a test hook kept in one function-local static
 * can make that step fail. write_file_atomic writes a ".new" file beside the target, gives it the
 * old owner and mode, syncs it and renames it over the target. The handle functions treat a handle
 * of zero or less as invalid.
 */
#include "platform/runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace rt {

namespace {
// A function-local static, so the hook exists on first use; it stays empty until set_file_fault is
// called.
FileFault& fault_slot() {
  static FileFault f;
  return f;
}
}  // namespace

void set_file_fault(FileFault fault) {
  fault_slot() = std::move(fault);
}

bool file_fault(std::string_view op, std::string_view path) {
  // An empty hook means no fault, so the operation goes on to the system call.
  return fault_slot() && fault_slot()(op, path);
}

std::string host_path(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool file_exists(std::string_view path) {
  struct stat st {};
  return ::stat(host_path(path).c_str(), &st) == 0;
}

std::optional<std::string> read_file(std::string_view path) {
  if (file_fault("open", path)) return std::nullopt;
  int fd = ::open(host_path(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A read cut short by a signal is retried; any other error closes the descriptor and fails the
    // whole read.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

namespace {
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin forever on a stuck
    // descriptor.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
}  // namespace

namespace {
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kModeBits = 07777;
}  // namespace

bool write_file_atomic(std::string_view path, std::string_view bytes) {
  std::string target = host_path(path);
  std::string temp = target + ".new";
  struct stat old {};
  // Checked before the temporary file is opened, so `replacing` reflects only whether the target
  // already exists.
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (file_fault("create", path)) return false;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return false;
  bool ok = true;
  if (replacing) {
    // The new file stands in for the old one: same owner, same mode (the umask does not apply).
    struct stat made {};
    ok = ::fstat(fd, &made) == 0;
    if (ok && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
      // Changing the owner is tried only when the new file's owner differs; if it is refused, `ok`
      // is false and the temporary file is deleted below.
      ok = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    }
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits of st_mode.
    ok = ok && ::fchmod(fd, old.st_mode & kModeBits) == 0;
  }
  ok = ok && !file_fault("write", path) && write_all(fd, bytes) && ::fsync(fd) == 0;
  // close always runs, and a failed close also fails the call; `ok` comes second so the close is
  // never skipped.
  ok = (::close(fd) == 0) && ok;
  if (ok && !file_fault("rename", path) && ::rename(temp.c_str(), target.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

bool rewrite_in_place(std::string_view path, std::string_view bytes) {
  if (file_fault("open", path)) return false;
  int fd = ::open(host_path(path).c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Written over the old bytes before the file is cut, so a failed write never leaves it empty.
  bool ok = !file_fault("write", path) && write_all(fd, bytes) &&
            ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
  return (::close(fd) == 0) && ok;
}

int fcreate(std::string_view path) {
  if (file_fault("create", path)) return -1;
  int fd = ::open(host_path(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
  return fd < 0 ? -1 : fd;
}

int fopen_rw(std::string_view path) {
  if (file_fault("open", path)) return -1;
  int fd = ::open(host_path(path).c_str(), O_RDWR | O_CLOEXEC);
  return fd < 0 ? -1 : fd;
}

long fwrite(int handle, std::string_view bytes) {
  if (handle <= 0) return 0;
  // A partial write also returns 0, not the count of bytes written before it failed.
  return write_all(handle, bytes) ? static_cast<long>(bytes.size()) : 0;
}

long fseek_end(int handle) {
  if (handle <= 0) return -1;
  return static_cast<long>(::lseek(handle, 0, SEEK_END));
}

bool fclose(int handle) {
  return handle > 0 && ::close(handle) == 0;
}

}  // namespace rt
