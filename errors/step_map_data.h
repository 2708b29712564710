// The step map data of this program: the one mapped resistance (the main circuit procedure's
// address, its base line and goal) and its 1,016 step entries in registration order. The line
// steps cover consecutive relative lines without gap or overlap; heading steps own no line.
#pragma once

#include <span>
#include <string_view>

namespace errsys {

inline constexpr std::string_view kMainAddress = "Circuits\\Main\\Main\\Main";
inline constexpr int kMainBaseLine = 53;
inline constexpr std::string_view kMainGoal = "Main";

struct StepRow {
  std::u8string_view text;  // UTF-8 as written here; registered in Windows-1256
  int first = 0;            // first relative line, 0 for a heading step
  int last = 0;             // last relative line, 0 for a heading step
};

std::span<const StepRow> step_rows();

}  // namespace errsys
