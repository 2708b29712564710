// Named variables of the run-time. Public variables are process-wide and a new one holds false.
// Private variables belong to a running routine (its call frame) and are visible to every routine
// it calls; they are gone when it returns. Names are compared without regard to case.
// Reads through a name resolve a field of the current work area first, then the variable;
// assignments through a name always go to the variable.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace rt {

// Reads or assigns a public variable, creating it (holding false) when it does not exist.
Value& public_var(std::string_view name);
bool public_exists(std::string_view name);
// Declares a public variable: creates it holding false, or keeps the one that exists.
void declare_public(std::string_view name);

// Creates or assigns a private variable of the innermost running routine. When a private of that
// name exists already in this or an outer frame, that one is assigned.
void set_private(std::string_view name, Value v);
// Declares a private of the innermost routine, hiding any outer variable of the same name.
void declare_private(std::string_view name, Value v = {});

// The variable a name refers to: the innermost private, else the public; null when neither exists.
Value* find_var(std::string_view name);

// Assignment through a name: an existing private or public takes the value, otherwise a new
// private of the innermost routine is made.
void assign(std::string_view name, Value v);

// The table engine plugs into name resolution through this interface.
class FieldResolver {
 public:
  virtual ~FieldResolver() = default;
  // A field of the current work area: true and `out` set when the current area has that field.
  virtual bool current_field(std::string_view name, Value& out) = 0;
  // `alias->field`: raises an error for an unknown alias or field.
  virtual Value alias_field(std::string_view alias, std::string_view field) = 0;
};
void set_field_resolver(FieldResolver* resolver);
FieldResolver* field_resolver();

// Read through a name: field of the current work area, then the variable. An unknown name raises
// the run-time error "Variable does not exist".
Value read_name(std::string_view name);

// Removes every public variable (for tests that start a fresh process state).
void reset_publics();
// Counts the calls of reset_publics: a reference to a public variable taken under an older count
// is stale.
unsigned publics_generation();

}  // namespace rt
