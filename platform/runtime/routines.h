// The routine registry: routines callable by name, names compared without regard to case. Every
// module registers its routines at start-up from a table of its names; call texts and expressions
// reach only these. A name is defined once: a second definition is refused, so two modules can
// never silently take the same name. The names a module calls by name are declared too, so a
// program that lacks one fails at start-up naming it instead of finding nothing later.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/routine_adapter.h"
#include "platform/runtime/value.h"

namespace rt {

using Routine = std::function<Value(std::span<const Value> args)>;

// A second definition of a name, or a called name that nothing defines: faults of the program's
// make-up, not of its run, so they are no run-time errors for the error block to default.
class RoutineSetupError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Defines a routine; throws RoutineSetupError naming it when the name is already defined.
void define_routine(std::string_view name, Routine routine);

// One row of a module's table of routines: its name and its adapted function (see
// routine_adapter.h: `{"QZ_NEWR", routine<QZ_NEWR>}`).
struct RoutineEntry {
  const char* name;
  RoutineFunction function;
};
void define_routines(std::span<const RoutineEntry> table);
inline void define_routines(std::initializer_list<RoutineEntry> table) {
  define_routines(std::span<const RoutineEntry>(table.begin(), table.size()));
}

bool routine_exists(std::string_view name);
// Calls a routine by name inside a frame of that name; an unknown name raises a run-time error.
Value call(std::string_view name, std::span<const Value> args = {});
// A routine found once for code that calls it many times: its entry (null when no routine has the
// name) and `key`, the name its frame takes. The entry stays valid while the routine is defined.
const Routine* find_routine(std::string_view name, std::string& key);
// Calls a found routine inside a frame named `key`, as call() does.
Value call_found(const std::string& key, const Routine& routine, std::span<const Value> args);
inline Value call(std::string_view name, std::initializer_list<Value> args) {
  return call(name, std::span<const Value>(args.begin(), args.size()));
}

// The argument at `i` (0-based), nil when missing.
inline const Value& arg(std::span<const Value> args, size_t i) {
  static const Value nil;
  return i < args.size() ? args[i] : nil;
}

// The first routine marked as the start routine becomes the program's entry; later marks are
// ignored.
void mark_start_routine(std::string_view name);
const std::string& start_routine();

// Declares routines that `caller` (a module or routine, for the message) calls by name.
void declare_called_routines(std::string_view caller,
                             std::initializer_list<std::string_view> names);
// Throws RoutineSetupError naming every declared routine that is not defined (and the one that
// calls it), and a missing start routine. The program runs it once every module has registered.
void check_called_routines();

// For tests: replaces a routine, or defines it when there is none.
void replace_routine(std::string_view name, Routine routine);
// For tests: the registry as it is at construction (routines, the start routine's mark and the
// declared calls) is put back at destruction, so a test leaves the registry as it found it.
class RoutineScope {
 public:
  RoutineScope();
  ~RoutineScope();
  RoutineScope(const RoutineScope&) = delete;
  RoutineScope& operator=(const RoutineScope&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace rt
