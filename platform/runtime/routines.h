// The routine registry: routines callable by name, names compared without regard to case. Every
// module registers its routines at start-up; call texts and expressions reach only these.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace rt {

using Routine = std::function<Value(std::span<const Value> args)>;

void define_routine(std::string_view name, Routine routine);
bool routine_exists(std::string_view name);
// Calls a routine by name inside a frame of that name; an unknown name raises a run-time error.
Value call(std::string_view name, std::span<const Value> args = {});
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

}  // namespace rt
