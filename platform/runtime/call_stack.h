// The call stack: one Frame per running routine, innermost last. A frame carries the routine's
// name, its current line and its private variables. The error handler walks it level by level.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace rt {

struct FrameData {
  std::string name;
  int line = 0;
  std::map<std::string, Value, std::less<>> privates;  // upper-cased names
};

// Pushes a frame for the life of the guard.
class Frame {
 public:
  explicit Frame(std::string name);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  // Sets the frame's current line (what the call-stack query reports for it).
  void line(int n);

 private:
  size_t index_;
};

struct StackLevel {
  std::string name;
  int line = 0;
};

// Level 0 is the innermost running routine; levels past the outermost give an empty name.
StackLevel proc_level(size_t level);
size_t stack_depth();

// Internal: the frames, outermost first.
std::vector<FrameData>& frames();

}  // namespace rt
