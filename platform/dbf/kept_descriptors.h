// The descriptors a process keeps between the close of a shared table and the next open of the
// same file. Opening and closing a file are the dearest steps of a shared table's short opens, so
// a close of a shared table on a local filesystem hands its descriptor here, and the next shared
// open of the same path with the same access takes it back instead of opening anew, when the path
// still names the same file. A filesystem whose server keeps the file (FUSE such as GlusterFS,
// network filesystems) gains nothing by it and can lose (Table::keeps_descriptor_): there every
// close is a close.
//
// What a close guarantees stays: keep() releases every lock of the descriptor (Linux OFD locks
// belong to the descriptor's open file description, and a close releases them) before it keeps
// it, so another process sees them gone as soon as after a close. With the descriptor go the
// header's bytes as the table last read them and its parsed field descriptors: the table reads its
// header anew at each open, and takes the parsed fields back only when the bytes it read are the
// kept ones but for the date of the last update and the record count (an append changes those
// only); a header another program changed is parsed anew. The opener checks the file (Table::open):
// it takes its use lock on the kept descriptor, then stats the path once, and a path that names
// another file (replaced, as a pack replaces a table) or none (removed) closes the kept
// descriptor and opens anew, or fails as a fresh open fails.
//
// At most kMaxKept descriptors are kept, the one kept longest closed first. Those of a path are
// closed for real when the engine writes a new file over it (Table::create) and before an
// exclusive open of it; all of them at the engine's end work. A child made by fork() closes the
// ones it inherited at once (they belong to its parent, whose locks on a shared open file
// description it must never release) and counts a new fork generation: a table the parent opened
// is closed in the child as a plain close, never kept or unlocked there.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/table_header.h"

namespace dbf {

inline constexpr int kMaxKept = 4;

struct KeptDescriptor {
  int fd = -1;  // -1: none kept
  dev_t dev = 0;
  ino_t ino = 0;
  std::string header;  // the header's bytes and the byte after them, as last read; may be empty
  std::vector<FieldDef> fields;  // parsed from those bytes
};

// The descriptor kept for the host path `host` opened with this access, taken out of the kept
// ones (the caller owns it from here); fd -1 when none is kept.
KeptDescriptor take_kept(const std::string& host, bool read_only);
// Releases every lock of `kept.fd` and keeps it for `host` with the rest of `kept`; the one kept
// longest is closed when kMaxKept are kept already.
void keep_descriptor(std::string host, bool read_only, KeptDescriptor kept);
// Closes every descriptor kept for `host`.
void forget_kept(const std::string& host);
// Closes every kept descriptor.
void close_kept();
// How many descriptors are kept now (for tests).
int kept_count();
// Changes in each child made by fork(): a descriptor opened in another generation belongs to an
// ancestor.
uint32_t fork_generation();

}  // namespace dbf
