// A LibraryLoader for tests: libraries are names with exported functions that record how they
// were called. Libraries marked as loaded by the process are found by get_module_handle; the
// others are loaded and freed with reference counts the test can read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/library_loader.h"

namespace test {

struct CallRecord {
  std::string function;          // the export that was called
  std::vector<intptr_t> params;  // what it received
};

class FakeLibraryLoader : public win32::LibraryLoader {
 public:
  // Adds a library; `preloaded` ones count as loaded by the process already.
  void add_library(const std::string& name, std::vector<std::string> exports,
                   bool preloaded = false);
  // Makes every export of every library answer with this result.
  void set_result(int32_t result) { result_ = result; }
  // Runs inside every call, while the parameters (text addresses too) are valid.
  void set_on_call(std::function<void(const CallRecord&)> fn) { on_call_ = std::move(fn); }

  win32::LibraryHandle get_module_handle(std::string_view name) override;
  win32::LibraryHandle load_library(std::string_view name) override;
  win32::Proc get_proc_address(win32::LibraryHandle library, std::string_view name) override;
  bool free_library(win32::LibraryHandle library) override;

  int references(const std::string& name) const;
  const std::vector<CallRecord>& calls() const { return calls_; }
  const std::vector<std::string>& lookups() const { return lookups_; }
  const std::vector<std::string>& freed() const { return freed_; }
  size_t loads() const { return loads_; }

 private:
  struct Library {
    std::string name;
    std::vector<std::string> exports;
    bool preloaded = false;
    int references = 0;
  };
  std::vector<Library> libraries_;  // handle = position + 100
  std::vector<CallRecord> calls_;
  std::vector<std::string> lookups_;
  std::vector<std::string> freed_;
  size_t loads_ = 0;
  int32_t result_ = 7;
  std::function<void(const CallRecord&)> on_call_;

  Library* find(win32::LibraryHandle h);
};

// Installs a loader for the life of the guard.
class ScopedLoader {
 public:
  explicit ScopedLoader(win32::LibraryLoader* l) : previous_(win32::set_loader(l)) {}
  ~ScopedLoader() { win32::set_loader(previous_); }
  ScopedLoader(const ScopedLoader&) = delete;
  ScopedLoader& operator=(const ScopedLoader&) = delete;

 private:
  win32::LibraryLoader* previous_;
};

}  // namespace test
