/*
 * Stands in for the system library loader. Each library's handle is its position plus 100, so 0
 * stays the "not found" answer and find maps a handle back. get_module_handle answers only
 * preloaded libraries or ones holding references. load_library counts every call and adds a
 * reference. get_proc_address records each lookup and returns a closure that logs the call, runs
 * the hook and returns result_. free_library gives back one reference.
 */
#include "tests/app/shell/fake_library_loader.h"

#include <algorithm>

namespace test {

namespace {
constexpr win32::LibraryHandle kFirstHandle = 100;
}  // namespace

void FakeLibraryLoader::add_library(const std::string& name, std::vector<std::string> exports,
                                    bool preloaded) {
  libraries_.push_back({name, std::move(exports), preloaded, 0});
}

FakeLibraryLoader::Library* FakeLibraryLoader::find(win32::LibraryHandle h) {
  // Handle 103 reaches libraries_[3]; 0, anything below 100 or past the end gives null.
  if (h < kFirstHandle || h - kFirstHandle >= libraries_.size()) return nullptr;
  return &libraries_[h - kFirstHandle];
}

win32::LibraryHandle FakeLibraryLoader::get_module_handle(std::string_view name) {
  for (size_t i = 0; i < libraries_.size(); ++i) {
    const Library& l = libraries_[i];
    if (l.name == name && (l.preloaded || l.references > 0)) return kFirstHandle + i;
  }
  return 0;
}

win32::LibraryHandle FakeLibraryLoader::load_library(std::string_view name) {
  // Counted before the search, so loads of unknown names count too.
  ++loads_;
  for (size_t i = 0; i < libraries_.size(); ++i) {
    if (libraries_[i].name == name) {
      ++libraries_[i].references;
      return kFirstHandle + i;
    }
  }
  return 0;
}

win32::Proc FakeLibraryLoader::get_proc_address(win32::LibraryHandle library,
                                                std::string_view name) {
  lookups_.emplace_back(name);
  Library* l = find(library);
  if (!l || std::find(l->exports.begin(), l->exports.end(), name) == l->exports.end()) return {};
  // The closure captures this, so the loader must outlive any Proc it hands out.
  return [this, fn = std::string(name)](std::span<const intptr_t> params) {
    calls_.push_back({fn, {params.begin(), params.end()}});
    if (on_call_) on_call_(calls_.back());
    return result_;
  };
}

bool FakeLibraryLoader::free_library(win32::LibraryHandle library) {
  Library* l = find(library);
  // A free with no reference left fails without recording, so freed_ lists only frees that took a
  // reference back.
  if (!l || l->references == 0) return false;
  --l->references;
  freed_.push_back(l->name);
  return true;
}

int FakeLibraryLoader::references(const std::string& name) const {
  for (const Library& l : libraries_) {
    if (l.name == name) return l.references;
  }
  return -1;
}

}  // namespace test
