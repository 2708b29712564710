// The console sink: the program has no console window, so console output is kept in memory
// (bounded) where tests read it back, and is otherwise seen by nobody.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

void console_print(std::string_view line);  // one line
void console_clear();                       // the screen is cleared
std::vector<std::string> console_lines();
void console_reset();
// Number of times anything touched the console since the last reset.
size_t console_touches();

}  // namespace rt
