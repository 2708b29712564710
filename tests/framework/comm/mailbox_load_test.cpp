// Load on one mailbox in a folder of the system's temporary folder (a disk), while another process
// writes and syncs a file beside it in a loop: rings of processes, each sending its data messages
// to the next one and taking those of the one before. Every message arrives once and in order, no
// lock fails, and every data message is marked taken; the same while one member of the ring is
// stopped for a second and then continued. Each run's time and rate are printed.
//
// The suite runs each ring at a size that keeps it short; MAILBOX_LOAD_MESSAGES sets how many
// messages each member sends (for instance 2500 for the ring of four, 1000 for the rings of eight).
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "mailbox_ring.h"
#include "shared_folder_fixture.h"

namespace qz_test {
namespace {

constexpr auto kPatience = std::chrono::seconds(180);
constexpr auto kStopped = std::chrono::seconds(1);
constexpr int kMessagesInTheSuite = 150;

int messages_each() {
  const char* given = std::getenv("MAILBOX_LOAD_MESSAGES");
  const int n = given ? std::atoi(given) : 0;
  return n > 0 ? n : kMessagesInTheSuite;
}

struct Ring {
  const char* what;
  int processes;
  bool one_stopped;  // the third member is stopped for kStopped while the ring runs
  friend std::ostream& operator<<(std::ostream& os, const Ring& r) { return os << r.what; }
};

class MailboxLoadTest : public SharedFolderTest, public ::testing::WithParamInterface<Ring> {
 protected:
  // One member of a ring of `n` (the ring's member loop): 0 when every message of the one before
  // arrived once and in order and no lock failed.
  int ring_member(ChildProcess& self, int p, int n, int each) {
    const int64_t me = qz_ring::join(dir_, p);
    self.tell();
    self.wait();
    const qz_ring::Outcome out =
        qz_ring::run(dir_, me, p, n, each, std::chrono::steady_clock::now() + kPatience);
    const qz_ring::Tally t = qz_ring::tally(out.received, qz_ring::before(p, n), each, false);
    if (!out.finished || !t.whole() || t.received != each || out.lock_failures > 0) {
      std::fprintf(stderr, "P%d: %d of %d messages, %d lost, %d twice, %d out of order, %zu lock failures\n",
                   p, t.received, each, t.lost, t.twice, t.out_of_order, out.lock_failures);
      return 1;
    }
    return 0;
  }
};

// Writes 64 KB at a time into a file of the folder and syncs it, until killed.
int disk_writer(const std::string& path) {
  const std::string block(64 << 10, 'x');
  for (;;) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 16; ++i)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    if (FILE* f = std::fopen(path.c_str(), "r+")) {
      ::fdatasync(::fileno(f));
      std::fclose(f);
    }
  }
}

TEST_P(MailboxLoadTest, EveryMessageArrivesOnceAndInOrderBesideADiskWriter) {
  const Ring ring = GetParam();
  const int each = messages_each();
  ChildProcess writer([this](ChildProcess&) { return disk_writer(dir_ + "/beside.dat"); });
  std::vector<std::unique_ptr<ChildProcess>> members;
  for (int p = 1; p <= ring.processes; ++p)
    members.push_back(std::make_unique<ChildProcess>([this, p, &ring, each](ChildProcess& self) {
      return ring_member(self, p, ring.processes, each);
    }));
  for (auto& member : members) ASSERT_TRUE(member->wait());
  const auto start = std::chrono::steady_clock::now();
  for (auto& member : members) member->tell();
  if (ring.one_stopped) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    members[2]->signal(SIGSTOP);
    std::this_thread::sleep_for(kStopped);
    members[2]->signal(SIGCONT);
  }
  for (auto& member : members) EXPECT_EQ(member->join(), 0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  writer.kill_now();
  const int total = ring.processes * each;
  std::printf("%s: %d messages in %.2f s, %.0f messages per second\n", ring.what, total, seconds,
              total / seconds);
  RecordProperty("seconds", std::to_string(seconds));
  size_t data = 0;
  for (const MailboxRow& r : rows()) {
    if (r.op != "3") continue;
    ++data;
    EXPECT_TRUE(r.deleted) << r.r3;
  }
  EXPECT_EQ(data, size_t(total));
}

// The ring's count of one stream, which the load test and the ring program judge by: each fault
// of a stream shows under its own name.
TEST(RingTally, CountsEachFaultOfAStream) {
  const struct {
    const char* what;
    std::vector<std::string> got;  // from P2
    int acknowledged;
    bool one_more_allowed;
    qz_ring::Tally expected;
  } cases[] = {
      {"whole", {"P2:0", "P2:1", "P2:2"}, 3, false, {3, 0, 0, 0}},
      {"one missing", {"P2:0", "P2:2"}, 3, false, {2, 1, 0, 1}},
      {"the last missing", {"P2:0", "P2:1"}, 3, false, {2, 1, 0, 0}},
      {"one twice", {"P2:0", "P2:1", "P2:1", "P2:2"}, 3, false, {3, 0, 1, 0}},
      {"two swapped", {"P2:1", "P2:0", "P2:2"}, 3, false, {3, 0, 0, 2}},
      {"another sender's", {"P2:0", "P3:1", "P2:1"}, 2, false, {3, 0, 0, 1}},
      {"one never sent", {"P2:0", "P2:1"}, 1, false, {2, 0, 0, 1}},
      {"a killed sender's last send", {"P2:0", "P2:1"}, 1, true, {2, 0, 0, 0}},
      {"past a killed sender's last send", {"P2:0", "P2:1", "P2:2"}, 1, true, {3, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const qz_ring::Tally t = qz_ring::tally(c.got, 2, c.acknowledged, c.one_more_allowed);
    EXPECT_EQ(t.received, c.expected.received);
    EXPECT_EQ(t.lost, c.expected.lost);
    EXPECT_EQ(t.twice, c.expected.twice);
    EXPECT_EQ(t.out_of_order, c.expected.out_of_order);
    EXPECT_EQ(t.whole(), c.expected.whole());
  }
}

INSTANTIATE_TEST_SUITE_P(Rings, MailboxLoadTest,
                         ::testing::Values(Ring{"ring of four", 4, false},
                                           Ring{"ring of eight", 8, false},
                                           Ring{"ring of eight, one stopped", 8, true}),
                         [](const auto& info) {
                           const Ring& r = info.param;
                           return std::to_string(r.processes) + "Processes" +
                                  (r.one_stopped ? "OneStoppedForASecond" : "");
                         });

}  // namespace
}  // namespace qz_test
