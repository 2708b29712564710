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

// Draws the next worker code, the number the counter file begins with plus 1, and advances the
// file. A file that is missing, cannot be read or does not begin with a number counts as 0, with
// no message. While the file is writable every call issues a new code. When it is not (a
// read-only file) it keeps its old content and the new code is returned all the same, so the
// next call issues it again. A next code wider than the code field F_CODE is refused with a
// run-time error naming "mycode.txt" before the file changes, so the file never holds a text
// that reads back as another number.
rt::Value GETNEWCODE();

}  // namespace app
