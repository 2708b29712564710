/*
 * Keeps one process-wide registry of routines keyed by trimmed, upper-cased names, so that
 * definition, lookup, marking and declaration all agree on case and blanks. Modules define
 * routines and declare the names they call. check_called_routines then compares those declarations
 * and the start mark against the definitions. Calls go through find_routine and call_found, which
 * run the routine inside a call level and a frame named by the key. RoutineScope copies the whole
 * registry and moves it back.
 */
#include "platform/runtime/routines.h"

#include <map>
#include <unordered_map>

#include "platform/runtime/call_stack.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace rt {

namespace {

struct Registry {
  std::unordered_map<std::string, Routine> routines;
  std::string start_name;
  // Called name -> the first caller that declared it; ordered, so the message lists them in
  // name order.
  std::map<std::string, std::string> called;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Example: " Main " and "MAIN" both give the key "MAIN".
std::string key_of(std::string_view name) {
  return upper(trim(name));
}

}  // namespace

void define_routine(std::string_view name, Routine routine) {
  // try_emplace leaves the first definition in place when the key is taken.
  auto [it, added] = registry().routines.try_emplace(key_of(name), std::move(routine));
  if (!added) throw RoutineSetupError("Routine " + it->first + " is defined twice");
}

void define_routines(std::span<const RoutineEntry> table) {
  for (const RoutineEntry& entry : table) define_routine(entry.name, entry.function);
}

bool routine_exists(std::string_view name) {
  return registry().routines.count(key_of(name)) != 0;
}

Value call(std::string_view name, std::span<const Value> args) {
  std::string key;
  const Routine* routine = find_routine(name, key);
  if (!routine) fail(kErrNoFunc, 1001, "Undefined function", key);
  return call_found(key, *routine, args);
}

const Routine* find_routine(std::string_view name, std::string& key) {
  key = key_of(name);
  auto& routines = registry().routines;
  auto it = routines.find(key);
  return it == routines.end() ? nullptr : &it->second;
}

Value call_found(const std::string& key, const Routine& routine, std::span<const Value> args) {
  // Both objects live until the routine returns or throws, and are destroyed in reverse order: the
  // frame first, then the level.
  CallLevel level(key);
  Frame frame(key);
  return routine(args);
}

void mark_start_routine(std::string_view name) {
  if (registry().start_name.empty()) registry().start_name = key_of(name);
}

const std::string& start_routine() {
  return registry().start_name;
}

void declare_called_routines(std::string_view caller,
                             std::initializer_list<std::string_view> names) {
  // try_emplace keeps the first caller declared for a name; later callers of the same name are not
  // recorded.
  for (std::string_view name : names) registry().called.try_emplace(key_of(name), caller);
}

void check_called_routines() {
  std::string missing;
  auto add = [&missing](const std::string& what) {
    missing += missing.empty() ? "" : ", ";
    missing += what;
  };
  for (const auto& [name, caller] : registry().called) {
    if (!routine_exists(name)) add(name + " (called by " + caller + ")");
  }
  const std::string& start = registry().start_name;
  if (start.empty()) {
    add("the start routine (none is marked)");
  } else if (!routine_exists(start)) {
    add(start + " (the start routine)");
  }
  if (!missing.empty()) throw RoutineSetupError("Routines missing from the program: " + missing);
}

void replace_routine(std::string_view name, Routine routine) {
  registry().routines[key_of(name)] = std::move(routine);
}

struct RoutineScope::Saved {
  Registry registry;
};

// Saved holds a full copy; the destructor moves it back, dropping routines defined or replaced
// since.
RoutineScope::RoutineScope() : saved_(std::make_unique<Saved>(Saved{registry()})) {}

RoutineScope::~RoutineScope() {
  registry() = std::move(saved_->registry);
}

}  // namespace rt
