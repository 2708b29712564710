#include "app/workers/afrad_class.h"

#include <string>
#include <utility>
#include <vector>

#include "app/workers/afrad_methods.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variables.h"

namespace app {

namespace {

using MethodBody = rt::Value (*)(const rt::Value&);

struct MethodBinding {
  const char* message;
  const char* routine;
  MethodBody body;
};

// In the class's order; each method runs in a call frame named after its routine, so the call
// stack that the error log walks shows it.
const MethodBinding kMethods[] = {
    {"WINDOW", "AFRAD_WINDOW", AFRAD_WINDOW},
    {"CLOSEWINDOW", "AFRAD_CLOSEWINDOW", AFRAD_CLOSEWINDOW},
    {"SAVENEW", "AFRAD_SAVENEW", AFRAD_SAVENEW},
    {"BROWSE", "AFRAD_BROWSE", AFRAD_BROWSE},
    {"CLOSEWINBROWSE", "AFRAD_CLOSEWINBROWSE", AFRAD_CLOSEWINBROWSE},
    {"FIND", "AFRAD_FIND", AFRAD_FIND},
    {"FINDCONT", "AFRAD_FINDCONT", AFRAD_FINDCONT},
    {"RECEDIT", "AFRAD_RECEDIT", AFRAD_RECEDIT},
    {"DELETE", "AFRAD_DELETE", AFRAD_DELETE},
    {"CLOSEWINDOWEDT", "AFRAD_CLOSEWINDOWEDT", AFRAD_CLOSEWINDOWEDT},
    {"SAVEEDT", "AFRAD_SAVEEDT", AFRAD_SAVEEDT},
    {"RECLOAD", "AFRAD_RECLOAD", AFRAD_RECLOAD},
};

const char* const kMembers[] = {"VISIBLE", "VISIBLE2", "VISIBLE3"};

// The module's class slot: the built class and the members' initial values, which are taken
// from the public FALSE when the class is built.
struct ClassSlot {
  rt::ClassRef cls;
  std::vector<rt::Value> initial;
};

ClassSlot& class_slot() {
  static ClassSlot slot;
  return slot;
}

void build_class(ClassSlot& slot) {
  auto cls = std::make_shared<rt::Class>();
  cls->name = "afrad";
  for (const char* member : kMembers) {
    cls->members.emplace_back(member);
    slot.initial.push_back(rt::public_var("FALSE"));
  }
  for (const MethodBinding& m : kMethods) {
    cls->methods.emplace_back(m.message, [m](const rt::Value& self, std::span<const rt::Value>) {
      rt::Frame frame(m.routine);
      return m.body(self);
    });
  }
  slot.cls = std::move(cls);
}

}  // namespace

rt::Value AFRAD() {
  ClassSlot& slot = class_slot();
  if (!slot.cls) build_class(slot);
  rt::Value object = rt::new_object(slot.cls);
  object.object()->members = slot.initial;
  return object;
}

void reset_afrad_class() {
  class_slot() = ClassSlot{};
}

}  // namespace app
