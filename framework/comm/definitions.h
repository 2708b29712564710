// Vetoes and channels (veto mode, QZ_FLAG3 = 3) and connections (connection mode, QZ_FLAG3 = 4).
// Outside its mode a define or fill does nothing. The setters and fills act on the current
// record of their kind: the last one the active server made, whatever other servers made since;
// before the active server has made one they do nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "framework/comm/comm_tables.h"
#include "framework/core/circuits.h"
#include "framework/elements/atoms.h"
#include "platform/runtime/value.h"

namespace qz {

void QZ_NEWVETO(std::string_view name);
void QZ_VTYPE(const rt::Value& type);
void QZ_NEWCHANNEL(std::string_view name);
void QZ_CHTYPE(const rt::Value& type);

void QZ_NEWCONNECTION(std::string_view name);
void QZ_CONTYPE(const rt::Value& type);
// Slot 4 + k of the current connection := value, for k a whole number from 1 to 8; any other k
// does nothing.
void QZ_CONSET(const rt::Value& value, const rt::Value& k);
void QZ_CONSERVER(std::string_view name);

// Veto mode's fill of the current veto's target, which QZ_NEWCIRCUIT, QZ_NEWBRANCH, QZ_MRESIS and
// QZ_NRESIS make; installed into them as their veto fill.
void fill_current_veto(VetoFill what, std::string_view name);
// The fills that QZ_NEWATOM, QZ_NEWSHELL and QZ_NEWSUBSHELL make: in veto mode the current
// channel's atom, shell or subshell name, in connection mode the current connection's
// (QZ_CONSET with 5, 6 or 7).
void fill_current_element(ElementFillMode mode, ElementLevel level, std::string_view name);

// Selects the first connection of any server whose variable address begins with the given parts
// (upper-cased, untrimmed; an empty part matches any); false, and the selection kept, when none.
bool QZ_SCC(std::string_view atom, std::string_view shell, std::string_view subshell,
            std::string_view variable);

// The veto address of a veto: "Circuits\" + circuit + "\" + branch + "\" + resistance.
std::string veto_address(const VetoRecord& veto);
// The position (0-based) in QZ_VETOS of the last veto of server `server` (its index) whose name,
// upper-cased, begins with `prefix`, upper-cased; nullopt when it has none.
std::optional<size_t> last_veto_of(int64_t server, std::string_view prefix);

}  // namespace qz
