// GETNEWCODE issues worker codes from the counter file "mycode.txt", which holds the last code
// issued as its digits right-aligned in 10 characters, with no line end. The file is replaced
// whole and atomically where its folder allows a new file, keeping its mode and owner: it then
// always holds either the old count or the new one. Where no new file can be made beside it, the
// file is rewritten in place.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace app {

inline constexpr std::string_view kCodeFile = "mycode.txt";

// Draws the next worker code and advances the counter file. A missing file counts as 0. While
// the file is writable every call issues a new code. When it is not (a read-only file) it keeps
// its old content and the new code is returned all the same, so the next call issues it again.
// A code is never issued twice: a counter file that cannot be read or holds no number (or a
// number below 0), and a next code wider than the ten digits of the code field F_CODE, are
// refused with a run-time error naming "mycode.txt", and the file is left as it was.
rt::Value GETNEWCODE();

}  // namespace app
