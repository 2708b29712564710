#include "errors/error_object.h"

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

rt::Error error_from_object(const rt::Value& object) {
  rt::Error e;
  if (!is_error_object(object)) return e;
  const auto& m = object.object()->members;
  e.gen_code = static_cast<int>(m[kGenCode].integer());
  e.os_code = static_cast<int>(m[kOsCode].integer());
  e.sub_code = m[kSubCode];
  e.subsystem = m[kSubSystem];
  e.description = m[kDescription];
  e.operation = m[kOperation].text();
  e.filename = m[kFileName].text();
  e.severity = static_cast<int>(m[kSeverity].integer());
  e.can_default = m[kCanDefault].is_true();
  return e;
}

}  // namespace errsys
