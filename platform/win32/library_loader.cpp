/*
 * Routes the Win32 names to the LibraryLoader in force: a static HostLoader unless set_loader has
 * installed a replacement. GetProcAddress and FreeLibrary turn away handle 0 before any loader
 * sees it.
 */
#include "platform/win32/library_loader.h"

#include "platform/win32/host_loader.h"
#include "platform/win32/reset_for_tests.h"

namespace win32 {

namespace {
LibraryLoader*& installed() {
  static LibraryLoader* replacement = nullptr;
  return replacement;
}
}  // namespace

LibraryLoader& loader() {
  static HostLoader host;
  return installed() ? *installed() : host;
}

LibraryLoader* set_loader(LibraryLoader* replacement) {
  // Read before the swap, so the result is never null: with no replacement installed it is the
  // host loader.
  LibraryLoader* previous = &loader();
  installed() = replacement;
  return previous;
}

void reset_for_tests() {
  installed() = nullptr;
  detail::reset_text_handles();
}

LibraryHandle GetModuleHandleA(std::string_view name) {
  return loader().get_module_handle(name);
}
LibraryHandle LoadLibraryA(std::string_view name) {
  return loader().load_library(name);
}
Proc GetProcAddress(LibraryHandle library, std::string_view name) {
  if (library == 0) return {};
  return loader().get_proc_address(library, name);
}
bool FreeLibrary(LibraryHandle library) {
  if (library == 0) return false;
  return loader().free_library(library);
}

}  // namespace win32
