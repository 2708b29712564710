// Dotted member expressions such as "VSL3.STARTUP()" and "VSL3.DATASTR": QZ_OOP2 reads an
// attribute's value or calls a method through call by address, QZ_OOP1 assigns an attribute.
// Every part is looked up again among the active server's records, so definitions made
// meanwhile count at once. An object, parent class, method or attribute that is not found ends
// the program with its console lines.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

// The attribute's value, the method's result (nil when its address is not bound), or nil for a
// constructor (INIT..., CLASSINIT...) that no class of the chain has. An expression without a
// point reads nil.
rt::Value QZ_OOP2(std::string_view expression);
// An expression without a point assigns nothing.
void QZ_OOP1(std::string_view expression, const rt::Value& value);

}  // namespace qz
