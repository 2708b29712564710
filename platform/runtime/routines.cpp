#include "platform/runtime/routines.h"

#include <unordered_map>

#include "platform/runtime/call_stack.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace rt {

namespace {
std::unordered_map<std::string, Routine>& registry() {
  static std::unordered_map<std::string, Routine> table;
  return table;
}
std::string& start_name() {
  static std::string name;
  return name;
}
}  // namespace

void define_routine(std::string_view name, Routine routine) {
  registry()[upper(trim(name))] = std::move(routine);
}

bool routine_exists(std::string_view name) {
  return registry().count(upper(trim(name))) != 0;
}

Value call(std::string_view name, std::span<const Value> args) {
  std::string key = upper(trim(name));
  auto it = registry().find(key);
  if (it == registry().end()) {
    Error e;
    e.gen_code = kErrNoFunc;
    e.sub_code = 1001;
    e.subsystem = "BASE";
    e.description = "Undefined function";
    e.operation = key;
    raise(std::move(e));
    return {};
  }
  Frame frame(key);
  return it->second(args);
}

void mark_start_routine(std::string_view name) {
  if (start_name().empty()) start_name() = upper(trim(name));
}

const std::string& start_routine() {
  return start_name();
}

}  // namespace rt
