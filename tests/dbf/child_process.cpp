/*
 * Forks at construction; the child runs the body and leaves through _exit with its result, or 99
 * when the body throws, so it never unwinds into the test framework. tell writes one byte on the
 * pipe toward the other side, and wait polls the opposite pipe for up to ten seconds. join reaps
 * the child and turns a signal into a negative code.
 */
#include "tests/dbf/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

namespace dbf_test {

namespace {
constexpr int kWaitMs = 10000;
constexpr int kChildCrashed = 99;
}  // namespace

ChildProcess::ChildProcess(std::function<int(ChildProcess&)> body) {
  // Both pipes exist before the fork, so each process holds all four ends.
  if (::pipe(to_child_) != 0 || ::pipe(to_parent_) != 0) std::abort();
  pid_ = ::fork();
  if (pid_ == 0) {
    in_child_ = true;
    int code = kChildCrashed;
    try {
      code = body(*this);
    } catch (...) {
    }
    ::_exit(code);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) kill_now();
  for (int fd : {to_child_[0], to_child_[1], to_parent_[0], to_parent_[1]}) ::close(fd);
}

void ChildProcess::tell() {
  char c = 1;
  int fd = in_child_ ? to_parent_[1] : to_child_[1];
  if (::write(fd, &c, 1) != 1) return;
}

bool ChildProcess::wait() {
  int fd = in_child_ ? to_child_[0] : to_parent_[0];
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, kWaitMs) != 1) return false;
  char c = 0;
  return ::read(fd, &c, 1) == 1;
}

int ChildProcess::join() {
  int status = 0;
  if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
  // Resetting pid_ makes a later join, kill_now or signal do nothing.
  pid_ = -1;
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

void ChildProcess::kill_now() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  join();
}

void ChildProcess::signal(int sig) {
  if (pid_ > 0) ::kill(pid_, sig);
}

}  // namespace dbf_test
