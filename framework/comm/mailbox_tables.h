// What the shared-folder transport keeps for each server beyond its server record: where the
// current connection record number came from (its text width) and a mailbox record whose OP_CODE
// was still blank when the poll met it. Emptied by QZ_ON with the rest of the State.
#pragma once

#include <chrono>
#include <cstdint>
#include <unordered_map>

#include "framework/core/state.h"

namespace qz {

// A record met blank at `recno`, first seen at `since`.
struct BlankRecordWatch {
  int64_t recno = 0;
  std::chrono::steady_clock::time_point since;
};

struct MailboxTables {
  std::unordered_map<int64_t, int> connection_width;            // by server index
  std::unordered_map<int64_t, BlankRecordWatch> blank_records;  // by server index
  // Records the writer left unwritten (their lock could not be had) since QZ_ON: a caller tells
  // by it whether the records of one send were all written.
  int64_t unwritten_records = 0;
};

inline MailboxTables& mailbox_tables() {
  return framework_state().tables<MailboxTables>();
}

}  // namespace qz
