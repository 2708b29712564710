// The shared folder of servers that run in several processes: the server location and the folder
// setting, and the one shared table a process has open at a time (the server registry QZ1.DBF or
// the mailbox QZ2.DBF), opened shared in a work area of its own. Every operation that opens the
// shared table closes it again before it returns, so system memory slots 40 and 41 say whether
// one is open and under which alias.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

inline constexpr std::string_view kRegistryFile = "QZ1.DBF";
inline constexpr std::string_view kMailboxFile = "QZ2.DBF";
// The server location QZ_SVSL turns into location 2 with the layer-3 client active.
inline constexpr int64_t kLayer3Location = 3;

// Server location := the number the text begins with (0 when none); 3 gives location 2 with the
// layer-3 client active, whose start-up (QZ_L3STARTUP) is called once the client is linked.
void QZ_SVSL(std::string_view location);
double QZ_GVSL();
void QZ_SVSP(std::string_view folder);  // kept as given
std::string QZ_GVSP(const rt::Value& ignored);

// Opens "QZ1.DBF" or "QZ2.DBF" (any case) of the shared folder, shared, in the next free work area,
// or makes the shared table already open current (whatever its name). Any other name does
// nothing. A failed open takes the run-time's error road; the table is then not open.
void QZ_OVFILE(std::string_view file);
void QZ_CVFILE();

// The host path of a shared table: the folder without its trailing blanks and line breaks (a
// folder read from a file that ends with a line break still works), a backslash, the file name.
std::string shared_table_path(std::string_view file);
// Opens `file` as QZ_OVFILE does and tells whether that table is now the current, open shared
// table (false when another shared table was open, or the open failed).
bool open_shared_table(std::string_view file);
// Runs `work` when `file` could be opened as the current shared table; the shared table is closed
// afterwards on every way out, whatever `work` did with it, also when it raised.
template <typename Work>
void with_shared_table(std::string_view file, Work work) {
  struct Closing {
    ~Closing() { QZ_CVFILE(); }
  } closing;
  if (open_shared_table(file)) work();
}

}  // namespace qz
