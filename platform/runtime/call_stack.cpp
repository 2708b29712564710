#include "platform/runtime/call_stack.h"

#include "platform/runtime/error.h"

namespace rt {

// Frame 0 is the process root: it has no name and holds the privates made outside any routine.
std::vector<FrameData>& frames() {
  static std::vector<FrameData> stack(1);
  return stack;
}

Frame::Frame(std::string name) : index_(frames().size()) {
  frames().push_back(FrameData{std::move(name), 0, {}});
}

Frame::~Frame() {
  frames().resize(index_);
}

void Frame::line(int n) {
  frames()[index_].line = n;
}

StackLevel proc_level(size_t level) {
  auto& f = frames();
  if (level + 1 >= f.size()) return {};
  const FrameData& d = f[f.size() - 1 - level];
  return {d.name, d.line};
}

size_t stack_depth() {
  return frames().size() - 1;
}

namespace {

// Levels the error block may go deeper than kMaxCallDepth while it handles the depth error.
constexpr size_t kHandlerLevels = 32;
constexpr int kSubCallDepth = 1450;

struct Depth {
  size_t levels = 0;
  size_t limit = kMaxCallDepth;
};

Depth& depth() {
  static Depth d;
  return d;
}

[[noreturn]] void too_deep(std::string_view what) {
  Error e;
  e.gen_code = kErrCallDepth;
  e.sub_code = kSubCallDepth;
  e.subsystem = "BASE";
  e.description = "Calls nested too deep";
  e.operation = std::string(what) + ": calls nested more than " + std::to_string(kMaxCallDepth) +
                " levels deep";
  Depth& d = depth();
  if (d.limit != kMaxCallDepth) throw ErrorThrown(std::move(e));  // the handler went too deep
  struct Lifted {
    Lifted() { depth().limit = kMaxCallDepth + kHandlerLevels; }
    ~Lifted() { depth().limit = kMaxCallDepth; }
  } lifted;
  raise(std::move(e));
  throw ErrorThrown(Error{});  // raise() never returns for an error that cannot default
}

}  // namespace

CallLevel::CallLevel(std::string_view what) {
  Depth& d = depth();
  if (d.levels >= d.limit) too_deep(what);
  ++d.levels;
}

CallLevel::~CallLevel() {
  Depth& d = depth();
  if (d.levels > 0) --d.levels;  // none after a reset for tests that a guard outlived
}

size_t call_depth() {
  return depth().levels;
}

void reset_call_depth() {
  depth() = Depth{};
}

}  // namespace rt
