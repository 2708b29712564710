// ChildProcess runs a program as a child with its own working folder, extra environment entries,
// and pipes on its standard input and output, so a test can read what it reports line by line,
// tell it to go on by closing its input, and collect its exit code.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace test {

class ChildProcess {
 public:
  // Starts `program` with `args` in `folder`; `env` entries ("NAME=value") are added to this
  // process's environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::string& folder, const std::vector<std::string>& env);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The next line of its output without the line end; nullopt at the end of its output or when
  // nothing arrives within `patience` (a safety net against a hung child, not a measurement).
  std::optional<std::string> read_line(std::chrono::seconds patience = std::chrono::seconds(60));
  // Every line up to the end of its output.
  std::vector<std::string> read_all();
  void close_input();
  // Waits for the end; the exit code, or -signal when a signal ended it.
  int wait();

 private:
  pid_t pid_ = -1;
  int in_ = -1;   // its standard input, our end
  int out_ = -1;  // its standard output, our end
  std::string pending_;
  bool waited_ = false;
  int status_ = 0;
};

}  // namespace test
