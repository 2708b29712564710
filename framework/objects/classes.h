// Classes and objects of the active server: QZ_NCLASS appends a class and makes its class object,
// QZ_NOBJECT an object with its constructor call, the deletions remove the first record whose
// trimmed name begins with the name given (case-sensitive). Class and object ids come from the
// server's counters, which only grow, so an id is never given twice.
#pragma once

#include <string>
#include <string_view>

#include "framework/objects/object_tables.h"
#include "platform/runtime/value.h"

namespace qz {

// Empty locations count as none; the parent need not exist yet. Does nothing without a server.
void QZ_NCLASS(std::string_view name, std::string_view parent_name,
               std::string_view attribute_location, std::string_view method_location);
// An empty or blank object name gives "OBJ_" + id. Returns the ObjectReference {"OBJECT", id}.
// Ends the program with "Error : class not found" when the active server has no such class.
rt::Value QZ_NOBJECT(std::string_view object_name, std::string_view class_name);
void QZ_WITHOBJ(std::string_view name);
void QZ_EWITHOBJECT();
void QZ_DELCLASS(std::string_view name);
void QZ_DELOBJECT(std::string_view name);
// True while a method called through a dotted read runs.
bool QZ_CASMETHOD();

// The ObjectReference of object `id`, as QZ_NOBJECT returns it.
rt::Value object_reference(int64_t id);
// The name an object made without one gets, and that an ObjectReference resolves to: "OBJ_7"; an
// id is written with all its decimal digits, however large.
std::string unnamed_object_name(double id);

}  // namespace qz
