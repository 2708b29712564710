/*
 * Finds data members and methods of run-time classes by trimmed, upper-cased name with a linear
 * search, and makes instances with one member slot per class member. get_member, set_member and
 * send resolve the name on the value's object and raise error 1004, naming the class and the name,
 * when the value holds no object or the name is not found.
 */
#include "platform/runtime/object.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace rt {

int Class::member_index(std::string_view n) const {
  std::string key = upper(trim(n));
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i] == key) return static_cast<int>(i);
  return -1;
}

const Method* Class::method(std::string_view n) const {
  std::string key = upper(trim(n));
  for (const auto& [name, m] : methods)
    if (name == key) return &m;
  return nullptr;
}

Value new_object(const ClassRef& cls) {
  auto o = std::make_shared<Object>();
  o->cls = cls;
  o->members.resize(cls->members.size());
  return Value(std::move(o));
}

namespace {
[[noreturn]] void no_member(const Value& object, std::string_view name) {
  const ObjectRef& o = object.object();
  // The value may hold no object, so the message cannot always take the class name from it.
  std::string cls = o ? o->cls->name : std::string("(not an object)");
  fail(kErrNoMethod, 1004, "No exported method", cls + ":" + std::string(name));
}
}  // namespace

Value get_member(const Value& object, std::string_view name) {
  const ObjectRef& o = object.object();
  int i = o ? o->cls->member_index(name) : -1;
  if (i < 0) no_member(object, name);
  return o->members[static_cast<size_t>(i)];
}

void set_member(const Value& object, std::string_view name, Value v) {
  const ObjectRef& o = object.object();
  int i = o ? o->cls->member_index(name) : -1;
  if (i < 0) no_member(object, name);
  o->members[static_cast<size_t>(i)] = std::move(v);
}

Value send(const Value& object, std::string_view message, std::span<const Value> args) {
  const ObjectRef& o = object.object();
  const Method* m = o ? o->cls->method(message) : nullptr;
  if (!m) no_member(object, message);
  // The method receives the object value itself as `self`, followed by the arguments.
  return (*m)(object, args);
}

}  // namespace rt
