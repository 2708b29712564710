// The shared-folder transport between real processes on one folder: registration, connect
// requests, acceptance, vetoes and data both ways, disconnects, messages passed over, the first
// poll, busy and dead lock holders, two servers of one name, and a mailbox packed by another
// program.
#include "framework/comm/mailbox.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <thread>

#include "platform/runtime/error.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/files.h"
#include "shared_folder_fixture.h"

namespace qz_test {
namespace {

constexpr auto kPatience = std::chrono::seconds(8);

class MailboxTest : public SharedFolderTest {
 protected:
  // A child with one server `name` that polls, after its first poll and a word to the parent,
  // until `done` is true (or the patience runs out), then hands its calls back.
  std::unique_ptr<ChildProcess> receiver(const std::string& name, bool accept,
                                         std::function<bool(int64_t)> done) {
    auto child = std::make_unique<ChildProcess>([=, this](ChildProcess& self) {
      fresh_process();
      const int64_t me = server(name, accept);
      poll();
      self.tell();
      const auto until = std::chrono::steady_clock::now() + kPatience;
      while (!done(me) && std::chrono::steady_clock::now() < until) {
        make_active(me);
        poll();
      }
      for (const std::string& block : data_blocks(me)) calls.push_back("block " + block);
      calls.push_back("last read " + std::to_string(last_read(me)));
      calls.push_back("lock failures " + std::to_string(lock_failures()));
      return hand_back(name);
    });
    EXPECT_TRUE(child->wait());
    return child;
  }
  // Polls for `server` in this process until `done` or the patience runs out.
  static void poll_until(int64_t server, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!done() && std::chrono::steady_clock::now() < until) {
      make_active(server);
      poll();
    }
  }
  // Runs `work` in a work area of its own with the mailbox open there, shared, as another
  // program of this process would: the area stays open for the next call.
  void outside(const std::function<void()>& work) {
    const int before = dbf::current_area();
    dbf::select_area(150);
    if (!dbf::used()) {
      ASSERT_TRUE(dbf::use(table_path("QZ2.DBF"), "OUTSIDE", true));
    }
    work();
    dbf::select_area(before);
  }
  bool has_call(const std::string& c) const {
    return std::find(calls.begin(), calls.end(), c) != calls.end();
  }
  // A child that opens a shared table and takes the file lock (record 0) or a record lock, tells,
  // and holds it until told (or for `hold_ms`, then releases and tells again).
  std::unique_ptr<ChildProcess> locker(const std::string& file, int record, int hold_ms = -1) {
    auto child = std::make_unique<ChildProcess>([=, this](ChildProcess& self) {
      if (!dbf::use(table_path(file), "HOLDER", true)) return 1;
      if (!(record == 0 ? dbf::file_lock() : dbf::record_lock(record))) return 2;
      self.tell();
      if (hold_ms < 0) {
        self.wait();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
      }
      dbf::unlock();
      return 0;
    });
    EXPECT_TRUE(child->wait());
    return child;
  }
};

TEST_F(MailboxTest, SeveralProcessesRegisterAtOnceEachServerOneCompleteRecord) {
  constexpr int kProcesses = 4, kEach = 25;
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (int p = 1; p <= kProcesses; ++p)
    children.push_back(std::make_unique<ChildProcess>([=, this](ChildProcess& self) {
      fresh_process();
      self.tell();
      self.wait();
      for (int k = 1; k <= kEach; ++k)
        qz::QZ_NEWSERVER("P" + std::to_string(p) + "_" + std::to_string(k), "Slave", "E");
      return lock_failures() == 0 && s().QZ_SERVERS.size() == kEach ? 0 : 1;
    }));
  for (auto& c : children) ASSERT_TRUE(c->wait());
  for (auto& c : children) c->tell();
  for (auto& c : children) EXPECT_EQ(c->join(), 0);
  const std::vector<MailboxRow> registry = rows("QZ1.DBF");
  std::set<std::string> names;
  for (const MailboxRow& r : registry) {
    EXPECT_EQ(r.r2, "Slave");
    EXPECT_EQ(r.r3, "E");
    names.insert(r.r1);
  }
  EXPECT_EQ(registry.size(), size_t{kProcesses * kEach});
  EXPECT_EQ(names.size(), size_t{kProcesses * kEach});
}

// A lock that another process keeps past the lock wait's deadline: the line, no record, the
// server made all the same. A lock held for a moment only: waited out, the record written.
TEST_F(MailboxTest, RegistrationWaitsBrieflyForTheFileLockThenGivesUp) {
  {
    auto holder = locker("QZ1.DBF", 0);
    qz::QZ_NEWSERVER("Kept out", "Slave", "1");
    EXPECT_EQ(lock_failures(), 1u);
    EXPECT_EQ(s().active_index(), 1);
    holder->tell();
    EXPECT_EQ(holder->join(), 0);
  }
  EXPECT_TRUE(rows("QZ1.DBF").empty());
  {
    auto holder = locker("QZ1.DBF", 0, 150);
    qz::QZ_NEWSERVER("Waited", "Slave", "2");
    EXPECT_EQ(holder->join(), 0);
  }
  EXPECT_EQ(lock_failures(), 1u);
  ASSERT_EQ(rows("QZ1.DBF").size(), 1u);
  EXPECT_EQ(rows("QZ1.DBF")[0].r1, "Waited");
}

// The whole life of a connection between two processes. The client writes its request, a veto and
// data at once; the server takes them in record order, answers from the named veto with a veto
// and data of its own, which reach the client; the disconnect marks the request and itself.
TEST_F(MailboxTest, ConnectAcceptVetoesAndDataBothWaysThenDisconnect) {
  const int64_t client = server("CLIA");
  poll();
  auto srv = std::make_unique<ChildProcess>([this](ChildProcess& self) {
    fresh_process();
    const int64_t me = server("SRVB");
    veto("HELLO", [this] {
      calls.push_back("named HELLO");
      qz::QZ_CSV("BACK");
      qz::QZ_CSD("from B");
    });
    poll();
    self.tell();
    const auto until = std::chrono::steady_clock::now() + kPatience;
    auto open = [&] { return rt::length(s().QZ_SERVERS[me - 1].open_connections); };
    while (!(calls.size() > 0 && open() == 0) && std::chrono::steady_clock::now() < until) {
      make_active(me);
      poll();
    }
    for (const std::string& block : data_blocks(me)) calls.push_back("block " + block);
    return hand_back("SRVB");
  });
  ASSERT_TRUE(srv->wait());
  make_active(client);
  connection_to("SRVB");
  qz::QZ_CCONNECT();
  EXPECT_TRUE(qz::QZ_CSV("HELLO").is_nil());
  qz::QZ_CSD("  payload  ");
  poll_until(client, [&] { return data_blocks(client).size() == 1; });
  EXPECT_EQ(calls, (std::vector<std::string>{"veto BACK", "data"}));
  EXPECT_EQ(data_blocks(client), std::vector<std::string>{"from B"});
  std::vector<MailboxRow> before = rows();
  ASSERT_EQ(before.size(), 5u);
  EXPECT_FALSE(before[0].deleted);
  EXPECT_EQ(before[0].r5, "TRUE");
  EXPECT_EQ(before[3].r4, "1");  // the server writes the connection's record number it read
  qz::QZ_CDISCONNECT();
  EXPECT_EQ(srv->join(), 0);
  EXPECT_EQ(handed_back("SRVB"),
            (std::vector<std::string>{"request CLIA", "veto HELLO", "named HELLO", "data",
                                      "block payload"}));
  const std::vector<MailboxRow> after = rows();
  ASSERT_EQ(after.size(), 6u);
  for (const MailboxRow& r : after) EXPECT_TRUE(r.deleted) << r.op << " " << r.r3;
  EXPECT_EQ(after[5].op, "4");
  EXPECT_EQ(after[5].r3, "");
  EXPECT_EQ(after[5].r5, "");
  // The client keeps its own record of the connection.
  EXPECT_EQ(s().QZ_SERVERS[client - 1].current_connection, 1);
}

// A veto read before its connection was accepted is passed over, unmarked, and never read again.
TEST_F(MailboxTest, MessagesOfAConnectionNotAcceptedArePassedOverForGood) {
  const int64_t client = server("CLIA");
  auto srv = receiver("SRVB", /*accept=*/false, [](int64_t me) { return last_read(me) == 3; });
  make_active(client);
  connection_to("SRVB");
  qz::QZ_CCONNECT();
  qz::QZ_CSV("EARLY");
  qz::QZ_CSD("early data");
  EXPECT_EQ(srv->join(), 0);
  EXPECT_EQ(handed_back("SRVB"),
            (std::vector<std::string>{"request CLIA", "last read 3", "lock failures 0"}));
  const std::vector<MailboxRow> mailbox = rows();
  ASSERT_EQ(mailbox.size(), 3u);
  for (const MailboxRow& r : mailbox) EXPECT_FALSE(r.deleted);
  EXPECT_EQ(mailbox[0].r5, "FALSE");
}

TEST_F(MailboxTest, FirstPollSkipsWhatWasAlreadyThere) {
  const int64_t client = server("CLIA");
  connection_to("SRVB");
  for (int i = 0; i < 5; ++i) qz::QZ_CCONNECT();
  auto srv = receiver("SRVB", true, [](int64_t me) { return last_read(me) == 6; });
  make_active(client);
  qz::QZ_CCONNECT();
  EXPECT_EQ(srv->join(), 0);
  EXPECT_EQ(handed_back("SRVB"),
            (std::vector<std::string>{"request CLIA", "last read 6", "lock failures 0"}));
  EXPECT_EQ(rows()[5].r5, "TRUE");
  EXPECT_EQ(rows()[0].r5, "FALSE");
}

// A file lock held elsewhere keeps a request out (the line, no bookkeeping); a record lock held
// elsewhere keeps the acceptance from being written, and the connection is recorded all the same.
TEST_F(MailboxTest, LocksHeldByAnotherProcess) {
  const int64_t srv = server("SRVB");
  poll();
  const int64_t client = server("CLIA");
  connection_to("SRVB");
  {
    auto holder = locker("QZ2.DBF", 0);
    qz::QZ_CCONNECT();
    holder->tell();
    EXPECT_EQ(holder->join(), 0);
  }
  EXPECT_EQ(lock_failures(), 1u);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(rt::length(s().QZ_SERVERS[client - 1].open_connections), 0u);
  EXPECT_EQ(s().QZ_SERVERS[client - 1].current_connection, 0);
  qz::QZ_CCONNECT();
  qz::QZ_CSV("HELLO");
  {
    auto holder = locker("QZ2.DBF", 1);
    make_active(srv);
    poll();
    EXPECT_EQ(lock_failures(), 2u);
    EXPECT_EQ(rows()[0].r5, "FALSE");
    EXPECT_TRUE(qz::QZ_VSL2ICA(1));
    EXPECT_EQ(s().QZ_SERVERS[srv - 1].current_connection, 1);
    holder->tell();
    EXPECT_EQ(holder->join(), 0);
  }
  {
    auto holder = locker("QZ2.DBF", 2);
    make_active(srv);
    poll();
    EXPECT_TRUE(has_call("veto HELLO"));
    EXPECT_EQ(lock_failures(), 3u);
    EXPECT_FALSE(rows()[1].deleted);
    holder->tell();
    EXPECT_EQ(holder->join(), 0);
  }
}

// A holder that does not let go: it takes the file lock and is stopped for longer than the lock
// wait's deadline. The writer gives up the first target's request once the deadline has passed
// (the line, no record) and goes on with the next target, whose request is written as soon as
// the holder, continued a second after the deadline, lets go.
TEST_F(MailboxTest, AHolderStoppedPastTheDeadlineCostsOneRecordAndTheWriterGoesOn) {
  const int64_t client = server("CLIA");
  connection({"SRVA", "SRVB"});
  ChildProcess holder([this](ChildProcess& self) {
    if (!dbf::use(table_path("QZ2.DBF"), "HOLDER", true) || !dbf::file_lock()) return 1;
    self.tell();
    ::raise(SIGSTOP);
    dbf::unlock();
    self.wait();
    return 0;
  });
  ASSERT_TRUE(holder.wait());
  ChildProcess waker([&holder](ChildProcess&) {
    std::this_thread::sleep_for(qz::kLockWaitDeadline + std::chrono::seconds(1));
    holder.signal(SIGCONT);
    return 0;
  });
  const auto start = std::chrono::steady_clock::now();
  qz::QZ_CCONNECT();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("the connect to two targets took %.2f s\n", took.count());
  holder.tell();
  EXPECT_EQ(holder.join(), 0);
  EXPECT_EQ(waker.join(), 0);
  EXPECT_EQ(lock_failures(), 1u);
  const std::vector<MailboxRow> mailbox = rows();
  ASSERT_EQ(mailbox.size(), 1u);
  EXPECT_EQ(mailbox[0].r4, "SRVB");
  EXPECT_EQ(s().QZ_SERVERS[client - 1].current_connection, 1);
}

// A connect whose request is lost (its file lock refused) leaves the connection without a record:
// its sends write nothing and return false, its disconnect writes nothing, and none of them goes
// out under the number of the connection before it. Connected again, it sends.
TEST_F(MailboxTest, AConnectionWhoseRequestWasLostSendsNothingAndSaysSo) {
  const int64_t client = server("CLIA");
  connection_to("SRVA");
  qz::QZ_CCONNECT();
  ASSERT_EQ(s().QZ_SERVERS[client - 1].current_connection, 1);
  connection_to("SRVB");
  // The open's use lock is the first lock on the mailbox, the request's file lock the second.
  rt::set_file_fault([calls = 0](std::string_view op, std::string_view path) mutable {
    return op == "lock" && path.find("QZ2.DBF") != std::string_view::npos && ++calls == 2;
  });
  qz::QZ_CCONNECT();
  rt::set_file_fault(nullptr);
  EXPECT_EQ(lock_failures(), 1u);
  EXPECT_EQ(s().QZ_SERVERS[client - 1].current_connection, 0);
  for (const rt::Value& answer : {qz::QZ_CSV("LOST"), qz::QZ_CSD("lost")})
    EXPECT_TRUE(answer.is_logical() && !answer.logical());
  qz::QZ_CDISCONNECT();
  EXPECT_EQ(rows().size(), 1u);
  qz::QZ_CCONNECT();
  EXPECT_TRUE(qz::QZ_CSD("sent").is_nil());
  const std::vector<MailboxRow> mailbox = rows();
  ASSERT_EQ(mailbox.size(), 3u);
  EXPECT_EQ(mailbox[2].r2, "SRVB");
  EXPECT_EQ(mailbox[2].r3, "sent");
  EXPECT_EQ(mailbox[2].r4, "2");
}

// A send that raises while the mailbox is open (a mailbox made by hand without QZ_R5) leaves it
// closed all the same: slot 40 is false, and the next server's registry entry is written.
TEST_F(MailboxTest, ARaiseWithTheMailboxOpenStillClosesIt) {
  std::vector<dbf::FieldDef> fields = workfolder::mailbox_fields();
  ASSERT_EQ(fields.back().name, "QZ_R5");
  fields.pop_back();
  std::filesystem::remove(table_path("QZ2.DBF"));
  ASSERT_TRUE(dbf::Table::create(table_path("QZ2.DBF"), fields));
  server("CLIA");
  connection_to("SRVB");
  EXPECT_THROW(qz::QZ_CCONNECT(), rt::ErrorThrown);
  EXPECT_FALSE(s().QZ_SYSMEM.shared_table_open);
  EXPECT_EQ(s().QZ_SYSMEM.shared_table_alias, "");
  EXPECT_EQ(dbf::area_of("QZ2"), 0);
  qz::QZ_NEWSERVER("NEXT", "Slave", "E");
  const std::vector<MailboxRow> registry = rows("QZ1.DBF");
  ASSERT_EQ(registry.size(), 2u);
  EXPECT_EQ(registry[1].r1, "NEXT");
}

// A mailbox made by another program whose QZ_R3 holds numbers refuses a connect request's
// eigenvalue: the data type error of that field is raised, nothing is appended, and the lock is
// not asked for, so nothing waits for a holder and no "Lock Process Failed" is printed.
TEST_F(MailboxTest, AValueTheMailboxRefusesRaisesBeforeTheLockIsAskedFor) {
  std::vector<dbf::FieldDef> fields = workfolder::mailbox_fields();
  for (dbf::FieldDef& f : fields)
    if (f.name == "QZ_R3") f = {"QZ_R3", 'N', 10, 0};
  std::filesystem::remove(table_path("QZ2.DBF"));
  ASSERT_TRUE(dbf::Table::create(table_path("QZ2.DBF"), fields));
  server("CLIA");
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "file lock held by another process" : "file lock free");
    std::unique_ptr<ChildProcess> holder = held ? locker("QZ2.DBF", 0) : nullptr;
    connection_to("SRVB");
    try {
      qz::QZ_CCONNECT();
      ADD_FAILURE() << "the refused value raised nothing";
    } catch (const rt::ErrorThrown& e) {
      EXPECT_EQ(e.error.gen_code, rt::kErrDataType);
      EXPECT_EQ(e.error.operation, "QZ_R3");
    }
    if (holder) {
      holder->tell();
      EXPECT_EQ(holder->join(), 0);
    }
    EXPECT_EQ(lock_failures(), 0u);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(s().QZ_SYSMEM.shared_table_open);
  }
  // No lock of this process is left on the mailbox: another process takes the file lock at once.
  auto after = locker("QZ2.DBF", 0);
  after->tell();
  EXPECT_EQ(after->join(), 0);
}

TEST_F(MailboxTest, LocksOfAKilledProcessAreGone) {
  server("CLIA");
  connection_to("SRVB");
  ChildProcess holder([this](ChildProcess& self) {
    if (!dbf::use(table_path("QZ2.DBF"), "HOLDER", true) || !dbf::file_lock()) return 1;
    self.tell();
    ::pause();
    return 0;
  });
  ASSERT_TRUE(holder.wait());
  holder.kill_now();
  qz::QZ_CCONNECT();
  EXPECT_EQ(lock_failures(), 0u);
  EXPECT_EQ(rows().size(), 1u);
}

// Both servers named TWIN take the request and the veto addressed to that name.
TEST_F(MailboxTest, TwoProcessesWithServersOfOneNameBothTakeTheMessages) {
  auto done = [](int64_t me) { return last_read(me) == 2; };
  auto one = receiver("TWIN", true, done);
  auto two = std::make_unique<ChildProcess>([=, this](ChildProcess& self) {
    fresh_process();
    const int64_t me = server("twin ");
    poll();
    self.tell();
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!done(me) && std::chrono::steady_clock::now() < until) poll();
    return hand_back("twin2");
  });
  ASSERT_TRUE(two->wait());
  server("CLIA");
  connection_to("TWIN");
  qz::QZ_CCONNECT();
  qz::QZ_CSV("V");
  EXPECT_EQ(one->join(), 0);
  EXPECT_EQ(two->join(), 0);
  const std::vector<std::string> twin1 = handed_back("TWIN"), twin2 = handed_back("twin2");
  EXPECT_EQ(std::vector<std::string>(twin1.begin(), twin1.begin() + 2),
            (std::vector<std::string>{"request CLIA", "veto V"}));
  EXPECT_EQ(twin2, (std::vector<std::string>{"request CLIA", "veto V"}));
}

// Another program packs the mailbox below a server's read position: the server goes on from the
// new end and takes what comes after.
TEST_F(MailboxTest, MailboxPackedByAnotherProgram) {
  const int64_t srv = server("SRVB");
  poll();
  const int64_t client = server("CLIA");
  connection_to("NOBODY");
  for (int i = 0; i < 3; ++i) qz::QZ_CCONNECT();
  make_active(srv);
  poll(3);
  EXPECT_EQ(last_read(srv), 3);
  ChildProcess packer([this](ChildProcess&) {
    if (!dbf::use(table_path("QZ2.DBF"), "PACKER", false)) return 1;
    dbf::go(1);
    dbf::delete_record();
    dbf::go(2);
    dbf::delete_record();
    dbf::pack();
    return dbf::record_count() == 1 ? 0 : 2;
  });
  ASSERT_EQ(packer.join(), 0);
  poll();
  EXPECT_EQ(last_read(srv), 1);
  make_active(client);
  connection_to("SRVB");
  qz::QZ_CCONNECT();
  make_active(srv);
  poll();
  EXPECT_EQ(calls, std::vector<std::string>{"request CLIA"});
  EXPECT_EQ(rows()[1].r5, "TRUE");
}

// A record still blank when the poll meets it is waited for while its writer fills it, and passed
// over only once it has stayed blank for the patience.
TEST_F(MailboxTest, BlankRecordIsWaitedForThenPassedOver) {
  const int64_t srv = server("SRVB");
  poll();
  outside([] { ASSERT_TRUE(dbf::append_blank()); });
  make_active(srv);
  poll(3);
  EXPECT_EQ(last_read(srv), 0);
  outside([] {
    dbf::put("OP_CODE", "1");
    dbf::put("QZ_R1", "OUT");
    dbf::put("QZ_R4", "SRVB");
    dbf::unlock();
  });
  poll();
  EXPECT_EQ(calls, std::vector<std::string>{"request OUT"});
  outside([] {
    ASSERT_TRUE(dbf::append_blank());
    dbf::unlock();
  });
  make_active(srv);
  poll();
  EXPECT_EQ(last_read(srv), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(qz::kBlankRecordPatienceMs + 100));
  poll();
  EXPECT_EQ(last_read(srv), 2);
}

// A mailbox made by another program with OP_CODE a number field: the run-time reads a number
// field as no text, so its records carry no operation and are passed over as blank ones.
TEST_F(MailboxTest, AnOperationCodeOfAnotherFieldTypeIsNoOperation) {
  std::vector<dbf::FieldDef> fields = workfolder::mailbox_fields();
  ASSERT_EQ(fields.front().name, "OP_CODE");
  fields.front().type = 'N';
  std::filesystem::remove(table_path("QZ2.DBF"));
  ASSERT_TRUE(dbf::Table::create(table_path("QZ2.DBF"), fields));
  const int64_t srv = server("SRVB");
  poll();
  outside([] {
    ASSERT_TRUE(dbf::append_record({{"OP_CODE", 1}, {"QZ_R1", "OUT"}, {"QZ_R4", "SRVB"}}));
    dbf::unlock();
  });
  make_active(srv);
  poll();
  EXPECT_EQ(last_read(srv), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(qz::kBlankRecordPatienceMs + 100));
  poll();
  EXPECT_EQ(last_read(srv), 1);
  EXPECT_TRUE(calls.empty());
}

// Another program's writer that puts the count in the header before the record, a mailbox cut
// inside its last record, and an append that has written its count but not yet its record's flag:
// the poll goes on, takes every complete message before it, passes over nothing, and takes the
// late record once it is whole. Ten data messages before it put the late record past the first
// read of the mailbox's open.
TEST_F(MailboxTest, ACountAheadOfTheRecordsOrARecordCutShortIsTakenOnceWhole) {
  struct Case {
    const char* what;
    size_t written_first;  // bytes of the late record on disk when the count already shows it
    bool flag_last;        // instead written whole, flagged as the file's end until finished
  };
  for (const Case c : {Case{"count one ahead", 0, false},
                       Case{"cut inside the last record", 100, false},
                       Case{"flag not yet set", 0, true}}) {
    SCOPED_TRACE(c.what);
    fresh_process();
    std::filesystem::remove(table_path("QZ2.DBF"));
    ASSERT_TRUE(workfolder::make_shared_tables(dir_).ok());
    const int64_t srv = server("SRVB");
    poll();
    server("CLIA");
    connection_to("SRVB");
    qz::QZ_CCONNECT();
    for (int k = 0; k < 10; ++k) qz::QZ_CSD("before");
    // The outside writer's record: a connect request from OUT, written raw.
    std::string record(1, ' ');
    for (const dbf::FieldDef& f : workfolder::mailbox_fields()) {
      std::string value = f.name == "OP_CODE" ? "1"
                          : f.name == "QZ_R1" ? "OUT"
                          : f.name == "QZ_R4" ? "SRVB"
                                              : "";
      value.resize(static_cast<size_t>(f.length), ' ');
      record += value;
    }
    std::string early = record;
    if (c.flag_last) early = dbf::kEndOfFile + record.substr(1) + dbf::kEndOfFile;
    std::fstream file(table_path("QZ2.DBF"), std::ios::in | std::ios::out | std::ios::binary);
    unsigned char head[12] = {};
    file.read(reinterpret_cast<char*>(head), sizeof head);
    const uint32_t count = head[4] | head[5] << 8 | head[6] << 16 | uint32_t{head[7]} << 24;
    const size_t header = head[8] | head[9] << 8, size = head[10] | head[11] << 8;
    ASSERT_EQ(count, 11u);
    ASSERT_EQ(size, record.size());
    const uint32_t ahead = count + 1;
    file.seekp(4);
    file.write(reinterpret_cast<const char*>(&ahead), 4);  // the count first (little-endian host)
    const size_t at = header + count * size;
    const size_t on_disk = c.flag_last ? early.size() : c.written_first;
    file.seekp(static_cast<std::streamoff>(at));
    file.write(early.data(), static_cast<std::streamsize>(on_disk));
    file.flush();
    std::filesystem::resize_file(table_path("QZ2.DBF"), at + on_disk);
    make_active(srv);
    poll(14);
    std::vector<std::string> taken{"request CLIA"};
    taken.insert(taken.end(), 10, "data");
    EXPECT_EQ(calls, taken);
    EXPECT_EQ(last_read(srv), 11);
    // However long it stays unfinished (longer than a blank record is waited for), it is not
    // passed over.
    std::this_thread::sleep_for(std::chrono::milliseconds(qz::kBlankRecordPatienceMs + 100));
    poll(2);
    EXPECT_EQ(last_read(srv), 11);
    if (c.flag_last) {
      file.seekp(static_cast<std::streamoff>(at));
      file.put(' ');
    } else {
      file.seekp(static_cast<std::streamoff>(at + c.written_first));
      file.write(record.data() + c.written_first,
                 static_cast<std::streamsize>(record.size() - c.written_first));
      file.put(dbf::kEndOfFile);
    }
    file.flush();
    make_active(srv);
    poll();
    taken.push_back("request OUT");
    EXPECT_EQ(calls, taken);
    EXPECT_EQ(last_read(srv), 12);
    EXPECT_EQ(lock_failures(), 0u);
  }
}

// Data that is not text travels in its text form; what has none travels as the empty text. A
// server whose name is blank takes nothing.
TEST_F(MailboxTest, DataOfEveryTypeAndAServerWithoutName) {
  const int64_t blank = server("  ");
  poll();
  server("CLIA");
  connection_to("SRVB");
  qz::QZ_CCONNECT();
  qz::QZ_CSD(42);
  qz::QZ_CSD(true);
  qz::QZ_CSD(rt::make_list({1}));
  const std::vector<MailboxRow> mailbox = rows();
  ASSERT_EQ(mailbox.size(), 4u);
  EXPECT_EQ(mailbox[1].r3, "42");
  EXPECT_EQ(mailbox[2].r3, ".T.");
  EXPECT_EQ(mailbox[3].r3, "");
  make_active(blank);
  poll(4);
  EXPECT_EQ(last_read(blank), 4);
  EXPECT_TRUE(calls.empty());
}

// QZ_OVFILE opens only the two shared tables, in any case, from a folder whose text ends in a
// line break; while one is open it makes that one current and opens nothing.
TEST_F(MailboxTest, TheSharedTableOpensByItsNameOnly) {
  qz::QZ_SVSP(dir_ + " \r\n");
  qz::QZ_OVFILE("../QZ2.DBF");
  EXPECT_FALSE(s().QZ_SYSMEM.shared_table_open);
  qz::QZ_OVFILE("qz2.dbf");
  ASSERT_TRUE(s().QZ_SYSMEM.shared_table_open);
  EXPECT_EQ(s().QZ_SYSMEM.shared_table_alias, "QZ2");
  const int area = dbf::current_area();
  dbf::select_area(1);
  qz::QZ_OVFILE("QZ1.DBF");
  EXPECT_EQ(dbf::current_area(), area);
  EXPECT_EQ(dbf::alias(), "QZ2");
  qz::QZ_CVFILE();
  EXPECT_FALSE(s().QZ_SYSMEM.shared_table_open);
  EXPECT_EQ(dbf::area_of("QZ2"), 0);
  EXPECT_EQ(qz::QZ_GVSP({}), dir_ + " \r\n");
  qz::QZ_SVSL("x");
  EXPECT_EQ(qz::QZ_GVSL(), 0);
  qz::QZ_NEWSERVER("S", "Slave", "E");  // the layer-3 client is built in the active server
  qz::QZ_SVSL("3");
  EXPECT_EQ(qz::QZ_GVSL(), 2);
  EXPECT_TRUE(s().QZ_SYSMEM.layer3_active);
}

// The server location is the number in the text as it is: 1e20 stays 1e20 (it read back as
// -9223372036854775808) and a fraction stays a fraction; only 2 is the shared folder.
TEST_F(MailboxTest, TheServerLocationKeepsTheNumberOfItsText) {
  const std::pair<const char*, double> cases[] = {
      {"99999999999999999999", 1e20}, {"2.5", 2.5}, {"-7", -7}, {" 2", 2}};
  for (const auto& [text, location] : cases) {
    qz::QZ_SVSL(text);
    EXPECT_EQ(qz::QZ_GVSL(), location) << text;
    EXPECT_EQ(rt::eval("QZ_GVSL()").number(), location) << text;
  }
}

// Dropping a connection whose number lies beyond any record number (1e300, an infinity) removes it
// from the open connections and, as for a record number just past the end, deletes nothing: the
// record lock fails and says so. A number below 1 goes to no record at all.
TEST_F(MailboxTest, DroppingAConnectionNumberBeyondAnyRecordDeletesNothing) {
  const int64_t srv = server("SRVB");
  poll();
  server("CLIA");
  connection_to("SRVB");
  qz::QZ_CCONNECT();
  make_active(srv);
  poll();
  ASSERT_EQ(rows().size(), 1u);
  const rt::Value& open = s().QZ_SERVERS[srv - 1].open_connections;
  const std::pair<double, size_t> cases[] = {
      {7, 1}, {1e300, 1}, {std::numeric_limits<double>::infinity(), 1}, {-1e300, 0}};
  for (const auto& [beyond, lock_lines] : cases) {
    rt::append(open, beyond);
    const size_t failures_before = lock_failures();
    qz::QZ_OVFILE("QZ2.DBF");
    const int here = dbf::recno();
    qz::QZ_VSL2DFCA(beyond);
    EXPECT_EQ(dbf::recno(), here) << beyond;
    qz::QZ_CVFILE();
    EXPECT_EQ(lock_failures() - failures_before, lock_lines) << beyond;
    EXPECT_EQ(rt::length(open), 1u) << beyond;
    EXPECT_TRUE(qz::QZ_VSL2ICA(1)) << beyond;
    EXPECT_FALSE(rows()[0].deleted) << beyond;
  }
}

}  // namespace
}  // namespace qz_test
