// The Windows library calls by name: GetModuleHandleA, LoadLibraryA, GetProcAddress and
// FreeLibrary over a replaceable LibraryLoader. The default loader reaches the host's shared
// libraries and the built-in "USER32.DLL"; tests install a loader of their own. A handle of 0 is
// never a library, and an empty Proc is never a function.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace win32 {

using LibraryHandle = uintptr_t;

// An exported function. It receives exactly the parameters it is called with, as host words (a
// text argument arrives as the address of its zero-terminated bytes), and returns its 32-bit
// result.
using Proc = std::function<int32_t(std::span<const intptr_t> params)>;

// The most parameters a by-name call passes.
inline constexpr size_t kMaxParams = 8;

class LibraryLoader {
 public:
  virtual ~LibraryLoader() = default;
  // A module the process has loaded already, without taking a reference; 0 when there is none.
  virtual LibraryHandle get_module_handle(std::string_view name) = 0;
  // Loads a library (one more reference); 0 when it cannot be loaded.
  virtual LibraryHandle load_library(std::string_view name) = 0;
  // An exported function by its exact name; empty when the library has none of that name.
  virtual Proc get_proc_address(LibraryHandle library, std::string_view name) = 0;
  // Gives back one reference taken by load_library.
  virtual bool free_library(LibraryHandle library) = 0;
};

// The loader in force: the host loader unless a test installed another. set_loader(nullptr)
// restores the host loader; it returns the loader that was in force.
LibraryLoader& loader();
LibraryLoader* set_loader(LibraryLoader* replacement);

// The Win32 names, through the loader in force.
LibraryHandle GetModuleHandleA(std::string_view name);
LibraryHandle LoadLibraryA(std::string_view name);
Proc GetProcAddress(LibraryHandle library, std::string_view name);
bool FreeLibrary(LibraryHandle library);

}  // namespace win32
