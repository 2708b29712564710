/*
 * Builds a per-test path under the system temporary folder from the prefix, process id and test
 * name, removing anything already there but not creating it.
 */
#include "tests/app/shell/temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace test {

std::filesystem::path fresh_temp_folder(std::string_view prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (std::string(prefix) + "-" + std::to_string(getpid()) + "-" + info->name());
  std::filesystem::remove_all(folder);
  return folder;
}

}  // namespace test
