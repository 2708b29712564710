/*
 * Runs one ring member's send-and-poll loop against the shared mailbox and counts what one stream
 * delivered. join() must come before run(): it resets the console, so lock_failures() counts only
 * "Lock Process Failed" lines printed since this member joined. run() reads and writes the
 * member's own Progress slot and reads its predecessor's. tally() then checks the strings run()
 * collected against the predecessor's acknowledged count.
 */
#include "mailbox_ring.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "framework/comm/delivery.h"
#include "framework/comm/mailbox_poll.h"
#include "framework/comm/shared_folder.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/elements/element_tables.h"
#include "mailbox_servers.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/console.h"
#include "platform/runtime/value.h"
#include "platform/runtime/variables.h"

namespace qz_ring {

namespace {

qz::State& state() { return qz::framework_state(); }

size_t lock_failures() {
  size_t n = 0;
  for (const std::string& line : rt::console_lines()) n += line == "Lock Process Failed";
  return n;
}

// The mailbox's record count now, read through an open of its own.
int64_t mailbox_records(const std::string& folder) {
  // Opens the mailbox in area 0 under its own alias, then restores the caller's area so the
  // caller's selection is unchanged; -1 when the open fails.
  const int before = dbf::current_area();
  dbf::select_area(0);
  int64_t n = -1;
  if (dbf::use(folder + "/QZ2.DBF", "RINGCOUNT", true, true)) {
    n = dbf::record_count();
    dbf::close_area();
  }
  dbf::select_area(before);
  return n;
}

// The k of "P<from>:<k>", or -1 for any other text.
int index_in(const std::string& text, int from) {
  // With from 3: "P3:12" gives 12, while "P3:", "P3:1x" and "P31:2" each give -1. A leading sign
  // is refused by from_chars, and a negative number is refused by the k >= 0 check.
  const std::string head = member_name(from) + ":";
  if (text.compare(0, head.size(), head) != 0) return -1;
  int k = -1;
  const char* first = text.data() + head.size();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, k);
  return error == std::errc() && end == last && first != last && k >= 0 ? k : -1;
}

}  // namespace

std::string member_name(int p) { return "P" + std::to_string(p); }
std::string message(int p, int k) { return member_name(p) + ":" + std::to_string(k); }
// Wraps around at the start of the ring: before(1, 4) = (1+4-2)%4+1 = 4, and before(3, 4) = 2.
int before(int p, int n) { return (p + n - 2) % n + 1; }

int64_t join(const std::string& folder, int p) {
  qz::QZ_ON();
  qz::QZ_SVSL("2");
  qz::QZ_SVSP(folder);
  // Clears the console before the server is made, so that lock failures counted later start from
  // zero.
  rt::console_reset();
  const int64_t me = qz_mailbox::make_server(member_name(p), [] {
    if (qz::QZ_RTCON()) qz::QZ_ACCCON();
  });
  qz::QZ_CVSER();
  return me;
}

Outcome run(const std::string& folder, int64_t me, int p, int n, int each,
            std::chrono::steady_clock::time_point until, Progress* ring) {
  Outcome out;
  // The last member sends to the first: p=n gives n%n+1 = 1.
  const std::string next = member_name(p % n + 1);
  Progress* mine = ring ? &ring[p - 1] : nullptr;
  const Progress* from = ring ? &ring[before(p, n) - 1] : nullptr;
  auto make_active = [me] { rt::public_var("QZ_AS") = me; };
  if (!qz_mailbox::select_connection({next})) return out;
  qz::QZ_CCONNECT();
  // The connection just made; it is saved here because the poll replaces the current connection.
  const int64_t own_request = state().QZ_SERVERS[me - 1].current_connection;
  // Every electron of this process is a data block that arrived.
  auto received = [] { return qz::element_tables().QZ_VARS.size(); };
  // Once the member before is done: since when, and the mailbox's record count last read.
  std::optional<std::chrono::steady_clock::time_point> done_since;
  int64_t read_up_to = -1;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (out.sent >= each) {
      if (received() >= size_t(each)) break;
      if (from && (from->sent_all || from->gone)) {
        if (!done_since) done_since = now;
        // Its records are all committed: read up to the count, then look at the count again.
        const int64_t read = state().QZ_SERVERS[me - 1].last_mailbox_record;
        // read_up_to starts at -1, so the first check after kSettle always reads the count. The
        // loop ends only when the poll has reached the count read after the predecessor was done.
        if (read >= read_up_to && now - *done_since >= kSettle) {
          read_up_to = mailbox_records(folder);
          if (read >= read_up_to) break;
        }
      }
    }
    if (now >= until) break;
    make_active();
    if (out.sent < each) {
      // The poll makes the last sender the target and its connection the current one: send to
      // the next one on this member's own connection again.
      state().QZ_SYSMEM.target_servers = rt::make_list({next});
      state().QZ_SERVERS[me - 1].current_connection = own_request;
      const size_t failures = lock_failures();
      // sent++ after use numbers the messages 0, 1, 2 and so on, so message k is the (k+1)-th
      // send.
      qz::QZ_CSD(message(p, out.sent++));
      // A send counts as acknowledged only when it printed no new lock-failure line.
      if (mine && lock_failures() == failures) ++mine->acknowledged;
      if (mine && out.sent == each) mine->sent_all = true;
    }
    qz::QZ_CVSER();
    if (mine) {
      mine->received = static_cast<int>(received());
      mine->lock_failures = static_cast<int>(lock_failures());
    }
  }
  for (const qz::ElectronRecord& e : qz::element_tables().QZ_VARS.records())
    if (e.server == me && e.name == "DATA_BLOCK") out.received.push_back(e.value.text());
  out.lock_failures = lock_failures();
  out.finished = out.sent == each && std::chrono::steady_clock::now() < until;
  if (mine) {
    mine->lock_failures = static_cast<int>(out.lock_failures);
    mine->finished = out.finished;
  }
  return out;
}

Tally& Tally::operator+=(const Tally& t) {
  received += t.received;
  lost += t.lost;
  twice += t.twice;
  out_of_order += t.out_of_order;
  return *this;
}

Tally tally(const std::vector<std::string>& got, int from, int acknowledged,
            bool one_more_allowed) {
  Tally t;
  std::set<int> seen;
  int next = 0;
  // Text that is not from `from` gets k = -1: it counts as received and out of order, is never
  // counted as a repeat, and leaves next unchanged.
  for (const std::string& text : got) {
    const int k = index_in(text, from);
    if (k >= 0 && !seen.insert(k).second) {
      ++t.twice;
      continue;
    }
    ++t.received;
    // Worked example with acknowledged 3 and no extra allowed, for "P1:0", "P1:2", "P1:2", "P1:3".
    // The first 2 is out of order, the second counts as twice, and 3 is beyond. The result is
    // received 3, twice 1, out of order 2, and lost 1 because k=1 never arrived.
    const bool beyond = k >= acknowledged + (one_more_allowed ? 1 : 0);
    if (k != next || beyond) ++t.out_of_order;
    if (k >= 0) next = std::max(next, k + 1);
  }
  for (int k = 0; k < acknowledged; ++k) t.lost += !seen.contains(k);
  return t;
}

}  // namespace qz_ring
