/*
 * Keeps the active server's class and object tables. QZ_NCLASS appends a class record and at once
 * makes its class object through QZ_NOBJECT, which appends the object and runs its constructor as
 * a dotted read through QZ_OOP2. QZ_WITHOBJ and QZ_EWITHOBJECT set and clear the server's default
 * object, which dotted expressions beginning with a point are taken on. Every lookup here goes
 * through first_begins_with, so the first matching record in table order wins.
 */
#include "framework/objects/classes.h"

#include <algorithm>

#include "framework/core/state.h"
#include "framework/objects/dotted_expressions.h"
#include "framework/objects/name_match.h"
#include "framework/objects/object_failure.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

constexpr std::string_view kReferenceKind = "OBJECT";
constexpr std::string_view kUnnamedPrefix = "OBJ_";

// The first record of `table` made by `server` whose trimmed name begins with the trimmed `name`.
template <typename Record>
typename std::vector<Record>::iterator first_begins_with(std::vector<Record>& table, int64_t server,
                                                         std::string_view name) {
  // An empty or blank name matches the server's first record, since every trimmed text begins with
  // "".
  return std::find_if(table.begin(), table.end(), [&](const Record& r) {
    return r.server == server && begins_with_trimmed(r.name, name);
  });
}

}  // namespace

rt::Value object_reference(int64_t id) {
  return rt::make_list({std::string(kReferenceKind), id});
}

// The dotted walk turns a reference held in an attribute into this name, so a reference reaches
// the object named "OBJ_" plus its id.
std::string unnamed_object_name(double id) {
  return std::string(kUnnamedPrefix) + rt::whole_digits(id);
}

void QZ_NCLASS(std::string_view name, std::string_view parent_name,
               std::string_view attribute_location, std::string_view method_location) {
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  // The counter is raised before use, so each new class takes the next id, and the class record
  // stores it as its id.
  ++server->class_counter;
  object_tables().QZ_CLASSES.push_back(ClassRecord{
      s.active_index(), server->class_counter, std::string(name), std::string(parent_name),
      std::string(attribute_location), std::string(method_location)});
  // The class object bears the class's own name, so its constructor call is CLASSINIT rather than
  // INIT.
  QZ_NOBJECT(name, name);
}

rt::Value QZ_NOBJECT(std::string_view object_name, std::string_view class_name) {
  State& s = framework_state();
  const int64_t server_index = s.active_index();
  ServerRecord* server = s.active_server();
  // The counter is raised even when the class lookup then fails, though that failure ends the
  // program.
  if (server) ++server->object_counter;
  auto& classes = object_tables().QZ_CLASSES;
  auto found = first_begins_with(classes, server_index, class_name);
  if (!server || found == classes.end()) object_model_failure({"Error : class not found"});

  const int64_t id = server->object_counter;
  // With id 7 and the name "  ", the object is named "OBJ_7". A name that is not blank is stored
  // untrimmed.
  const std::string name =
      rt::trim(object_name).empty() ? unnamed_object_name(id) : std::string(object_name);
  object_tables().QZ_OBJECTS.push_back(
      ObjectRecord{server_index, id, name, std::string(class_name), found->id, {}});

  // The class object, and any object named like its class, gets CLASSINIT instead of INIT. A
  // constructor that no class of the chain has is passed over by the read.
  QZ_OOP2(name + (same_name(name, class_name) ? ".CLASSINIT()" : ".INIT()"));
  return object_reference(id);
}

void QZ_WITHOBJ(std::string_view name) {
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  auto& objects = object_tables().QZ_OBJECTS;
  auto found = first_begins_with(objects, s.active_index(), name);
  // The name is kept even when no object matches it; the id is then 0.
  server->default_object_name = std::string(name);
  server->default_object_id = found == objects.end() ? 0 : found->id;
}

void QZ_EWITHOBJECT() {
  if (ServerRecord* server = framework_state().active_server()) {
    server->default_object_name.clear();
    server->default_object_id = 0;
  }
}

void QZ_DELCLASS(std::string_view name) {
  State& s = framework_state();
  auto& classes = object_tables().QZ_CLASSES;
  auto found = first_begins_with(classes, s.active_index(), name);
  if (found != classes.end()) classes.erase(found);
}

void QZ_DELOBJECT(std::string_view name) {
  State& s = framework_state();
  auto& objects = object_tables().QZ_OBJECTS;
  auto found = first_begins_with(objects, s.active_index(), name);
  if (found != objects.end()) objects.erase(found);
}

bool QZ_CASMETHOD() {
  const ServerRecord* server = framework_state().active_server();
  return server && server->inside_method;
}

}  // namespace qz
