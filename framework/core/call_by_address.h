// Call by address: QZ_NEWR binds a call text to a resistance address for the active server, and
// QZ_CALLR evaluates the first binding of an address (trimmed, without regard to case), with an
// argument tail of the address replacing the call text's empty argument list.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

void QZ_NEWR(std::string_view call_text, std::string_view address);
// The bound routine's result; nil when the address is not bound for the active server.
rt::Value QZ_CALLR(std::string_view address);
// The bound call text, the address compared upper-cased but untrimmed and unsplit; nil when none.
rt::Value QZ_GRFUNC(std::string_view address);
void QZ_ADDRES(std::string_view address);
void QZ_SMSR(std::string_view address);

// The text QZ_CALLR evaluates for `call_text` called through `address`: without a tail (from the
// address's first "(" on) the call text itself, else the call text without its last two
// characters followed by the trimmed tail.
std::string call_text_with_tail(std::string_view call_text, std::string_view address);
// The address without its argument tail.
std::string_view address_without_tail(std::string_view address);

}  // namespace qz
