// TempFolder is a fresh, empty folder for one test: made under the system's temporary folder (or
// a base folder given) with a name that no other test or process shares, and removed with all it
// holds when the TempFolder goes away. Only the process that made it removes it, so a forked child
// that unwinds leaves its parent's folder alone.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

class TempFolder {
 public:
  // The folder's name is `prefix` and six random characters; throws when it cannot be made.
  explicit TempFolder(std::string_view prefix,
                      const std::filesystem::path& base = std::filesystem::temp_directory_path());
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  pid_t owner_;
};

}  // namespace test
