#include "errors/error_object.h"

#include <climits>
#include <memory>

#include "platform/runtime/object.h"

namespace errsys {

namespace {
constexpr const char* kClassName = "ERROR";
// Member positions, in the order of the class's member list.
enum Member {
  kGenCode,
  kOsCode,
  kSubCode,
  kSubSystem,
  kDescription,
  kOperation,
  kFileName,
  kSeverity,
  kCanDefault
};

const rt::ClassRef& error_class() {
  static const rt::ClassRef cls = [] {
    auto c = std::make_shared<rt::Class>();
    c->name = kClassName;
    c->members = {"GENCODE",   "OSCODE",   "SUBCODE",  "SUBSYSTEM", "DESCRIPTION",
                  "OPERATION", "FILENAME", "SEVERITY", "CANDEFAULT"};
    return rt::ClassRef(std::move(c));
  }();
  return cls;
}
}  // namespace

rt::Value make_error_object(const rt::Error& e) {
  rt::Value obj = rt::new_object(error_class());
  auto& m = obj.object()->members;
  m[kGenCode] = e.gen_code;
  m[kOsCode] = e.os_code;
  m[kSubCode] = e.sub_code;
  m[kSubSystem] = e.subsystem;
  m[kDescription] = e.description;
  m[kOperation] = e.operation;
  m[kFileName] = e.filename;
  m[kSeverity] = e.severity;
  m[kCanDefault] = e.can_default;
  return obj;
}

bool is_error_object(const rt::Value& v) {
  return v.is_object() && v.object()->cls && v.object()->cls->name == kClassName &&
         v.object()->members.size() == error_class()->members.size();
}

namespace {
// A code member as a whole number held to int. A NaN there is no code (0): raising an error while
// an error is being described would start the handler again.
int code_of(const rt::Value& member) {
  return static_cast<int>(rt::clamp_whole(member.number(), INT_MIN, INT_MAX).value_or(0));
}
}  // namespace

rt::Error error_from_object(const rt::Value& object) {
  rt::Error e;
  if (!is_error_object(object)) return e;
  const auto& m = object.object()->members;
  e.gen_code = code_of(m[kGenCode]);
  e.os_code = code_of(m[kOsCode]);
  e.sub_code = m[kSubCode];
  e.subsystem = m[kSubSystem];
  e.description = m[kDescription];
  e.operation = m[kOperation].text();
  e.filename = m[kFileName].text();
  e.severity = code_of(m[kSeverity]);
  e.can_default = m[kCanDefault].is_true();
  return e;
}

}  // namespace errsys
