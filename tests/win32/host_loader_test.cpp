// The host loader over the dynamic linker: modules already loaded are found without a reference,
// libraries load and free by name, exports are called with exactly the parameters given.
#include "platform/win32/host_loader.h"

#include <gtest/gtest.h>

#include "platform/win32/user32.h"

namespace {

TEST(HostLoaderTest, FindsALoadedModuleWithoutLoadingIt) {
  win32::HostLoader host;
  EXPECT_NE(host.get_module_handle("libc.so.6"), 0u);
  EXPECT_EQ(host.get_module_handle("libz-not-a-library.so"), 0u);
  EXPECT_EQ(host.get_module_handle(""), 0u);
}

TEST(HostLoaderTest, LoadsCallsAndFreesALibrary) {
  win32::HostLoader host;
  const win32::LibraryHandle libm = host.load_library("libm.so.6");
  ASSERT_NE(libm, 0u);
  EXPECT_TRUE(host.get_proc_address(libm, "ilogb"));
  EXPECT_FALSE(host.get_proc_address(libm, "no_such_export"));
  EXPECT_TRUE(host.free_library(libm));
  EXPECT_EQ(host.load_library("no-such-library.so.9"), 0u);
}

TEST(HostLoaderTest, CallsWithTheGivenParameters) {
  win32::HostLoader host;
  const win32::LibraryHandle libc = host.get_module_handle("libc.so.6");
  win32::Proc abs_fn = host.get_proc_address(libc, "abs");
  ASSERT_TRUE(abs_fn);
  const intptr_t minus_five[] = {-5};
  EXPECT_EQ(abs_fn(minus_five), 5);
  win32::Proc strlen_fn = host.get_proc_address(libc, "strlen");
  const char text[] = "eight ch";
  const intptr_t address[] = {reinterpret_cast<intptr_t>(text)};
  EXPECT_EQ(strlen_fn(address), 8);
}

TEST(HostLoaderTest, TheBuiltInUser32IsAlwaysThereUnderEitherName) {
  win32::HostLoader host;
  for (const char* name : {"USER32.DLL", "user32.dll", "User32"}) {
    EXPECT_EQ(host.get_module_handle(name), win32::kUser32Handle) << name;
    EXPECT_EQ(host.load_library(name), win32::kUser32Handle) << name;
  }
  EXPECT_TRUE(host.get_proc_address(win32::kUser32Handle, "GetWindowLongA"));
  EXPECT_TRUE(host.get_proc_address(win32::kUser32Handle, "SetWindowLongA"));
  // Only the "A" names are exported, as by the system's own library.
  EXPECT_FALSE(host.get_proc_address(win32::kUser32Handle, "GetWindowLong"));
  EXPECT_FALSE(host.get_proc_address(win32::kUser32Handle, "MessageBoxA"));
  EXPECT_TRUE(host.free_library(win32::kUser32Handle));
  EXPECT_EQ(host.get_module_handle("USER32.DLL"), win32::kUser32Handle);
}

TEST(LibraryCallsTest, HandleZeroIsNoLibrary) {
  // dlsym on a null handle would search every loaded library; the Win32 calls refuse it.
  EXPECT_FALSE(win32::GetProcAddress(0, "strlen"));
  EXPECT_FALSE(win32::FreeLibrary(0));
}

}  // namespace
