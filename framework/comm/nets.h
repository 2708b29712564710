// Nets: named groups of servers. QZ_SNEWNET founds a net named after the active server and makes
// it the current net (system memory slot 32); servers join the current net with QZ_SASER. A net
// may be founded twice under one name, and a server may join twice: nothing is looked up first.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

void QZ_SNEWNET();
// Adds the member to every net named like the current net; nothing without a current net.
void QZ_SASER(std::string_view name, double type, const rt::Value& eigenvalue);
// The net of the first member, over all nets in order, named like the active server; "" and
// nil when there is none.
std::string QZ_GETNETNAME();
rt::Value QZ_GETNETTYPE();

}  // namespace qz
