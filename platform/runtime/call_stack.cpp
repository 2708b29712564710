#include "platform/runtime/call_stack.h"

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

}  // namespace rt
