// MAIN, the program's start routine: it creates TRUE and FALSE, the application's server, its
// circuit, branch and resistance "Main", binds the message pump as idle resistance and the main
// circuit procedure to "Circuits\Main\Main\Main", and calls that address. It returns when the main
// window is gone. The framework is reached by name, as generated programs reach it.
#pragma once

#include <span>

#include "platform/runtime/value.h"

namespace app {

inline constexpr size_t kMaxCommandWords = 8;
inline constexpr const char* kMainAddress = "Circuits\\Main\\Main\\Main";

// Takes up to eight command-line words (texts), kept as SP1 to SP8 and not used further.
void MAIN(std::span<const rt::Value> words);

}  // namespace app
