// The library calls' reset for tests puts every static of platform/win32 back as a fresh process
// has it: each case below dirties one through the layer's own calls.
#include "platform/win32/reset_for_tests.h"

#include <gtest/gtest.h>

#include "platform/win32/library_loader.h"
#include "platform/win32/text_addresses.h"
#include "tests/reset_cases.h"

namespace {

using reset_test::ResetCase;

class NoLibraries : public win32::LibraryLoader {
 public:
  win32::LibraryHandle get_module_handle(std::string_view) override { return 0; }
  win32::LibraryHandle load_library(std::string_view) override { return 0; }
  win32::Proc get_proc_address(win32::LibraryHandle, std::string_view) override { return {}; }
  bool free_library(win32::LibraryHandle) override { return false; }
};

TEST(Win32Reset, PutsEveryStaticOfTheLayerBack) {
  win32::reset_for_tests();
  NoLibraries test_loader;
  int32_t handle = 0;
  const std::vector<ResetCase> cases = {
      {"loader in force", [&] { win32::set_loader(&test_loader); },
       [&] { return &win32::loader() != &test_loader; }},
      {"text handles", [&] { handle = win32::text_handle("left over"); },
       [&] { return handle == 0 || win32::text_address(handle) == nullptr; }},
  };
  reset_test::expect_reset_clears(cases, win32::reset_for_tests);
  // The ring starts again at its first slot, and no handle of before names its text.
  const int32_t again = win32::text_handle("again");
  EXPECT_NE(again, handle);
  EXPECT_STREQ(win32::text_address(again), "again");
  win32::reset_for_tests();
}

}  // namespace
