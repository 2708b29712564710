// What the set-up program did with the files of a folder: each one written, kept because it was
// there already, or failed, by its name within the folder. A file that exists is never written.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace workfolder {

struct Outcome {
  std::vector<std::string> made;    // files written, relative to the folder
  std::vector<std::string> kept;    // files that existed and were left alone
  std::vector<std::string> failed;  // files that could not be written
  bool ok() const { return failed.empty(); }
};

// Writes the file at `path` with `make` unless it exists, and counts it in `out` under `name`.
inline void make_unless_there(const std::filesystem::path& path, const std::string& name,
                              const std::function<bool()>& make, Outcome& out) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    out.kept.push_back(name);
    return;
  }
  (make() ? out.made : out.failed).push_back(name);
}

}  // namespace workfolder
