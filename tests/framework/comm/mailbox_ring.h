// A ring of processes on one mailbox: member p (1..n) sends its data messages "P<p>:<k>" to
// member p+1 (the last to the first) on a connection of its own, and takes those of the member
// before it, one send and one poll at a time. Shared by the load test and the ring program
// (mailbox-ring), which run the same member loop.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qz_ring {

std::string member_name(int p);     // "P<p>"
std::string message(int p, int k);  // "P<p>:<k>"
// The member before member p in a ring of n.
int before(int p, int n);

// What a member shows the ring's other processes while it runs, in memory they share.
struct Progress {
  std::atomic<int> acknowledged{0};  // its messages whose send returned with no lock failure
  std::atomic<int> received{0};
  std::atomic<int> lock_failures{0};
  std::atomic<bool> sent_all{false};  // its last send has returned
  std::atomic<bool> finished{false};  // it sent all and received all it waited for in time
  std::atomic<bool> gone{false};      // set by the ring's starter once the member was killed
};

// This process becomes a fresh member p: an empty framework state at server location 2 on
// `folder`, member p's server registered (it accepts every connect request), polled once, so
// that it reads only what comes after. The server's index.
int64_t join(const std::string& folder, int p);

struct Outcome {
  int sent = 0;
  std::vector<std::string> received;  // the data blocks, in the order they arrived
  size_t lock_failures = 0;
  bool finished = false;
};

// The member loop: connects to the next member, then sends one message and polls once until it
// has sent `each` and received `each` of the member before, or until `until`. With `ring` (the
// n members' progress, member p at p-1) it keeps its own progress there, and once the member
// before has sent all or is marked gone, it stops waiting for the rest of that member's messages
// when its own are sent, kSettle has passed and its poll has read every record the mailbox in
// `folder` holds (so that a share that lost messages ends the ring without waiting out `until`).
inline constexpr auto kSettle = std::chrono::seconds(2);
Outcome run(const std::string& folder, int64_t me, int p, int n, int each,
            std::chrono::steady_clock::time_point until, Progress* ring = nullptr);

// One stream counted: the messages `got` from member `from`, which had `acknowledged` of them
// acknowledged. lost: acknowledged ones missing; twice: repeats; out of order: any other that
// is not the next of the stream. A sender killed mid-send may have written one more than it saw
// acknowledged: with `one_more_allowed` that one counts as received, not out of order.
struct Tally {
  int received = 0, lost = 0, twice = 0, out_of_order = 0;
  Tally& operator+=(const Tally& t);
  bool whole() const { return lost == 0 && twice == 0 && out_of_order == 0; }
};
Tally tally(const std::vector<std::string>& got, int from, int acknowledged, bool one_more_allowed);

}  // namespace qz_ring
