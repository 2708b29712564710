#include "platform/dbf/table_locks.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/runtime/files.h"

namespace dbf {

namespace {

struct flock lock_range(off_t start, off_t length, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  fl.l_pid = 0;  // required by open-file-description locks
  return fl;
}

bool ofd_lock(int fd, int command, off_t start, off_t length, short type) {
  struct flock fl = lock_range(start, length, type);
  while (::fcntl(fd, command, &fl) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// The signal that wakes a waiting lock call, and how often it comes again after the patience ran
// out: a signal that arrives just before the call starts to wait is lost to it, the next is not.
int wake_signal() {
  return SIGRTMIN + 1;
}
constexpr long kWakeAgainNs = 10'000'000;
// Tries of a busy lock before waiting for it.
constexpr int kQuickTries = 8;
// The sleeps between two asks of the waiting way that never blocks: 1 ms, doubling up to 8 ms,
// so a lock let go is taken within about that (plus one round trip to the server).
constexpr auto kFirstAskSleep = std::chrono::milliseconds(1);
constexpr auto kLongestAskSleep = std::chrono::milliseconds(8);

// Filesystems whose byte-range locks the kernel keeps itself, so an interrupted wait is dropped.
bool kernel_keeps_locks(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case 0x2fc12fc1:  // zfs
    case 0xca451a4e:  // bcachefs
      return true;
    default:
      return false;  // FUSE, NFS, SMB, Ceph and the like, and any not known here
  }
}

bool is_busy(int error) { return error == EAGAIN || error == EACCES || error == EINTR; }

void on_wake(int) {}  // the interrupted lock call returns with EINTR; nothing else to do

timespec timespec_of(std::chrono::nanoseconds ns) {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(ns);
  return {static_cast<time_t>(s.count()), static_cast<long>((ns - s).count())};
}

// While it lives, `wake_signal()` interrupts this thread's blocking calls once `patience` has
// passed and every kWakeAgainNs after; the signal's action and this thread's mask are put back
// when it goes. armed() is false when the timer could not be made (then nothing was changed).
class WakeTimer {
 public:
  explicit WakeTimer(std::chrono::milliseconds patience) {
    struct sigaction wake {};
    wake.sa_handler = on_wake;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = 0;  // no SA_RESTART, so the lock call gives up its wait
    if (::sigaction(wake_signal(), &wake, &old_action_) != 0) return;
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, wake_signal());
    ::pthread_sigmask(SIG_UNBLOCK, &only, &old_mask_);
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = wake_signal();
    event._sigev_un._tid = ::gettid();
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
      restore();
      return;
    }
    itimerspec when{};
    when.it_value = timespec_of(patience);
    when.it_interval = {0, kWakeAgainNs};
    if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;
    if (::timer_settime(timer_, 0, &when, nullptr) != 0) {
      ::timer_delete(timer_);
      restore();
      return;
    }
    armed_ = true;
  }
  ~WakeTimer() {
    if (!armed_) return;
    // A signal the timer sent before it went is taken, by on_wake, as this call returns.
    ::timer_delete(timer_);
    restore();
  }
  WakeTimer(const WakeTimer&) = delete;
  WakeTimer& operator=(const WakeTimer&) = delete;
  bool armed() const { return armed_; }

 private:
  void restore() {
    ::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    ::sigaction(wake_signal(), &old_action_, nullptr);
  }
  struct sigaction old_action_ {};
  sigset_t old_mask_{};
  timer_t timer_{};
  bool armed_ = false;
};

}  // namespace

bool try_lock(int fd, std::string_view path, off_t start, off_t length, LockKind kind) {
  if (rt::file_fault("lock", path)) return false;
  return ofd_lock(fd, F_OFD_SETLK, start, length, kind == LockKind::Read ? F_RDLCK : F_WRLCK);
}

bool wait_lock(int fd, std::string_view path, off_t start, off_t length) {
  if (rt::file_fault("lock", path)) return false;
  return ofd_lock(fd, F_OFD_SETLKW, start, length, F_WRLCK);
}

bool wait_lock_for(int fd, std::string_view path, off_t start, off_t length,
                   std::chrono::milliseconds patience) {
  if (rt::file_fault("lock", path)) return false;
  struct flock fl = lock_range(start, length, F_WRLCK);
  // A holder of these locks lets go within a few system calls' time, as a rule: the lock is asked
  // for again a few times before the wait, which needs a timer set up and taken down, or sleeps.
  for (int tries = 0;; ++tries) {
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (!is_busy(errno)) return false;
    if (patience.count() <= 0) return false;
    if (tries == kQuickTries) break;
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  if (!lock_wait_queued(fd, path)) {
    for (auto sleep = kFirstAskSleep;;) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return false;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(sleep, deadline - now));
      sleep = std::min(sleep * 2, kLongestAskSleep);
      if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
      if (!is_busy(errno)) return false;
    }
  }
  WakeTimer timer(patience);
  if (!timer.armed()) return false;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLKW, &fl) == 0) return true;
    if (errno != EINTR || std::chrono::steady_clock::now() >= deadline) return false;
  }
}

bool lock_wait_queued(int fd, std::string_view path) {
  return !rt::file_fault("lock queue", path) && kernel_keeps_locks(fd);
}

void release_lock(int fd, off_t start, off_t length) {
  ofd_lock(fd, F_OFD_SETLK, start, length, F_UNLCK);
}

}  // namespace dbf
