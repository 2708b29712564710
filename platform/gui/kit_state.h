// What the error handler needs of the GUI kit: the kit state table (entry 1 the error log path,
// entry 2 the error log switch), the kit's version text, its start-up INIT, the release of the
// resources it holds, and its fatal error routine. The table is empty until INIT has run.
#pragma once

#include <cstddef>
#include <string>

#include "platform/runtime/value.h"

namespace gui {

inline constexpr std::size_t kKitStateErrorLogPath = 1;
inline constexpr std::size_t kKitStateErrorLogSwitch = 2;
inline constexpr std::size_t kKitStateEntries = 2;

// True once INIT has made the table.
bool kit_state_ready();
// An entry of the table, 1-based; reading an entry before INIT gives nil.
rt::Value kit_state(std::size_t entry);
void set_kit_state(std::size_t entry, rt::Value value);

// The kit's version text, written into its error entries.
const std::string& kit_version();

// The kit's start-up: entry 1 := "" and the routine "_SETERRORLOGFILE" is called by name with it
// when it is registered; entry 2 := true. Also makes sure the Qt application exists.
void kit_init();

// Releases the hot keys and erases the font definitions the kit holds (before a fatal end).
void release_kit_resources();
// Number of hot keys and font definitions the kit holds now.
std::size_t kit_resource_count();

// A fatal kit error ("Window: winx is not defined."): calls the routine "MSGKITERROR" by name
// with the message when it is registered, else shows a stop box; then the process ends
// (rt::process_exit(0)).
[[noreturn]] void kit_error(const std::string& message);

}  // namespace gui
