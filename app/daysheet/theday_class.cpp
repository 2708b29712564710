#include "app/daysheet/theday_class.h"

#include <optional>
#include <vector>

#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace app::daysheet {

namespace {

// The methods in their order, each bound to the routine THEDAY_ plus its name in upper case.
constexpr const char* kMethods[] = {"window",      "closewindow", "openday", "setdaydata",
                                    "closewinset", "savegroups",  "update",  "setselah"};
constexpr const char* kMembers[] = {"VISIBLE", "VISIBLE2"};

struct BuiltClass {
  rt::ClassRef cls;
  std::vector<rt::Value> initial;  // member values taken when the class was built
};

// The module's second class slot (the first holds AFRAD's class).
std::optional<BuiltClass>& class_slot() {
  static std::optional<BuiltClass> slot;
  return slot;
}

BuiltClass build() {
  auto cls = std::make_shared<rt::Class>();
  cls->name = "theday";
  for (const char* member : kMembers) cls->members.emplace_back(member);
  for (const char* method : kMethods) {
    std::string message = rt::upper(method);
    std::string routine = "THEDAY_" + message;
    cls->methods.emplace_back(message,
                              [routine](const rt::Value& self, std::span<const rt::Value>) {
                                const rt::Value self_arg[] = {self};
                                return rt::call(routine, self_arg);
                              });
  }
  BuiltClass built{cls, {}};
  for (size_t i = 0; i < std::size(kMembers); ++i) built.initial.push_back(rt::public_var("FALSE"));
  return built;
}

}  // namespace

const rt::ClassRef& theday_class() {
  if (!class_slot()) class_slot() = build();
  return class_slot()->cls;
}

rt::Value THEDAY(std::span<const rt::Value>) {
  const rt::ClassRef& cls = theday_class();
  rt::Value object = rt::new_object(cls);
  object.object()->members = class_slot()->initial;
  return object;
}

void reset_theday_class() {
  class_slot().reset();
}

}  // namespace app::daysheet
