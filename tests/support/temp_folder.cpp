/*
 * Makes the folder with mkdtemp from the prefix and six X's under the base, and records the id of
 * the process that made it. The destructor removes the folder and all it holds only in that
 * process. It reports a failure on stderr and does not throw.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace test {

TempFolder::TempFolder(std::string_view prefix, const std::filesystem::path& base)
    : owner_(::getpid()) {
  std::string pattern = (base / (std::string(prefix) + "_XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (::getpid() != owner_) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  // Said aloud, since what stays behind fills the temporary folder unseen.
  if (ec) std::fprintf(stderr, "cannot remove %s: %s\n", path_.c_str(), ec.message().c_str());
}

}  // namespace test
