// Channels: named subshells of a server's element store. QZ_OPCH loads the active server's first
// channel whose name begins with the given one into the element domain; data that reaches a
// server is stored in its input channel as data-block electrons.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

bool QZ_OPCH(std::string_view name);
void QZ_CLOSECH();
void QZ_CLEARCH();

// Stores `data` in the input channel of the active server as a data-block electron named
// "DATA_BLOCK": in the first channel of the server whose name begins with its input channel name,
// in the subshell found by begins-with from that channel's atom, shell and subshell names. A
// level not found leaves the block in no subshell; a server without such a channel gets none.
// In-process delivery and the mailbox poll store through this one function.
void store_data_block(rt::Value data);

}  // namespace qz
