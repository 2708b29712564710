// Marks, copies and moves of the variable electrons (type 1) of one subshell; data blocks and
// references stay where they are. The plain forms take the source from the element selection,
// the forms with the leading A as arguments.
//
// What each keeps: the atom is the first of any server whose name matches (copies and moves:
// starts-with, untrimmed; marks: exact), and the shell, the subshell and the electrons are looked
// up by ids among the records of that atom's server only, since ids count per server. A source
// or destination missing at any level (or a name that is no text) does nothing. A copy is a new
// electron at the end of the table, with the source's server index, type, name and the very same
// value (a list is shared), the destination's ids and the next id of the active server's counter;
// the electrons copied are those present before the first copy. A move changes only the three
// ids, so electron indexes held anywhere stay valid. Marking prefixes the trimmed mark to the
// trimmed name.
#pragma once

#include "platform/runtime/value.h"

namespace qz {

void QZ_ADDMARK(const rt::Value& mark, const rt::Value& atom, const rt::Value& shell,
                const rt::Value& subshell);
void QZ_COPYTA(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell);
void QZ_ACOPYTA(const rt::Value& from_atom, const rt::Value& from_shell,
                const rt::Value& from_subshell, const rt::Value& atom, const rt::Value& shell,
                const rt::Value& subshell);
void QZ_MOVETA(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell);
void QZ_AMOVETA(const rt::Value& from_atom, const rt::Value& from_shell,
                const rt::Value& from_subshell, const rt::Value& atom, const rt::Value& shell,
                const rt::Value& subshell);

}  // namespace qz
