#include "platform/dbf/table_locks.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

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
// Tries of a busy lock before waiting for it in the kernel's queue.
constexpr int kQuickTries = 8;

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
  // for again a few times before the wait in the kernel's queue, which needs a timer set up and
  // taken down and a sleep.
  for (int tries = 0;; ++tries) {
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
    if (patience.count() <= 0) return false;
    if (tries == kQuickTries) break;
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  WakeTimer timer(patience);
  if (!timer.armed()) return false;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLKW, &fl) == 0) return true;
    if (errno != EINTR || std::chrono::steady_clock::now() >= deadline) return false;
  }
}

void release_lock(int fd, off_t start, off_t length) {
  ofd_lock(fd, F_OFD_SETLK, start, length, F_UNLCK);
}

}  // namespace dbf
