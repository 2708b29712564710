/*
 * Points a routine's line reports at the top call frame, first pushing a frame it owns when the
 * top belongs to another routine.
 */
#include "app/shell/procedure_lines.h"

#include "platform/runtime/text.h"

namespace app {

ProcedureLines::ProcedureLines(std::string_view routine, int base_line) : base_(base_line) {
  const std::string name = rt::upper(routine);
  if (rt::frames().back().name != name) own_ = std::make_unique<rt::Frame>(name);
  index_ = rt::frames().size() - 1;
}

void ProcedureLines::at(int relative_line) {
  rt::frames()[index_].line = base_ + relative_line;
}

}  // namespace app
