// ObjectTables holds QZ_CLASSES and QZ_OBJECTS, shared by all servers: every record carries the
// index of the server that made it, and every lookup of the objects considers only the active
// server's records. Records are appended at the end; a deletion closes the gap, so of two
// records with one name only the older is reached by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/state.h"
#include "platform/runtime/value.h"

namespace qz {

// One entry of QZ_CLASSES, made by QZ_NCLASS. A class lists no members of its own: its attribute
// location names a subshell ("DATA:L:S") whose variable electrons are its attributes, its method
// location a branch ("SYS_C1\B1") whose resistances are its methods.
struct ClassRecord {
  int64_t server = 0;              // 1
  int64_t id = 0;                  // 2: the server's class counter after its increase
  std::string name;                // 3: as passed
  std::string parent_name;         // 4: empty or blank when the class has no parent
  std::string attribute_location;  // 5: atom, shell and subshell names joined by ":"
  std::string method_location;     // 6: circuit and branch names joined by "\"
};

// One element of an object's attribute values, made and updated by QZ_OOP1.
struct AttributeValueEntry {
  std::string name;        // 1: the last part of the first assigning expression, as written
  std::string value_type;  // 2: the value's type code, or "OBJECT" for an object reference
  int64_t fixed = 0;       // 3: 50 at every assignment; nothing reads it
  rt::Value value;         // 4
};

// One entry of QZ_OBJECTS, made by QZ_NOBJECT. Its attribute values live here, never in the
// element store.
struct ObjectRecord {
  int64_t server = 0;                           // 1
  int64_t id = 0;                               // 2: the server's object counter after its increase
  std::string name;                             // 3: "OBJ_" + id when made without a name
  std::string class_name;                       // 4: as asked for; nothing reads it
  int64_t class_id = 0;                         // 5: the class found
  std::vector<AttributeValueEntry> attributes;  // 6: in the order of their first assignment
};

struct ObjectTables {
  std::vector<ClassRecord> QZ_CLASSES;
  std::vector<ObjectRecord> QZ_OBJECTS;
};

// The class and object tables of the process (their part of the State), emptied by QZ_ON.
inline ObjectTables& object_tables() {
  return framework_state().tables<ObjectTables>();
}

}  // namespace qz
