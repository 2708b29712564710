// Makes the working folder of a new user: data/ with the four tables (the task template in
// thelist) and Image/ with the two background pictures. What exists already is kept as it is: a
// table or picture is only ever written where none was.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace workfolder {

struct Outcome {
  std::vector<std::string> made;    // files written, relative to the folder
  std::vector<std::string> kept;    // files that existed and were left alone
  std::vector<std::string> failed;  // files that could not be written
  bool ok() const { return failed.empty(); }
};

// Needs a Qt GUI application object for the pictures.
Outcome make_work_folder(const std::filesystem::path& folder);

}  // namespace workfolder
