// A fresh, empty folder under the system's temporary folder for the running test, named after
// the process and the test so that parallel test processes never share one.
#pragma once

#include <filesystem>
#include <string_view>

namespace test {

std::filesystem::path fresh_temp_folder(std::string_view prefix);

}  // namespace test
