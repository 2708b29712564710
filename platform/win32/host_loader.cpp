#include "platform/win32/host_loader.h"

#include <dlfcn.h>

#include <string>

#include "platform/win32/user32.h"

namespace win32 {

namespace {

// Calls a host function with exactly `params.size()` word parameters. The caller restores the
// stack on this host, so a function that takes fewer parameters is unharmed by the extra ones;
// passing exactly the count keeps the call as the caller asked for it.
int32_t call_host(void* fn, std::span<const intptr_t> p) {
  using W = intptr_t;
  intptr_t r = 0;
  switch (p.size()) {
    case 0:
      r = reinterpret_cast<W (*)()>(fn)();
      break;
    case 1:
      r = reinterpret_cast<W (*)(W)>(fn)(p[0]);
      break;
    case 2:
      r = reinterpret_cast<W (*)(W, W)>(fn)(p[0], p[1]);
      break;
    case 3:
      r = reinterpret_cast<W (*)(W, W, W)>(fn)(p[0], p[1], p[2]);
      break;
    case 4:
      r = reinterpret_cast<W (*)(W, W, W, W)>(fn)(p[0], p[1], p[2], p[3]);
      break;
    case 5:
      r = reinterpret_cast<W (*)(W, W, W, W, W)>(fn)(p[0], p[1], p[2], p[3], p[4]);
      break;
    case 6:
      r = reinterpret_cast<W (*)(W, W, W, W, W, W)>(fn)(p[0], p[1], p[2], p[3], p[4], p[5]);
      break;
    case 7:
      r = reinterpret_cast<W (*)(W, W, W, W, W, W, W)>(fn)(p[0], p[1], p[2], p[3], p[4], p[5],
                                                           p[6]);
      break;
    default:
      r = reinterpret_cast<W (*)(W, W, W, W, W, W, W, W)>(fn)(p[0], p[1], p[2], p[3], p[4], p[5],
                                                              p[6], p[7]);
      break;
  }
  return static_cast<int32_t>(r);  // the 32-bit result is the low half of the return register
}

}  // namespace

LibraryHandle HostLoader::get_module_handle(std::string_view name) {
  if (is_user32_name(name)) return kUser32Handle;
  // An empty name would name the program itself to the dynamic linker, not a library.
  if (name.empty()) return 0;
  std::string path(name);
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!h) return 0;
  // RTLD_NOLOAD still counts a reference; give it back, the module stays loaded by its owner.
  dlclose(h);
  return reinterpret_cast<LibraryHandle>(h);
}

LibraryHandle HostLoader::load_library(std::string_view name) {
  if (is_user32_name(name)) return kUser32Handle;
  if (name.empty()) return 0;
  std::string path(name);
  return reinterpret_cast<LibraryHandle>(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

Proc HostLoader::get_proc_address(LibraryHandle library, std::string_view name) {
  if (library == kUser32Handle) return user32_proc(name);
  std::string symbol(name);
  void* fn = dlsym(reinterpret_cast<void*>(library), symbol.c_str());
  if (!fn) return {};
  return [fn](std::span<const intptr_t> params) { return call_host(fn, params); };
}

bool HostLoader::free_library(LibraryHandle library) {
  if (library == kUser32Handle) return true;
  return dlclose(reinterpret_cast<void*>(library)) == 0;
}

}  // namespace win32
