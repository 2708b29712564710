// ChildProcess runs a function in a forked process, for tests of what the engine does between
// processes. The two sides step each other through a pair of pipes; the child ends with the
// function's result as its exit code and never returns into the test framework.
#pragma once

#include <sys/types.h>

#include <functional>

namespace dbf_test {

class ChildProcess {
 public:
  explicit ChildProcess(std::function<int(ChildProcess&)> body);
  ~ChildProcess();  // kills a child that is still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Either side: tell the other side to go on; wait until the other side tells (false after
  // 10 seconds without word, or when the other side has gone).
  void tell();
  bool wait();
  // Parent side: the child's exit code (-signal number when a signal ended it).
  int join();
  void kill_now();
  // Sends `sig` to the child (SIGSTOP and SIGCONT stop and continue it); also from a process
  // forked after it.
  void signal(int sig);

 private:
  pid_t pid_ = -1;
  bool in_child_ = false;
  int to_child_[2] = {-1, -1};
  int to_parent_[2] = {-1, -1};
};

}  // namespace dbf_test
