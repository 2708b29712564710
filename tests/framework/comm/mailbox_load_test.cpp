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
  static std::string name_of(int p) { return "P" + std::to_string(p); }
  static std::string message(int p, int k) { return name_of(p) + ":" + std::to_string(k); }

  // One member of a ring of `n`: it connects to the next, then sends one message and polls once
  // until it has sent all and received all of the one before. 0 when every message of the one
  // before arrived once and in order and no lock failed.
  int ring_member(ChildProcess& self, int p, int n, int each) {
    fresh_process();
    const int64_t me = server(name_of(p));
    poll();
    self.tell();
    self.wait();
    const std::string next = name_of(p % n + 1);
    connection_to(next);
    qz::QZ_CCONNECT();
    const int64_t own_request = s().QZ_SERVERS[me - 1].current_connection;
    const int from = (p + n - 2) % n + 1;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    int sent = 0;
    // Every electron of this process is a data block that arrived.
    auto received = [] { return qz::element_tables().QZ_VARS.size(); };
    while ((sent < each || received() < size_t(each)) && std::chrono::steady_clock::now() < until) {
      make_active(me);
      if (sent < each) {
        // The poll makes the last sender the target and its connection the current one: send
        // to the next one on this member's own connection again.
        s().QZ_SYSMEM.target_servers = rt::make_list({next});
        s().QZ_SERVERS[me - 1].current_connection = own_request;
        qz::QZ_CSD(message(p, sent++));
      }
      poll();
    }
    const std::vector<std::string> got = data_blocks(me);
    int wrong = 0;
    for (size_t k = 0; k < got.size(); ++k) wrong += got[k] != message(from, static_cast<int>(k));
    if (got.size() != size_t(each) || wrong > 0 || lock_failures() > 0) {
      std::fprintf(stderr, "%s: %zu of %d messages, %d out of order, %zu lock failures\n",
                   name_of(p).c_str(), got.size(), each, wrong, lock_failures());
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
