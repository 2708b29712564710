#include "platform/runtime/error.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace rt {

namespace {
ErrorBlock& block_slot() {
  static ErrorBlock block;
  return block;
}
// The program's exit: flush what is buffered and end the process.
void end_process(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}
ExitFunction& exit_slot() {
  static ExitFunction fn = end_process;
  return fn;
}
std::vector<std::function<void()>>& end_work() {
  static std::vector<std::function<void()>> work;
  return work;
}
}  // namespace

const char* ErrorThrown::what() const noexcept {
  what_ = error.description.text();
  if (!error.operation.empty()) what_ += ": " + error.operation;
  if (!error.filename.empty()) what_ += ": " + error.filename;
  return what_.c_str();
}

ErrorBlock set_error_block(ErrorBlock block) {
  ErrorBlock old = std::move(block_slot());
  block_slot() = std::move(block);
  return old;
}

const ErrorBlock& error_block() {
  return block_slot();
}

Value raise(Error e) {
  if (!block_slot()) throw ErrorThrown(std::move(e));
  ErrorBlock block = block_slot();  // the block may replace itself while it runs
  Value answer = block(e);
  if (!e.can_default) throw ErrorThrown(std::move(e));
  return answer;
}

void fail(int gen_code, int sub_code, std::string description, std::string operation) {
  Error e;
  e.gen_code = gen_code;
  e.sub_code = sub_code;
  e.subsystem = "BASE";
  e.description = std::move(description);
  e.operation = std::move(operation);
  raise(std::move(e));
  throw ErrorThrown(Error{});  // raise() never returns for an error that cannot default
}

void quit() {
  throw QuitRequest();
}

void add_end_work(std::function<void()> work) {
  end_work().push_back(std::move(work));
}

void run_end_work() {
  auto& work = end_work();
  for (auto it = work.rbegin(); it != work.rend(); ++it) (*it)();
}

void reset_error_handling() {
  block_slot() = nullptr;
  exit_slot() = end_process;
  end_work().clear();
}

ExitFunction set_exit_function(ExitFunction fn) {
  ExitFunction old = std::move(exit_slot());
  exit_slot() = std::move(fn);
  return old;
}

void process_exit(int code) {
  run_end_work();
  exit_slot()(code);
  throw ProcessExit(code);  // a test's exit function returned: unwind to the test
}

int process_entry(const std::function<void()>& body) {
  try {
    try {
      body();
    } catch (const QuitRequest&) {
      // every running routine has unwound; the end work follows in process_exit
    }
    process_exit(0);
  } catch (const ProcessExit& e) {
    return e.exit_code;
  }
}

}  // namespace rt
