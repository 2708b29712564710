// The error object handed to DEFERROR and ERRORMESSAGE: an instance of the run-time class ERROR
// whose members carry the fields of an rt::Error (general code, operating-system code, subcode,
// subsystem, description, operation, file name, severity, can-default) under their xBase names.
#pragma once

#include "platform/runtime/error.h"
#include "platform/runtime/value.h"

namespace errsys {

// A new error object holding the fields of `e`.
rt::Value make_error_object(const rt::Error& e);
// The fields of an error object; members of another type keep the run-time's lenient reading
// (subcode, subsystem and description stay as they are, so a non-text subsystem stays non-text).
// A value that is not an error object gives an empty rt::Error.
rt::Error error_from_object(const rt::Value& object);
bool is_error_object(const rt::Value& v);

}  // namespace errsys
