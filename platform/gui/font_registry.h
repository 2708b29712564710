// The kit's font definitions: one per distinct name, size and weight that a control asked for,
// shared by every control that uses it, until erased before a fatal end.
#pragma once

#include <QFont>
#include <cstddef>
#include <string>

namespace gui::detail {

// The font for a control; an empty name or a size of 0 keeps the kit's default for that part.
QFont kit_font(const std::string& name, int size, bool bold);
// Erases one definition by name (every size), or all; returns how many went.
std::size_t erase_font(const std::string& name);
void erase_all_fonts();
std::size_t font_count();

}  // namespace gui::detail
