#include "platform/dbf/table_locks.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/runtime/files.h"

namespace dbf {

namespace {

bool ofd_lock(int fd, int command, off_t start, off_t length, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  fl.l_pid = 0;  // required by open-file-description locks
  while (::fcntl(fd, command, &fl) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

bool try_lock(int fd, std::string_view path, off_t start, off_t length, LockKind kind) {
  if (rt::file_fault("lock", path)) return false;
  return ofd_lock(fd, F_OFD_SETLK, start, length, kind == LockKind::Read ? F_RDLCK : F_WRLCK);
}

bool wait_lock(int fd, std::string_view path, off_t start, off_t length) {
  if (rt::file_fault("lock", path)) return false;
  return ofd_lock(fd, F_OFD_SETLKW, start, length, F_WRLCK);
}

void release_lock(int fd, off_t start, off_t length) {
  ofd_lock(fd, F_OFD_SETLK, start, length, F_UNLCK);
}

}  // namespace dbf
