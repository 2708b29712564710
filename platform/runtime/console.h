// The console sink: the program has no console window, so console output is kept in memory
// (bounded) where tests read it back, and is otherwise seen by nobody.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

void console_print(std::string_view line);  // one line
void console_clear();                       // the screen is cleared
// The colour of later output, as the run-time writes it ("BG+/RB"); the sink only remembers it.
void console_set_color(std::string_view color);
std::string console_color();
std::vector<std::string> console_lines();
void console_reset();
// Number of times anything touched the console since the last reset.
size_t console_touches();

}  // namespace rt
