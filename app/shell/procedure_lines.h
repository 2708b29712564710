// ProcedureLines reports the line of the statement a routine is executing, as its call-stack
// level shows it to the error handler: base line + the statement's relative line. It works on the
// frame that the routine registry pushed for the running routine, or on a frame of its own when
// the routine was called directly.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/call_stack.h"

namespace app {

class ProcedureLines {
 public:
  ProcedureLines(std::string_view routine, int base_line);
  ProcedureLines(const ProcedureLines&) = delete;
  ProcedureLines& operator=(const ProcedureLines&) = delete;

  // The routine is now at this relative line.
  void at(int relative_line);

 private:
  size_t index_;  // the frame's position on the call stack
  int base_;
  std::unique_ptr<rt::Frame> own_;
};

}  // namespace app
