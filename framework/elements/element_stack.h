// The element stack, built on the element domain: QZ_PUSH makes a data-block electron "ANY_NAME"
// in the selected subshell of the active server with the value, at the end of the domain; QZ_POP
// takes the domain's last element, QZ_FRONT its first, each removing it from the domain and its
// electron from the table. Elements that other operations put in the domain are taken alike.
#pragma once

#include "platform/runtime/value.h"

namespace qz {

void QZ_PUSH(const rt::Value& value);
// The value taken; the empty text when the domain is empty. The cursor then rests on the new last
// element (QZ_POP) or on none, 0 (QZ_FRONT).
rt::Value QZ_POP();
rt::Value QZ_FRONT();

}  // namespace qz
