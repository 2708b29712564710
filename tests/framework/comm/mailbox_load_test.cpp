// Load on one mailbox: four processes in a ring, each sending its data messages to the next and
// taking those of the one before, 10,000 messages in all. None is lost and none arrives twice;
// the rate is printed. The folder is in memory when the host offers one (/dev/shm), so the
// figure is that of the transport, not of the disk's flushes.
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "shared_folder_fixture.h"

namespace qz_test {
namespace {

constexpr int kProcesses = 4;
constexpr int kMessagesEach = 2500;
constexpr auto kPatience = std::chrono::seconds(60);

class MailboxLoadTest : public SharedFolderTest {
 protected:
  std::string base_folder() const override {
    return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  }
  static std::string name_of(int p) { return "P" + std::to_string(p); }
  static std::string message(int p, int k) { return name_of(p) + ":" + std::to_string(k); }

  // One process of the ring: it connects to the next, then sends one message and polls once
  // until it has sent all and received all of the one before. 0 when every message of the one
  // before arrived once and in order.
  int ring_member(ChildProcess& self, int p) {
    fresh_process();
    const int64_t me = server(name_of(p));
    poll();
    self.tell();
    self.wait();
    connection_to(name_of(p % kProcesses + 1));
    qz::QZ_CCONNECT();
    const int64_t own_request = s().QZ_SERVERS[me - 1].current_connection;
    const int64_t from = (p + kProcesses - 2) % kProcesses + 1;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    int sent = 0;
    // Every electron of this process is a data block that arrived.
    auto received = [] { return qz::element_tables().QZ_VARS.size(); };
    while ((sent < kMessagesEach || received() < size_t{kMessagesEach}) &&
           std::chrono::steady_clock::now() < until) {
      make_active(me);
      if (sent < kMessagesEach) {
        // The poll makes the last sender the target and its connection the current one: send
        // to the next one on this member's own connection again.
        s().QZ_SYSMEM.target_servers = rt::make_list({name_of(p % kProcesses + 1)});
        s().QZ_SERVERS[me - 1].current_connection = own_request;
        qz::QZ_CSD(message(p, sent++));
      }
      poll();
    }
    const std::vector<std::string> got = data_blocks(me);
    if (got.size() != size_t{kMessagesEach}) return 1;
    for (int k = 0; k < kMessagesEach; ++k)
      if (got[k] != message(static_cast<int>(from), k)) return 2;
    return lock_failures() == 0 ? 0 : 3;
  }
};

TEST_F(MailboxLoadTest, FourProcessesExchangeTenThousandMessagesNoneLostNoneTwice) {
  std::vector<std::unique_ptr<ChildProcess>> ring;
  for (int p = 1; p <= kProcesses; ++p)
    ring.push_back(std::make_unique<ChildProcess>(
        [this, p](ChildProcess& self) { return ring_member(self, p); }));
  for (auto& member : ring) ASSERT_TRUE(member->wait());
  const auto start = std::chrono::steady_clock::now();
  for (auto& member : ring) member->tell();
  for (auto& member : ring) EXPECT_EQ(member->join(), 0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int total = kProcesses * kMessagesEach;
  std::printf("%d messages through one mailbox in %.2f s: %.0f messages per second\n", total,
              seconds, total / seconds);
  RecordProperty("messages_per_second", static_cast<int>(total / seconds));
  size_t data = 0;
  for (const MailboxRow& r : rows()) {
    if (r.op != "3") continue;
    ++data;
    EXPECT_TRUE(r.deleted) << r.r3;
  }
  EXPECT_EQ(data, size_t{total});
}

}  // namespace
}  // namespace qz_test
