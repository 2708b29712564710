// The mailbox poll: each call reads at most one new record of QZ2.DBF for the active server and
// hands it to that server's handlers when it is addressed to it. Each server reads the records in
// record-number order, each once, from the record count it saw at its first poll on. The mailbox
// is closed before every handler call, so a handler can send through it, and is closed whenever
// the poll returns. Opening and polling read the header and the one record; they never scan.
#pragma once

namespace qz {

// A record whose OP_CODE is blank may still be being written by an outside writer: the poll
// waits for it this long before it passes it over.
inline constexpr int kBlankRecordPatienceMs = 2000;

void QZ_CVSER();

}  // namespace qz
