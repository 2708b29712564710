// Tables between processes (and between two opens in one process): exclusive and shared use,
// file and record locks that exclude each other, appends seen by the other side, and writes that
// survive the death of the process that made them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/dbf/table_locks.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "tests/dbf/child_process.h"
#include "tests/dbf/table_fixture.h"

namespace dbf_test {
namespace {

constexpr int kOk = 0;
constexpr int kStepFailed = 1;

class ProcessesTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    file_ = make_workers();
    ASSERT_TRUE(dbf::use(file_));
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(dbf::append_blank());
      dbf::put("F_CODE", i);
    }
    dbf::close_all();
  }
  std::string file_;
};

// The child's side of a refused open: the code the error carried, or kStepFailed.
int refused_os_code(const std::string& file, bool shared) {
  ErrorRecorder rec;
  dbf::select_area(9);
  if (dbf::use(file, "other", shared) || rec.calls != 1 || rec.last.gen_code != rt::kErrOpen ||
      !rec.last.can_default || dbf::used())
    return kStepFailed;
  return rec.last.os_code;
}

TEST_F(ProcessesTest, ExclusiveUseKeepsEveryOtherOpenOut) {
  ASSERT_TRUE(dbf::use(file_));
  ChildProcess exclusive([&](ChildProcess&) { return refused_os_code(file_, false); });
  EXPECT_EQ(exclusive.join(), rt::kOsSharing);
  ChildProcess shared([&](ChildProcess&) { return refused_os_code(file_, true); });
  EXPECT_EQ(shared.join(), rt::kOsSharing);
  // Two opens in one process conflict the same way.
  EXPECT_EQ(refused_os_code(file_, true), rt::kOsSharing);
  dbf::close_all();
  ChildProcess after_close(
      [&](ChildProcess&) { return dbf::use(file_, {}, false) ? kOk : kStepFailed; });
  EXPECT_EQ(after_close.join(), kOk);
}

TEST_F(ProcessesTest, SharedUseKeepsExclusiveOpensOut) {
  ChildProcess child([&](ChildProcess& self) {
    if (!dbf::use(file_, {}, true)) return kStepFailed;
    self.tell();
    self.wait();
    return kOk;
  });
  ASSERT_TRUE(child.wait());
  EXPECT_EQ(refused_os_code(file_, false), rt::kOsSharing);
  {
    ErrorRecorder rec;
    dbf::select_area(1);
    EXPECT_TRUE(dbf::use(file_, {}, true));
    EXPECT_EQ(rec.calls, 0);
  }
  child.tell();
  EXPECT_EQ(child.join(), kOk);
}

// The file lock excludes every record lock of another opener and the other way round; an append
// that cannot lock its new record fails with the append lock error; an append made under the file
// lock is seen by the other side.
TEST_F(ProcessesTest, FileAndRecordLocksExcludeEachOther) {
  ChildProcess child([&](ChildProcess& self) {
    if (!dbf::use(file_, {}, true) || !dbf::record_lock(2)) return 10;
    self.tell();
    if (!self.wait()) return 11;
    dbf::unlock();
    if (!dbf::file_lock()) return 12;
    self.tell();
    if (!self.wait()) return 13;
    if (!dbf::append_blank()) return 14;
    dbf::put("F_NAME", "from child");
    dbf::put("F_CODE", 4);
    dbf::commit();
    dbf::unlock();
    self.tell();
    self.wait();
    return kOk;
  });
  ASSERT_TRUE(dbf::use(file_, {}, true));
  ASSERT_TRUE(child.wait());
  EXPECT_FALSE(dbf::file_lock());
  EXPECT_FALSE(dbf::record_lock(2));
  EXPECT_TRUE(dbf::record_lock(3));
  dbf::unlock();
  EXPECT_FALSE(dbf::file_lock());
  child.tell();

  ASSERT_TRUE(child.wait());  // the child holds the file lock now
  EXPECT_FALSE(dbf::record_lock(1));
  EXPECT_FALSE(dbf::file_lock());
  {
    ErrorRecorder rec;
    EXPECT_FALSE(dbf::append_blank());
    EXPECT_EQ(rec.last.gen_code, rt::kErrAppendLock);
    EXPECT_TRUE(rec.last.can_default);
    EXPECT_EQ(dbf::record_count(), 3);
  }
  try {
    dbf::append_blank();
    ADD_FAILURE() << "no error without an error block";
  } catch (const rt::ErrorThrown& e) {
    EXPECT_EQ(e.error.gen_code, rt::kErrAppendLock);
  }
  child.tell();

  ASSERT_TRUE(child.wait());
  EXPECT_EQ(dbf::record_count(), 4);
  dbf::go(4);
  EXPECT_EQ(rt::trim(dbf::get("F_NAME").text()), "from child");
  EXPECT_TRUE(dbf::record_lock(4));
  EXPECT_TRUE(dbf::file_lock());
  child.tell();
  EXPECT_EQ(child.join(), kOk);
}

// A lock held by another process is waited for with a patience: granted as soon as the holder
// lets go, refused once the patience has run out while the holder keeps it, and refused at once
// when the file fault for locks is set; so in both ways of waiting: in the kernel's queue (a local
// filesystem) and by asking again (a filesystem whose server keeps the locks, taken here through
// the "lock queue" fault). The waits leave the wake-up signal's action as it was.
TEST_F(ProcessesTest, LockWaitsForTheHolderToLetGoButNotPastThePatience) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    int record;  // 0: the file lock
    bool asking;  // the wait asks again instead of queueing
  };
  for (const Case c : {Case{"file lock, queued", 0, false}, Case{"record lock, queued", 2, false},
                       Case{"file lock, asking again", 0, true},
                       Case{"record lock, asking again", 2, true}}) {
    SCOPED_TRACE(c.what);
    bool refuse = false;
    rt::set_file_fault([&](std::string_view op, std::string_view) {
      return (op == "lock queue" && c.asking) || (op == "lock" && refuse);
    });
    auto take = [&](milliseconds patience) {
      return c.record == 0 ? dbf::file_lock(patience) : dbf::record_lock(c.record, patience);
    };
    ChildProcess holder([&](ChildProcess& self) {
      if (!dbf::use(file_, {}, true) || !take({})) return kStepFailed;
      self.tell();
      if (!self.wait()) return kStepFailed;
      std::this_thread::sleep_for(milliseconds(200));
      dbf::unlock();
      self.wait();
      return kOk;
    });
    ASSERT_TRUE(dbf::use(file_, {}, true));
    ASSERT_TRUE(holder.wait());
    EXPECT_FALSE(take({}));
    EXPECT_FALSE(take(milliseconds(100)));
    holder.tell();
    EXPECT_TRUE(take(milliseconds(20000)));  // the holder lets go 200 ms after the word
    dbf::unlock();
    holder.tell();
    EXPECT_EQ(holder.join(), kOk);
    refuse = true;
    EXPECT_FALSE(take(milliseconds(20000)));
    refuse = false;
    EXPECT_TRUE(take(milliseconds(20000)));
    dbf::close_all();
    rt::set_file_fault(nullptr);
  }
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGRTMIN + 1, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// The "lock queue" fault turns any folder into one whose waits ask again, so the test above takes
// both ways on its local folder.
TEST_F(ProcessesTest, TheLockQueueFaultMakesAWaitAskAgain) {
  const int fd = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  rt::set_file_fault([](std::string_view op, std::string_view) { return op == "lock queue"; });
  EXPECT_FALSE(dbf::lock_wait_queued(fd, file_));
  rt::set_file_fault(nullptr);
  ::close(fd);
}

// Another process's committed change to a record shows when this process next moves to that
// record or locks it, the format's rule for shared use: not before, however often it reads the
// record's fields, and at once after each of these.
TEST_F(ProcessesTest, AnotherProcessesChangeShowsOnMovingToTheRecordOrLockingIt) {
  const struct {
    const char* name;
    std::function<void()> catch_up;
  } cases[] = {
      {"go to the record again", [] { dbf::go(2); }},
      {"skip away and back", [] { dbf::skip(1), dbf::skip(-1); }},
      {"go top and skip to it", [] { dbf::go_top(), dbf::skip(1); }},
      {"locate it", [] { dbf::locate(rt::compile_block("F_GROUP = 5")); }},
      {"lock the record", [] { ASSERT_TRUE(dbf::record_lock()); }},
      {"lock the file", [] { ASSERT_TRUE(dbf::file_lock()); }},
  };
  int before = 2;  // record 2's code as the case begins
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int code = before + 100;
    ASSERT_TRUE(dbf::use(file_, {}, true));
    dbf::go(2);
    ASSERT_EQ(dbf::get("F_CODE").number(), before);
    ASSERT_FALSE(dbf::deleted());
    ChildProcess child([&](ChildProcess&) {
      if (!dbf::use(file_, {}, true)) return kStepFailed;
      dbf::go(2);
      if (!dbf::record_lock()) return kStepFailed;
      dbf::put("F_CODE", code);
      dbf::put("F_GROUP", 5);
      dbf::delete_record();
      dbf::commit();
      return kOk;
    });
    ASSERT_EQ(child.join(), kOk);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(dbf::get("F_CODE").number(), before);
      EXPECT_FALSE(dbf::deleted());
    }
    c.catch_up();
    EXPECT_EQ(dbf::recno(), 2);
    EXPECT_EQ(dbf::get("F_CODE").number(), code);
    EXPECT_EQ(dbf::get("F_GROUP").number(), 5);
    EXPECT_TRUE(dbf::deleted());
    // The change is undone for the next case but its code, which the next case sees first.
    ASSERT_TRUE(dbf::record_lock());
    dbf::recall();
    dbf::put("F_GROUP", 0);
    dbf::close_all();
    before = code;
  }
}

// Two processes appending at the same time never write into the same record.
TEST_F(ProcessesTest, ConcurrentAppendsGetRecordsOfTheirOwn) {
  constexpr int kEach = 200;
  auto append_many = [&](int code) {
    for (int i = 0; i < kEach; ++i) {
      if (!dbf::append_blank()) return false;
      dbf::put("F_CODE", code);
      dbf::put("F_GROUP", i % 1000);
      dbf::unlock();
    }
    return true;
  };
  ChildProcess child([&](ChildProcess& self) {
    if (!dbf::use(file_, {}, true)) return kStepFailed;
    self.tell();
    self.wait();
    return append_many(2) ? kOk : kStepFailed;
  });
  ASSERT_TRUE(dbf::use(file_, {}, true));
  ASSERT_TRUE(child.wait());
  child.tell();
  EXPECT_TRUE(append_many(1));
  EXPECT_EQ(child.join(), kOk);
  dbf::close_all();
  ASSERT_TRUE(dbf::use(file_));
  ASSERT_EQ(dbf::record_count(), 3 + 2 * kEach);
  int mine = 0, theirs = 0;
  for (dbf::go(4); !dbf::eof(); dbf::skip()) {
    int code = static_cast<int>(dbf::get("F_CODE").integer());
    (code == 1 ? mine : code == 2 ? theirs : mine) += code == 1 || code == 2 ? 1 : 1000;
  }
  EXPECT_EQ(mine, kEach);
  EXPECT_EQ(theirs, kEach);
}

// A record appended with its values is never seen without them: a reader in another process that
// reads every new record as soon as the count shows it finds its values there, each time.
TEST_F(ProcessesTest, RecordAppendedWithItsValuesIsNeverSeenBlank) {
  constexpr int kEach = 400;
  ChildProcess child([&](ChildProcess& self) {
    if (!dbf::use(file_, {}, true)) return kStepFailed;
    self.tell();
    self.wait();
    for (int i = 1; i <= kEach; ++i) {
      if (!dbf::file_lock() || !dbf::append_record({{"F_CODE", 5000 + i}, {"F_NAME", "x"}}))
        return kStepFailed;
      dbf::unlock();
    }
    return kOk;
  });
  ASSERT_TRUE(dbf::use(file_, {}, true));
  ASSERT_TRUE(child.wait());
  child.tell();
  int seen = 3, blank = 0;
  while (seen < 3 + kEach) {
    int count = dbf::record_count();
    for (; seen < count; ++seen) {
      dbf::go(seen + 1);
      if (dbf::get("F_CODE").integer() != 5000 + seen - 2 ||
          dbf::get("F_NAME").text() != "x" + std::string(19, ' '))
        ++blank;
    }
  }
  EXPECT_EQ(child.join(), kOk);
  EXPECT_EQ(blank, 0);
}

// An open that meets another process's append under way opens the table: the count it reads may
// be newer than the file size it learnt first, never the other way round.
TEST_F(ProcessesTest, OpenDuringAnotherProcessesAppendsSucceeds) {
  ChildProcess child([&](ChildProcess& self) {
    if (!dbf::use(file_, {}, true)) return kStepFailed;
    self.tell();
    for (int i = 0; i < 3000; ++i) {
      if (!dbf::append_record({{"F_CODE", i}})) return kStepFailed;
      dbf::unlock();
    }
    return kOk;
  });
  ASSERT_TRUE(child.wait());
  int refused = 0;
  {
    ErrorRecorder rec;
    for (int i = 0; i < 1500; ++i) {
      refused += !dbf::use(file_, {}, true);
      dbf::close_area();
    }
  }
  EXPECT_EQ(child.join(), kOk);
  EXPECT_EQ(refused, 0);
}

// A value a field cannot hold, or a field the table lacks, fails the append before anything is
// written; the other fields of a record appended whole stay blank.
TEST_F(ProcessesTest, AppendRecordRefusesBadValuesWritingNothing) {
  ASSERT_TRUE(dbf::use(file_, {}, true));
  {
    ErrorRecorder rec;
    EXPECT_THROW(dbf::append_record({{"F_NAME", "a"}, {"F_CODE", "not a number"}}),
                 rt::ErrorThrown);
    EXPECT_EQ(rec.last.gen_code, rt::kErrDataType);
    EXPECT_THROW(dbf::append_record({{"NO_SUCH", 1}}), rt::ErrorThrown);
    EXPECT_EQ(rec.calls, 2);
  }
  EXPECT_EQ(dbf::record_count(), 3);
  ASSERT_TRUE(dbf::append_record({{"F_GROUP", 7}}));
  EXPECT_EQ(dbf::recno(), 4);
  EXPECT_EQ(dbf::get("F_GROUP").number(), 7);
  EXPECT_EQ(dbf::get("F_CODE").number(), 0);
  EXPECT_EQ(dbf::get("F_NAME").text(), std::string(20, ' '));
  // In shared use without the file lock the new record is locked, as after append_blank().
  EXPECT_TRUE(dbf::table()->record_locked(4));
}

// A process killed right after its writes (no close, no commit) has lost none of them.
TEST_F(ProcessesTest, AKilledProcessLosesNothingItWrote) {
  ChildProcess killed([&](ChildProcess& self) {
    if (!dbf::use(file_)) return kStepFailed;
    dbf::go(2);
    dbf::put("F_NAME", "written");
    dbf::delete_record();
    dbf::append_blank();
    dbf::put("F_CODE", 77);
    self.tell();
    ::pause();
    return kOk;
  });
  ASSERT_TRUE(killed.wait());
  killed.kill_now();

  ChildProcess exited([&](ChildProcess&) {
    if (!dbf::use(file_)) return kStepFailed;
    dbf::append_blank();
    dbf::put("F_NAME", "second");
    ::_exit(kOk);
    return kOk;
  });
  ASSERT_EQ(exited.join(), kOk);

  ASSERT_TRUE(dbf::use(file_));
  EXPECT_EQ(dbf::record_count(), 5);
  dbf::go(2);
  EXPECT_EQ(rt::trim(dbf::get("F_NAME").text()), "written");
  EXPECT_TRUE(dbf::deleted());
  dbf::go(4);
  EXPECT_EQ(dbf::get("F_CODE").number(), 77);
  dbf::go(5);
  EXPECT_EQ(rt::trim(dbf::get("F_NAME").text()), "second");
  std::string b = bytes(file_);
  EXPECT_EQ(dbf::get_u32(b.data() + 4), 5u);
  EXPECT_EQ(b.back(), '\x1A');
}

}  // namespace
}  // namespace dbf_test
