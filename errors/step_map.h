// The step map: resistance, goal and step entries of the framework tables QZ_ESRES, QZ_ESGOAL and
// QZ_ESSTEP, and the lookup that turns a call level (routine name and line) of a bound and mapped
// routine into its call-stack line. The tables are only appended to; the lookup never fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace errsys {

// Each appends one entry, untested, and returns the new number of entries of its table.
size_t QZ_ESARES(std::string_view address, int64_t base_line);
size_t QZ_ESAGOAL(std::string_view address, std::string_view goal);
size_t QZ_ESASTEP(std::string_view address, std::string_view step, int64_t first, int64_t last);

// The call-stack line of a level: "Called From: " followed by its goal, step, resistance and line
// parts and CR LF, or an empty text when the routine is not bound or not mapped.
std::string QZ_ESMAP(std::string_view routine_name, int64_t line);

// Registers this program's step map: the main circuit procedure's resistance, goal and steps.
void register_step_map();

}  // namespace errsys
