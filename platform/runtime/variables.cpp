/*
 * Keeps the run-time's named variables: one process-wide map of publics and, for each call frame,
 * a map of privates, all keyed by the trimmed, upper-cased name. A lookup searches the frames from
 * innermost to outermost before it tries the publics, so a private hides a public of the same
 * name. assign and set_private differ only in whether an existing public takes the value.
 * read_name puts an installed FieldResolver in front of that lookup, and reset_publics empties the
 * map and advances a generation counter.
 */
#include "platform/runtime/variables.h"

#include <map>

#include "platform/runtime/call_stack.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace rt {

namespace {
// A function-local static, so the map exists from its first use; std::less<> lets find and count
// take other key types without building a std::string.
std::map<std::string, Value, std::less<>>& publics() {
  static std::map<std::string, Value, std::less<>> vars;
  return vars;
}
FieldResolver*& resolver() {
  static FieldResolver* r = nullptr;
  return r;
}
std::string key(std::string_view name) {
  return upper(trim(name));
}

// Walks the frames from the back (innermost) to the front and stops at the first match, so when
// caller and callee both hold a private "X", the callee's is returned.
Value* find_private(const std::string& k) {
  auto& f = frames();
  for (auto it = f.rbegin(); it != f.rend(); ++it) {
    auto found = it->privates.find(k);
    if (found != it->privates.end()) return &found->second;
  }
  return nullptr;
}
}  // namespace

Value& public_var(std::string_view name) {
  // try_emplace leaves an existing entry untouched; only a new name starts out holding false.
  auto [it, inserted] = publics().try_emplace(key(name), Value(false));
  return it->second;
}

bool public_exists(std::string_view name) {
  return publics().count(key(name)) != 0;
}

void declare_public(std::string_view name) {
  public_var(name);
}

void set_private(std::string_view name, Value v) {
  std::string k = key(name);
  if (Value* p = find_private(k)) {
    *p = std::move(v);
    return;
  }
  // With no private of that name in any frame, the innermost frame gets a new one even when a
  // public of that name exists; at least one frame must be on the stack.
  frames().back().privates[k] = std::move(v);
}

void declare_private(std::string_view name, Value v) {
  frames().back().privates[key(name)] = std::move(v);
}

Value* find_var(std::string_view name) {
  std::string k = key(name);
  if (Value* p = find_private(k)) return p;
  auto it = publics().find(k);
  return it == publics().end() ? nullptr : &it->second;
}

void assign(std::string_view name, Value v) {
  if (Value* p = find_var(name)) {
    *p = std::move(v);
    return;
  }
  // Only reached when neither a private nor a public exists, so the new variable is private to the
  // innermost frame.
  frames().back().privates[key(name)] = std::move(v);
}

void set_field_resolver(FieldResolver* r) {
  resolver() = r;
}
FieldResolver* field_resolver() {
  return resolver();
}

Value read_name(std::string_view name) {
  if (FieldResolver* r = resolver()) {
    // Names read in conditions are evaluated once per record: trim without making a copy.
    const std::string_view bare = trim_view(name);
    Value out;
    if (r->current_field(bare, out)) return out;
  }
  if (Value* p = find_var(name)) return *p;
  fail(kErrNoVar, 1003, "Variable does not exist", upper(trim(name)));
}

namespace {
unsigned& generation() {
  static unsigned g = 0;
  return g;
}
}  // namespace

void reset_publics() {
  publics().clear();
  // The counter only ever increases, so any count taken before this call differs from every count
  // after it.
  ++generation();
}

unsigned publics_generation() {
  return generation();
}

}  // namespace rt
