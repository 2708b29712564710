/*
 * Holds the step rows as a constant array compiled in from the data file.
 */
#include "errors/step_map_data.h"

namespace errsys {

namespace {
constexpr StepRow kStepRows[] = {
#include "errors/step_map_data.inc"
};
}  // namespace

std::span<const StepRow> step_rows() {
  return kStepRows;
}

}  // namespace errsys
