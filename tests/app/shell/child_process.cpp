/*
 * Starts a program as a child with pipes on its standard input and output, reads its output line
 * by line and collects its exit status. The constructor wires the pipes and keeps only the
 * parent's ends in in_ and out_. read_line keeps partial reads in pending_ between calls. A test
 * usually calls close_input so a child reading its input can finish, then read_all, then wait. The
 * destructor closes both ends and kills and reaps a child that wait never collected.
 */
#include "tests/app/shell/child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& folder, const std::vector<std::string>& env) {
  int to_child[2];
  int from_child[2];
  // A failed pipe leaves pid_ at -1, so started() is false and wait() gives -1.
  if (pipe(to_child) != 0) return;
  if (pipe(from_child) != 0) {
    ::close(to_child[0]);
    ::close(to_child[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  // The child must not hold the write end of its own input, or closing in_ would never bring it
  // end of input.
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  std::vector<std::string> env_all;
  for (char** e = environ; *e; ++e) env_all.emplace_back(*e);
  env_all.insert(env_all.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& e : env_all) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_all = {program};
  argv_all.insert(argv_all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_all) argv.push_back(a.data());
  argv.push_back(nullptr);

  // argv and envp point into argv_all and env_all, so those strings must stay alive through this
  // call.
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  in_ = to_child[1];
  out_ = from_child[0];
}

ChildProcess::~ChildProcess() {
  close_input();
  if (out_ >= 0) ::close(out_);
  if (pid_ > 0 && !waited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<std::string> ChildProcess::read_line(std::chrono::seconds patience) {
  while (true) {
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    if (out_ < 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    // Patience in seconds becomes milliseconds for poll: 60 gives 60000. A timeout or poll error
    // returns nullopt but keeps pending_ for the next call.
    if (poll(&p, 1, static_cast<int>(patience.count() * 1000)) <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    // At end of output a last line without a newline still comes back once; the following call
    // finds out_ closed and returns nullopt.
    if (n <= 0) {
      ::close(out_);
      out_ = -1;
      if (pending_.empty()) return std::nullopt;
      pending_ += '\n';
      continue;
    }
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

std::vector<std::string> ChildProcess::read_all() {
  std::vector<std::string> lines;
  while (auto line = read_line()) lines.push_back(*line);
  return lines;
}

void ChildProcess::close_input() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

int ChildProcess::wait() {
  if (pid_ <= 0) return -1;
  if (!waited_) {
    waitpid(pid_, &status_, 0);
    waited_ = true;
  }
  // A child that exits with 3 gives 3; one ended by SIGKILL gives -9.
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  return WIFSIGNALED(status_) ? -WTERMSIG(status_) : -1;
}

}  // namespace test
