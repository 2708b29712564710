/*
 * Names a per-user folder in XDG_RUNTIME_DIR when that variable is unset or empty. The folder is
 * runtime-<uid> under the system's temporary folder, or under /tmp when that can't be found. It is
 * kept only if private_folder accepts it.
 */
#include "platform/gui/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace gui {

namespace {

// A folder of this user's alone, as Qt wants it.
bool private_folder(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
    return false;
  }
  // Any other mode is forced to 0700; if chmod fails the folder is refused and the variable stays
  // unset.
  return (info.st_mode & 0777) == 0700 || ::chmod(path.c_str(), 0700) == 0;
}

}  // namespace

void prepare_runtime_folder() {
  const char* given = std::getenv("XDG_RUNTIME_DIR");
  if (given != nullptr && *given != '\0') return;
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  const std::string path = (temp / ("runtime-" + std::to_string(::getuid()))).string();
  ::mkdir(path.c_str(), 0700);
  if (private_folder(path)) ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}

}  // namespace gui
