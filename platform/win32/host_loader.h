// HostLoader reaches the host's shared libraries through the dynamic linker (dlopen, dlsym,
// dlclose) and answers for the built-in "USER32.DLL" itself. The built-in library counts as always
// loaded, so it is never loaded, referenced or freed through the dynamic linker.
#pragma once

#include "platform/win32/library_loader.h"

namespace win32 {

class HostLoader : public LibraryLoader {
 public:
  LibraryHandle get_module_handle(std::string_view name) override;
  LibraryHandle load_library(std::string_view name) override;
  Proc get_proc_address(LibraryHandle library, std::string_view name) override;
  bool free_library(LibraryHandle library) override;
};

}  // namespace win32
