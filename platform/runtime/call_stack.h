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

// How deep calls may nest: the routine calls running at once, by name or by address, counted
// together with the operands that the texts they evaluate nest inside one another, since each
// of those takes stack as a call does. Past it the call (or operand) that would go deeper fails
// with a run-time error, so a routine that calls itself without end ends in that error instead
// of a stack overflow. Measured per level: a call by name or by address takes about 1 KB of stack
// in the normal build and 8.3 KB in the sanitizer build, a method calling itself through a dotted
// member expression 1.6 KB and 11.9 KB, a nested operand 0.6 KB and 7.2 KB. At the limit the
// sanitizer build has so used at most 2.4 MB of the default 8 MB stack; the rest is left to the
// error handler, which runs at the deepest level, and to the forms' event loops between calls.
inline constexpr size_t kMaxCallDepth = 200;

// One level deeper for the life of the guard. Past kMaxCallDepth it raises the depth error
// naming `what` instead. The error block then runs with a few levels more, for the calls of
// the error handler; an error handler that goes past those too gets the error thrown at once.
class CallLevel {
 public:
  explicit CallLevel(std::string_view what);
  ~CallLevel();
  CallLevel(const CallLevel&) = delete;
  CallLevel& operator=(const CallLevel&) = delete;
};

// The levels of CallLevel guards alive now.
size_t call_depth();
// Part of reset_for_tests: no level, and the limit without the error handler's levels.
void reset_call_depth();

// Internal: the frames, outermost first.
std::vector<FrameData>& frames();

}  // namespace rt
