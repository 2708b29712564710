// The lock scheme of the table engine. Locks are Linux open-file-description byte-range locks
// (F_OFD_SETLK), so they hold between processes and also between two opens of one table in the
// same process, and they sit on bytes far past the end of any real table, so they never block a
// read or a write of the data:
//   kUseLockOffset                 exclusive use: write lock; shared use: read lock.
//   kAppendLockOffset              held for the few writes of one append in shared use, so that
//                                  two processes never append into the same record number.
//   kRecordLockBase + n            the lock of record n (a write lock on that one byte).
//   kRecordLockBase .. + kMaxRecords  the file lock: a write lock over every record byte, so it
//                                  excludes every record lock of another opener and they it.
// All locks of an open table go when it is closed.
//
// Locks belong to the file, not to its name. A pack writes the packed table to a new file beside
// the old one, takes the use lock on the new file before anything else, and renames it over the
// old name; the old file, and every lock on it, goes when the packer closes it. So an opener
// checks, once it holds its use lock, that the file it locked still has a name (the rename took
// the old file's last one), and opens again when it has none: an opener that met the old file in
// the moment of the rename then finds the new one, still locked by the packer. Only exclusive use
// packs, so the only lock to carry over is the packer's own use lock (its record and file locks are
// not taken on the file).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string_view>

namespace dbf {

inline constexpr off_t kLockBase = off_t{1} << 60;
inline constexpr off_t kUseLockOffset = kLockBase;
inline constexpr off_t kAppendLockOffset = kLockBase + 1;
inline constexpr off_t kRecordLockBase = kLockBase + 16;
inline constexpr off_t kMaxRecords = off_t{1} << 32;  // the format's 32-bit record count

enum class LockKind { Read, Write };

// Non-blocking: false when another opener holds a conflicting lock. The run-time's file fault for
// "lock" on `path` makes it fail as a conflict would.
bool try_lock(int fd, std::string_view path, off_t start, off_t length, LockKind kind);
// Waits for the lock (used only for the short append lock). False when the lock call fails.
bool wait_lock(int fd, std::string_view path, off_t start, off_t length);
// Takes a write lock at once when it is free, else asks again a few times (a holder lets go
// within a few system calls, as a rule), then waits for it, but not past `patience`: false once
// that has run out (a holder that never lets go), when the lock call fails, or at once when the
// run-time's file fault for "lock" on `path` refuses it. A timed-out wait leaves no lock behind.
// How it waits depends on who keeps the file's locks (lock_wait_queued):
//   - the kernel itself (a local filesystem): in the kernel's queue, so that it is granted the
//     moment its holder lets go. A timer wakes the call at the deadline with the real-time
//     signal SIGRTMIN + 1 sent to the calling thread alone; the kernel then drops the request.
//     That signal's action is put back after.
//   - a server (FUSE, such as GlusterFS, and network filesystems): such a filesystem may not
//     cancel an interrupted wait; the server grants it later to the open that was told it
//     failed, and that open holds the lock until it is closed. So no call is ever left blocked
//     there: the lock is asked for again after short sleeps until the deadline.
bool wait_lock_for(int fd, std::string_view path, off_t start, off_t length,
                   std::chrono::milliseconds patience);
// True when the locks of `fd`'s file are kept by the kernel itself, told by the filesystem's
// type (fstatfs): the local filesystems. Any other, or one that cannot be told, waits by asking
// again. The run-time's file fault for "lock queue" on `path` makes it false, so that a test
// can take the asking way on a local folder.
bool lock_wait_queued(int fd, std::string_view path);
void release_lock(int fd, off_t start, off_t length);

}  // namespace dbf
