// Classes of the run-time: a class is built once with named data members and named methods in a
// fixed order; each call of the class function makes a new instance; methods are found by message
// name without regard to case and called with the instance as their first argument.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace rt {

using Method = std::function<Value(const Value& self, std::span<const Value> args)>;

struct Class {
  std::string name;
  std::vector<std::string> members;                     // data member names, upper-cased
  std::vector<std::pair<std::string, Method>> methods;  // upper-cased message names, in order

  // Position of a data member (0-based), or -1.
  int member_index(std::string_view name) const;
  const Method* method(std::string_view name) const;
};
using ClassRef = std::shared_ptr<const Class>;

struct Object {
  ClassRef cls;
  std::vector<Value> members;  // one per class member, nil at start
};

// A new instance of `cls` with every member nil.
Value new_object(const ClassRef& cls);
// Reads or writes a data member by name; an unknown member raises a run-time error.
Value get_member(const Value& object, std::string_view name);
void set_member(const Value& object, std::string_view name, Value v);
// Sends a message: calls the method of that name; an unknown message raises a run-time error.
Value send(const Value& object, std::string_view message, std::span<const Value> args = {});

}  // namespace rt
