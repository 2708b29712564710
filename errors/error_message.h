// The texts that describe one error: the short error text (ERRORMESSAGE) and the short text with
// the operating-system code that heads a log entry and the detailed text of the stop box.
#pragma once

#include <string>

#include "platform/runtime/error.h"

namespace errsys {

// "Error" or "Warning", the subsystem and subcode ("???" where they are missing), the description
// and the file name or operation: "Error DBFNTX/1001  Open error: data/afrad.dbf".
std::string ERRORMESSAGE(const rt::Error& e);
// The short text, with " (DOS Error " + code + ")" when the operating-system code is not 0.
std::string error_headline(const rt::Error& e);

}  // namespace errsys
