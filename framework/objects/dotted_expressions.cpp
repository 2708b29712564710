#include "framework/objects/dotted_expressions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/call_by_address.h"
#include "framework/core/state.h"
#include "framework/objects/classes.h"
#include "framework/objects/member_names.h"
#include "framework/objects/name_match.h"
#include "framework/objects/object_failure.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

constexpr std::string_view kThis = "THIS";
constexpr std::string_view kThisObj = "THISOBJ";
constexpr std::string_view kMySuper = "MYSUPER";
constexpr std::string_view kReferenceType = "OBJECT";
constexpr std::string_view kMethodAddressHead = "CIRCUITS\\";
constexpr std::string_view kConstructors[] = {"INIT", "CLASSINIT"};
constexpr size_t kReferenceLength = 2;  // {"OBJECT", object id}
constexpr int64_t kFixedNumber = 50;

enum class Mode { Read, Assign };

// One class of an object's chain.
struct ChainMember {
  std::string attribute_location;
  std::string method_location;
};

// Where the walk stands at one part: the current object name and the first object of the active
// server bearing it, the object's class chain and the chain's attribute names in chain order.
struct Standing {
  std::string object_name;
  ObjectRecord* object = nullptr;
  std::vector<ChainMember> chain;
  std::vector<std::string> attribute_names;
};

std::string self_object_name(const ServerRecord* server) {
  return server ? server->self_object_name : std::string();
}

// The chain from the object's class up to its last ancestor. Every scan of the class table
// takes each class that bears the current parent name, and that class's parent becomes the
// current name for the rest of the scan, so a parent may stand before or after its child. A
// scan takes the same classes whenever it starts from the same name, so the chain is complete
// once a scan would start again from a name one already started from: classes that are each
// other's ancestors would otherwise be taken for ever. Until then a class may be taken again,
// and a later class of the same name still is. An object whose class was removed has an empty
// chain.
std::vector<ChainMember> class_chain(int64_t server, const ObjectRecord& object) {
  const std::vector<ClassRecord>& classes = object_tables().QZ_CLASSES;
  std::vector<ChainMember> chain;
  const ClassRecord* first = nullptr;
  for (const ClassRecord& c : classes)
    if (c.server == server && c.id == object.class_id) {
      first = &c;
      break;
    }
  if (!first) return chain;
  chain.push_back({first->attribute_location, first->method_location});

  std::vector<std::string> started_from;  // trimmed and upper-cased
  std::string parent = first->parent_name;
  while (!rt::trim(parent).empty()) {
    std::string start = rt::upper(rt::trim(parent));
    if (std::find(started_from.begin(), started_from.end(), start) != started_from.end()) break;
    started_from.push_back(std::move(start));
    bool appended = false;
    for (const ClassRecord& c : classes) {
      if (c.server != server || !same_name(c.name, parent)) continue;
      chain.push_back({c.attribute_location, c.method_location});
      appended = true;
      parent = c.parent_name;
    }
    if (!appended)
      object_model_failure({" Error Mother Class not found ! ", " Mother Class Name :- " + parent});
  }
  return chain;
}

Standing stand_on(int64_t server, std::string object_name) {
  Standing here;
  for (ObjectRecord& o : object_tables().QZ_OBJECTS)
    if (o.server == server && same_name(o.name, object_name)) {
      here.object = &o;
      break;
    }
  if (!here.object) object_model_failure({" ERROR : OBJECT NOT FOUND "});
  here.object_name = std::move(object_name);
  here.chain = class_chain(server, *here.object);
  for (const ChainMember& member : here.chain) {
    if (member.attribute_location.empty()) continue;
    std::vector<std::string> names = QZ_HOOP2(member.attribute_location);
    here.attribute_names.insert(here.attribute_names.end(), std::make_move_iterator(names.begin()),
                                std::make_move_iterator(names.end()));
  }
  return here;
}

bool is_attribute(const Standing& here, std::string_view part) {
  return std::any_of(here.attribute_names.begin(), here.attribute_names.end(),
                     [&](const std::string& name) { return same_name(name, part); });
}

AttributeValueEntry* find_entry(ObjectRecord& object, std::string_view name) {
  for (AttributeValueEntry& entry : object.attributes)
    if (same_name(entry.name, name)) return &entry;
  return nullptr;
}

bool is_reference(const rt::Value& value) {
  return value.is_list() && rt::length(value) == kReferenceLength && rt::slot(value, 1).is_text() &&
         rt::slot(value, 1).text().starts_with(kReferenceType);
}

// The object id of a reference; none for any other value, and for a reference whose id is no
// whole number (no object bears such an id).
std::optional<double> reference_id(const rt::Value& value) {
  if (!is_reference(value)) return std::nullopt;
  const rt::Value& id = rt::slot(value, 2);
  if (!id.is_number() || !std::isfinite(id.number()) || id.number() != std::trunc(id.number()))
    return std::nullopt;
  return id.number();
}

// An expression that begins with a point is taken on the server's default object.
std::string with_default_object(std::string_view expression) {
  const ServerRecord* server = framework_state().active_server();
  if (server && expression.starts_with('.') && !rt::trim(server->default_object_name).empty())
    return rt::trim(server->default_object_name) + std::string(expression);
  return std::string(expression);
}

// The walk from the first part to the last: the standing at the last part. A middle part whose
// attribute holds an object reference leads to the object "OBJ_" + its id; any other middle part
// leaves the walk on the same object.
Standing walk_to_last_part(const std::vector<std::string>& parts, Mode mode, bool* parent_call) {
  State& s = framework_state();
  const int64_t server = s.active_index();
  std::string name = parts.front();
  if (same_name(name, kThisObj) || same_name(name, kThis))
    name = self_object_name(s.active_server());
  if (mode == Mode::Read && same_name(name, kMySuper)) {
    name = self_object_name(s.active_server());
    *parent_call = true;
  }
  for (size_t i = 1;; ++i) {
    Standing here = stand_on(server, name);
    if (i + 1 == parts.size()) return here;
    if (!is_attribute(here, parts[i])) continue;
    if (const AttributeValueEntry* entry = find_entry(*here.object, parts[i]))
      if (std::optional<double> id = reference_id(entry->value)) name = unnamed_object_name(*id);
  }
}

// The method location of the class whose method names hold `method` first in chain order; in
// a parent call the first match is passed over and the next one is taken.
std::optional<std::string> defining_location(const Standing& here, std::string_view method,
                                             bool parent_call) {
  bool passed_over = !parent_call;
  for (const ChainMember& member : here.chain) {
    if (member.method_location.empty()) continue;
    for (const std::string& name : QZ_HOOP3(member.method_location)) {
      if (!same_name(name, method)) continue;
      if (passed_over) return member.method_location;
      passed_over = true;
    }
  }
  return std::nullopt;
}

bool is_constructor(std::string_view method) {
  const std::string name = rt::upper(method);
  return std::any_of(std::begin(kConstructors), std::end(kConstructors),
                     [&](std::string_view head) { return name.starts_with(head); });
}

// The flag and the self object of a method call: set as the call starts; when it ends, however
// it ends (an error unwinding through it too), the flag is false and the self object is the
// object called.
class MethodCallScope {
 public:
  explicit MethodCallScope(std::string object_name) : object_name_(std::move(object_name)) {
    if (ServerRecord* server = framework_state().active_server()) {
      server->inside_method = true;
      server->self_object_name = object_name_;
    }
  }
  ~MethodCallScope() {
    if (ServerRecord* server = framework_state().active_server()) {
      server->self_object_name = object_name_;
      server->inside_method = false;
    }
  }
  MethodCallScope(const MethodCallScope&) = delete;
  MethodCallScope& operator=(const MethodCallScope&) = delete;

 private:
  std::string object_name_;  // a copy: the object's record may not outlive the call
};

// The method step of a read. The flag and the self object are set around the call and are not
// put back to what they were before it, also when the call was made from inside a method.
rt::Value call_method(const Standing& here, const std::string& last, bool parent_call) {
  const std::string_view method = std::string_view(last).substr(0, last.find('('));
  const std::optional<std::string> location = defining_location(here, method, parent_call);
  if (!location) {
    if (is_constructor(method)) return {};
    object_model_failure({"Error : Method " + last + " Not Found"});
  }
  MethodCallScope scope(here.object_name);
  return QZ_CALLR(std::string(kMethodAddressHead) + *location + "\\" + last);
}

std::string value_type(const rt::Value& value) {
  return is_reference(value) ? std::string(kReferenceType) : std::string(1, value.type_code());
}

}  // namespace

rt::Value QZ_OOP2(std::string_view expression) {
  const std::vector<std::string> parts = QZ_HOOP1(with_default_object(expression));
  if (parts.size() < 2) return {};
  bool parent_call = false;
  const Standing here = walk_to_last_part(parts, Mode::Read, &parent_call);
  const std::string& last = parts.back();
  if (is_attribute(here, last))
    if (const AttributeValueEntry* entry = find_entry(*here.object, last)) return entry->value;
  return call_method(here, last, parent_call);
}

void QZ_OOP1(std::string_view expression, const rt::Value& value) {
  const std::vector<std::string> parts = QZ_HOOP1(with_default_object(expression));
  if (parts.size() < 2) return;
  const Standing here = walk_to_last_part(parts, Mode::Assign, nullptr);
  const std::string& last = parts.back();
  if (!is_attribute(here, last)) object_model_failure({"Error : Attribute " + last + " Not Found"});
  AttributeValueEntry* entry = find_entry(*here.object, last);
  if (!entry) {
    here.object->attributes.push_back({last, value_type(value), kFixedNumber, value});
    return;
  }
  entry->value_type = value_type(value);
  entry->fixed = kFixedNumber;
  entry->value = value;
}

}  // namespace qz
