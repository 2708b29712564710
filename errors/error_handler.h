// The error handler: ERRORSYS installs the error block that hands every run-time error to
// DEFERROR. DEFERROR answers the three quiet errors and turns every other one into an error log
// entry and the "Runtime Error" stop box, after which the process ends with exit code 0.
#pragma once

#include <string_view>

#include "platform/runtime/error.h"
#include "platform/runtime/value.h"

namespace errsys {

// Name of the error block's call level (level 1 while DEFERROR runs).
inline constexpr std::string_view kErrorBlockName = "(b)ERRORSYS";
inline constexpr std::string_view kStopBoxTitle = "Runtime Error";

// Installs the error block, then runs the kit's start-up INIT.
void ERRORSYS();
// The error block's body: runs DEFERROR by name with the error's object inside the block's level.
rt::Value error_block(const rt::Error& e);
// 0 for a division by zero, false for a sharing violation on open and a failed append lock (with
// the network-error flag set); every other error is logged and shown and the process ends.
rt::Value DEFERROR(const rt::Value& error_object);
// Releases the kit's hot keys and fonts, closes every table, shows the stop box (the detailed text
// when the show-details flag is on or no error object is given) and ends the process.
[[noreturn]] void SHOWERROR(std::string_view text, const rt::Value& error_object);
// The show-details flag's previous value; sets it when `flag` is a logical.
bool _LSHOWDETAILERROR(const rt::Value& flag = {});
// The kit's fatal error: a log entry with the kit's version, its message and the calling levels,
// then the stop box. " Program terminated." is added unless `terminate` is false.
[[noreturn]] void MSGKITERROR(std::string_view message, const rt::Value& terminate = {});

}  // namespace errsys
