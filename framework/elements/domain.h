// The element selection, domain, cursor and element lists (system memory slots 1 to 6): a
// program selects an atom, a shell and a subshell by name, loads the subshell into variables and
// the domain, walks the domain with the cursor, and stores the variables back.
//
// What each keeps:
// - The domain is a list held by reference: QZ_SETDOMAIN makes the caller's own list the domain,
//   so its deletions, renumbering and QZ_CNELE's appends show in the caller's list. The caller may
//   change that list at any time, so every read checks the cursor against its current length
//   (outside it there is no current element) and an entry that is not a whole number from 1 to
//   the electron table's length counts as 0, which names no electron.
// - QZ_LOADSUBSHELL finds the subshell the exact way, QZ_UPLOADSUBSHELL (and QZ_CNELE) the
//   starts-with way, both among the active server's records. The load assigns each variable
//   electron's value to the variable of its name (an existing one, else a new public); the store
//   reads each by name resolution only (a field of the current work area, else the variable) and
//   keeps the electron's value when neither exists. Names that are no variable names are skipped.
// - Removing an electron (QZ_DAE) renumbers the domain only; element lists keep their numbers.
//   A domain of consecutive entries that only this store holds (the element stack) is renumbered
//   without walking it, so that taking its first element costs no more than its last.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

void QZ_SELECT(const rt::Value& level, const rt::Value& name);
void QZ_LOADSUBSHELL();
void QZ_UPLOADSUBSHELL();
// The domain entry at the cursor, whatever it holds (an entry is interpreted as an electron index
// only where an electron is read); 0 when the cursor is 0.
rt::Value QZ_EID();
int64_t QZ_ENUM();
rt::Value QZ_ENAME();
rt::Value QZ_EVALUE();
void QZ_SEVALUE(const rt::Value& value);
int64_t QZ_AEC();
void QZ_GTFE();
void QZ_GTLE();
void QZ_GTNE();
void QZ_GTPE();
void QZ_DAE();
void QZ_DAAE();
void QZ_OEL(const rt::Value& name);
void QZ_CEL();
void QZ_AETL();
void QZ_DEFL();
void QZ_SETDOMAIN(const rt::Value& list);
void QZ_CLOSEDOMAIN();

// A read through a name as the run-time resolves it (a field of the current work area, else the
// variable), without its error for an unknown name: false when neither exists.
bool read_by_name(std::string_view name, rt::Value& out);
// What a load does with a name: an existing variable of it (private or public) takes the value,
// else a new public of that name.
void load_into_variable(std::string_view name, const rt::Value& value);
// Removes electron `e` (1 <= e <= the table's length) and renumbers the domain so that it keeps
// naming the same electrons: every entry greater than `e` (beyond the table or a fraction as
// well) drops by one, and entries that named `e` itself become 0, whichever electron it was.
void remove_electron(size_t e);
// Appends electron index `e` to the domain (what QZ_CNELE adds).
void append_to_domain(size_t e);

// True for a name a variable can have: a letter or "_", then letters, digits and "_" (blanks
// around it aside).
bool is_variable_name(std::string_view name);

}  // namespace qz
