// Makes the working folder of a new user: data/ with the four tables (the task template in
// thelist) and Image/ with the two background pictures. What exists already is kept as it is: a
// table or picture is only ever written where none was. The tables carry the language driver mark
// of Windows-1256, so other tools read their Arabic texts without being told the code page.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/workfolder/outcome.h"

namespace workfolder {

// Needs a Qt GUI application object for the pictures.
Outcome make_work_folder(const std::filesystem::path& folder);

// The command line of make-workfolder (the arguments after the program's name): "-h" or
// "--help" prints the usage to `out` and makes nothing (exit code 0); an argument that starts
// with "-" and is no option is refused on `err` (exit code 2); else the folder given (the current
// one when none is) is made, each file told on `out` and each failure on `err` (exit code 1).
// "--shared" with a folder writes the two empty shared tables there instead.
int run_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace workfolder
