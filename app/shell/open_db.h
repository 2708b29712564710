// OPENDB opens the application's four tables, each in the lowest free work area under the file's
// base name, exclusively, in a fixed order; afterwards the last of them (thedetails) is current.
// A table that cannot be opened is a run-time error for the error handler to answer.
#pragma once

#include <array>
#include <string_view>

namespace app {

// The tables in opening order, paths as the system writes them (relative to the current folder).
inline constexpr std::array<std::string_view, 4> kTablePaths = {
    "data\\afrad.dbf", "data\\theday.dbf", "data\\thelist.dbf", "data\\thedetails.dbf"};

void OPENDB();

}  // namespace app
