// The run-time errors the engine raises for each failure, with and without an error block that
// answers, and failures of the file layer and the lock calls made real through the fault seam.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "tests/dbf/child_process.h"
#include "tests/dbf/table_fixture.h"

namespace dbf_test {
namespace {

class EngineErrorsTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    file_ = make_workers();
    ASSERT_TRUE(dbf::use(file_));
    ASSERT_TRUE(dbf::append_blank());
    dbf::put("F_NAME", "first");
    dbf::close_all();
  }
  // Makes the file layer fail for operation `op` on the table's file from now on.
  void fail(const std::string& op) {
    rt::set_file_fault([op](std::string_view o, std::string_view) { return o == op; });
  }
  std::string file_;
};

TEST_F(EngineErrorsTest, MissingFileIsOpenErrorWithOsCode2) {
  std::string given = dir_ + "\\nothere.dbf";  // the system's own separator
  {
    ErrorRecorder rec;
    EXPECT_FALSE(dbf::use(given));
    EXPECT_EQ(rec.calls, 1);
    EXPECT_EQ(rec.last.gen_code, rt::kErrOpen);
    EXPECT_EQ(rec.last.os_code, rt::kOsNotFound);
    EXPECT_TRUE(rec.last.can_default);
    EXPECT_EQ(rec.last.subsystem.text(), "DBFNTX");
    EXPECT_EQ(rec.last.filename, given);
    EXPECT_NE(rec.last.description.text().find("does not exist"), std::string::npos);
    EXPECT_FALSE(dbf::used());
  }
  try {
    dbf::use(given);
    ADD_FAILURE();
  } catch (const rt::ErrorThrown& e) {
    EXPECT_EQ(e.error.os_code, rt::kOsNotFound);
  }
  // The backslash path reaches the file on this host.
  EXPECT_TRUE(dbf::use(dir_ + "\\afrad.dbf"));
}

// The handler's quiet answer to a sharing violation: the network-error flag set, the open failed,
// the area closed, so the next use of the alias is an alias error.
TEST_F(EngineErrorsTest, SharingViolationAnsweredQuietlyLeavesTheAreaClosed) {
  ASSERT_TRUE(dbf::use(file_));
  dbf::select_area(2);
  rt::set_error_block([](const rt::Error& e) {
    if (e.gen_code == rt::kErrOpen && e.os_code == rt::kOsSharing && e.can_default)
      dbf::set_neterr(true);
    return rt::Value(false);
  });
  EXPECT_FALSE(dbf::use(file_, "again"));
  EXPECT_TRUE(dbf::neterr());
  EXPECT_FALSE(dbf::used());
  EXPECT_EQ(dbf::area_of("again"), 0);
  EXPECT_THROW(dbf::select_alias("again"), rt::ErrorThrown);
  dbf::select_area(1);
  dbf::close_area();
  dbf::select_area(2);
  EXPECT_TRUE(dbf::use(file_, "again"));
  EXPECT_FALSE(dbf::neterr());  // a successful open clears it
}

struct FaultCase {
  const char* op;
  bool shared;
  std::function<void()> action;
  int gen_code;
  bool can_default;
};

TEST_F(EngineErrorsTest, FailuresOfTheFileLayerAndLocksAreRaised) {
  const std::vector<FaultCase> cases = {
      {"open", false, [this] { dbf::use(file_); }, rt::kErrOpen, true},
      {"lock", false, [this] { dbf::use(file_); }, rt::kErrOpen, true},
      {"write", false, [] { dbf::put("F_NAME", "changed"); }, rt::kErrWrite, false},
      {"write", false, [] { dbf::append_blank(); }, rt::kErrWrite, false},
      {"write", false, [] { dbf::delete_record(); }, rt::kErrWrite, false},
      {"write", false, [] { dbf::pack(); }, rt::kErrWrite, false},
      {"lock", true, [] { dbf::append_blank(); }, rt::kErrAppendLock, true},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(std::string(c.op) + (c.shared ? " shared" : ""));
    std::string before = bytes(file_);
    if (c.gen_code != rt::kErrOpen) {
      ASSERT_TRUE(dbf::use(file_, {}, c.shared));
    }
    fail(c.op);
    {
      ErrorRecorder rec;
      if (c.can_default) {
        c.action();
      } else {
        EXPECT_THROW(c.action(), rt::ErrorThrown);
      }
      EXPECT_EQ(rec.calls, 1);
      EXPECT_EQ(rec.last.gen_code, c.gen_code);
      EXPECT_EQ(rec.last.can_default, c.can_default);
      EXPECT_FALSE(rec.last.description.text().empty());
    }
    rt::set_file_fault(nullptr);
    dbf::close_all();
    EXPECT_EQ(bytes(file_), before);
  }
}

// A write the host refuses, at each step where it can happen: the error names the host's reason,
// the file is byte for byte as it was (a failed append cut back, its end-of-file marker in place;
// a failed pack leaves the old table and no file of its own), and the table goes on working.
struct RefusedWrite {
  const char* name;
  const char* op;  // the file layer's operation that fails
  int nth;         // which call of it fails (1: the first)
  std::function<void()> action;
};

TEST_F(EngineErrorsTest, RefusedWritesLeaveTheFileAsItWasAndSayWhy) {
  const std::vector<RefusedWrite> cases = {
      {"append: the record", "write", 1, [] { dbf::append_blank(); }},
      {"append: the count after the record", "write", 2, [] { dbf::append_blank(); }},
      {"append: the deletion flag after the count", "write", 3, [] { dbf::append_blank(); }},
      {"field", "write", 1, [] { dbf::put("F_NAME", "changed"); }},
      {"deletion mark", "write", 1, [] { dbf::delete_record(); }},
      {"pack: the new file", "create", 1, [] { dbf::pack(); }},
      {"pack: the records", "write", 1, [] { dbf::pack(); }},
      {"pack: the count", "write", 2, [] { dbf::pack(); }},
      {"pack: the rename", "rename", 1, [] { dbf::pack(); }},
  };
  const std::string reason = std::strerror(EIO);  // what the seam's refusal stands for
  ASSERT_TRUE(dbf::use(file_));
  ASSERT_TRUE(dbf::append_blank());
  dbf::put("F_NAME", "second");
  dbf::delete_record();
  dbf::close_all();
  const std::string before = bytes(file_);  // two records, the second marked deleted
  const size_t record = 51;
  for (const RefusedWrite& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(file_, before);
    ASSERT_TRUE(dbf::use(file_));
    int calls = 0;
    rt::set_file_fault([&c, &calls](std::string_view op, std::string_view) {
      return op == c.op && ++calls == c.nth;
    });
    {
      ErrorRecorder rec;
      EXPECT_THROW(c.action(), rt::ErrorThrown);
      EXPECT_EQ(rec.last.gen_code, rt::kErrWrite);
      EXPECT_NE(rec.last.description.text().find(reason), std::string::npos)
          << rec.last.description.text();
    }
    rt::set_file_fault(nullptr);
    EXPECT_EQ(bytes(file_), before);
    EXPECT_FALSE(std::filesystem::exists(file_ + ".pack"));
    // The table goes on: the next append is record 3 and lands whole.
    ASSERT_TRUE(dbf::append_blank());
    EXPECT_EQ(dbf::recno(), 3);
    dbf::close_all();
    std::string after = bytes(file_);
    EXPECT_EQ(dbf::get_u32(after.data() + dbf::kCountOffset), 3u);
    ASSERT_EQ(after.size(), before.size() + record);
    EXPECT_EQ(after.substr(8, before.size() - 9), before.substr(8, before.size() - 9));
    EXPECT_EQ(after.substr(before.size() - 1), std::string(record, ' ') + dbf::kEndOfFile);
  }
}

// A real refusal of the host: the file may not grow past half of the next record, so the append
// writes part of it and is refused. The file is cut back and the error says why.
TEST_F(EngineErrorsTest, AnAppendCutShortByTheHostIsTakenBack) {
  const std::string before = bytes(file_);
  ChildProcess child([&](ChildProcess&) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = before.size() + 25;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || !dbf::use(file_)) return 10;
    try {
      dbf::append_blank();
      return 11;
    } catch (const rt::ErrorThrown& e) {
      if (e.error.gen_code != rt::kErrWrite) return 12;
      if (e.error.description.text().find(std::strerror(EFBIG)) == std::string::npos) return 13;
    }
    return dbf::record_count() == 1 ? 0 : 14;
  });
  EXPECT_EQ(child.join(), 0);
  EXPECT_EQ(bytes(file_), before);
}

TEST_F(EngineErrorsTest, LockCallsThatFailReturnFalse) {
  ASSERT_TRUE(dbf::use(file_, {}, true));
  fail("lock");
  EXPECT_FALSE(dbf::file_lock());
  EXPECT_FALSE(dbf::record_lock());
  rt::set_file_fault(nullptr);
  EXPECT_TRUE(dbf::record_lock());
  EXPECT_TRUE(dbf::file_lock());
}

// In shared use a write needs the record or the file lock, so two processes never write one
// record unknowingly.
TEST_F(EngineErrorsTest, SharedWritesNeedALock) {
  ASSERT_TRUE(dbf::use(file_, {}, true));
  std::string before = bytes(file_);
  for (auto op : std::vector<std::function<void()>>{[] { dbf::put("F_NAME", "x"); },
                                                    [] { dbf::delete_record(); }}) {
    ErrorRecorder rec;
    EXPECT_THROW(op(), rt::ErrorThrown);
    EXPECT_EQ(rec.last.gen_code, rt::kErrUnlocked);
  }
  EXPECT_EQ(bytes(file_), before);
  ASSERT_TRUE(dbf::record_lock());
  dbf::put("F_NAME", "locked");
  dbf::unlock();
  EXPECT_THROW(dbf::put("F_NAME", "x"), rt::ErrorThrown);
  ASSERT_TRUE(dbf::file_lock());
  dbf::put("F_NAME", "file lock");
  EXPECT_EQ(rt::trim(dbf::get("F_NAME").text()), "file lock");
  ASSERT_TRUE(dbf::append_blank());  // under the file lock: no record lock needed
  dbf::put("F_NAME", "appended");
  dbf::unlock();
  EXPECT_EQ(dbf::record_count(), 2);
}

// An error block's answer does not rescue an error that cannot default: the write still fails.
TEST_F(EngineErrorsTest, AnswerToAnErrorThatCannotDefaultStillFails) {
  ASSERT_TRUE(dbf::use(file_));
  int calls = 0;
  rt::set_error_block([&](const rt::Error&) {
    ++calls;
    return rt::Value("answer");
  });
  EXPECT_THROW(dbf::put("F_CODE", "text"), rt::ErrorThrown);
  EXPECT_THROW(dbf::get("F_NOSUCH"), rt::ErrorThrown);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(dbf::get("F_CODE").number(), 0);
}

}  // namespace
}  // namespace dbf_test
