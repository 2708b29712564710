// The descriptor a close of a shared table keeps for the next open of the same file: the reopen
// finds the file as a fresh open would (another process's replacement, removal, appends and
// changes), the closed table's locks are gone for other processes at the close, the process keeps
// few descriptors and none for a file it no longer names, and a fork shares no descriptor and
// releases no lock of its parent.
#include "platform/dbf/kept_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "tests/dbf/child_process.h"
#include "tests/dbf/table_fixture.h"

namespace dbf_test {
namespace {

namespace fs = std::filesystem;

constexpr int kOk = 0;
constexpr int kStepFailed = 1;

class KeptDescriptorsTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    fresh_table();
  }

  // The workers' table with three records, written anew.
  void fresh_table() {
    file_ = make_workers();
    ASSERT_TRUE(dbf::use(file_));
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(dbf::append_blank());
      dbf::put("F_CODE", i);
      dbf::put("F_NAME", "worker " + std::to_string(i));
    }
    dbf::close_all();
  }

  // Opens the table shared in area 1, and closes it again: its descriptor is kept.
  void open_and_close() {
    dbf::select_area(1);
    ASSERT_TRUE(dbf::use(file_, {}, true));
    ASSERT_EQ(dbf::record_count(), 3);
    dbf::close_area();
  }

  // The descriptors this process holds on files of the test's folder, removed ones included.
  int descriptors_in_folder() const {
    const std::string folder = fs::canonical(dir_).string() + "/";
    int n = 0;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      const std::string target = fs::read_symlink(e.path(), ec).string();
      if (!ec && target.rfind(folder, 0) == 0) ++n;
    }
    return n;
  }

  std::string file_;
};

std::string name_of(int recno) {
  dbf::go(recno);
  return rt::trim(dbf::get("F_NAME").text());
}

// A file another process replaced or removed between this process's close and its next open is
// met as a fresh open meets it: the new file read from its header on, or the open error of a
// missing file; the kept descriptor of the old file is closed either way.
TEST_F(KeptDescriptorsTest, AFileReplacedOrRemovedMeanwhileIsOpenedAnew) {
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> change;  // run by another process
    int count;                                       // records then seen, -1: the open fails
    const char* first_field;                         // the header's first field then
    const char* first;                               // record 1's name then
  };
  const Case cases[] = {
      {"packed by another process",
       [](const std::string& file) {
         if (!dbf::use(file)) return false;
         dbf::go(1);
         dbf::delete_record();
         dbf::pack();
         dbf::close_all();
         return true;
       },
       2, "F_CODE", "worker 2"},
      {"a new table written over it",
       [](const std::string& file) {
         if (!dbf::Table::create(file, {{"F_NAME", 'C', 20, 0}, {"F_CODE", 'N', 10, 0}}) ||
             !dbf::use(file))
           return false;
         dbf::append_record({{"F_NAME", rt::Value("newcomer")}});
         dbf::close_all();
         return true;
       },
       1, "F_NAME", "newcomer"},
      {"removed", [](const std::string& file) { return fs::remove(file); }, -1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_table();
    open_and_close();
    ASSERT_EQ(dbf::kept_count(), 1);
    ChildProcess other([&](ChildProcess&) { return c.change(file_) ? kOk : kStepFailed; });
    ASSERT_EQ(other.join(), kOk);
    dbf::select_area(1);
    if (c.count < 0) {
      ErrorRecorder rec;
      EXPECT_FALSE(dbf::use(file_, {}, true));
      EXPECT_EQ(rec.last.gen_code, rt::kErrOpen);
      EXPECT_EQ(rec.last.os_code, rt::kOsNotFound);
      EXPECT_FALSE(fs::exists(file_));
      EXPECT_EQ(descriptors_in_folder(), 0);  // the removed file's descriptor too
      continue;
    }
    ASSERT_TRUE(dbf::use(file_, {}, true));
    EXPECT_EQ(dbf::record_count(), c.count);
    EXPECT_EQ(dbf::field_name(1), c.first_field) << "the header is the new file's";
    EXPECT_EQ(name_of(1), c.first);
    EXPECT_EQ(descriptors_in_folder(), 1);  // the old file's descriptor is closed
    dbf::close_all();
  }
}

// The reopen reads what another process appended and changed after the close: the header's count
// and the first record, which an open takes in its first read, are read anew.
TEST_F(KeptDescriptorsTest, AnotherProcessesAppendAndChangeShowAtTheReopen) {
  open_and_close();
  ChildProcess writer([&](ChildProcess&) {
    if (!dbf::use(file_, {}, true) || !dbf::file_lock()) return kStepFailed;
    dbf::go(1);
    dbf::put("F_NAME", "renamed");
    if (!dbf::append_record({{"F_CODE", rt::Value(4)}, {"F_NAME", rt::Value("from child")}}))
      return kStepFailed;
    dbf::commit();
    dbf::close_all();
    return kOk;
  });
  ASSERT_EQ(writer.join(), kOk);
  dbf::select_area(1);
  ASSERT_TRUE(dbf::use(file_, {}, true));
  EXPECT_EQ(dbf::record_count(), 4);
  EXPECT_EQ(rt::trim(dbf::get("F_NAME").text()), "renamed");  // the open's first record
  EXPECT_EQ(name_of(4), "from child");
  EXPECT_EQ(dbf::get("F_CODE").number(), 4);
}

// A header another process changed in place (the same file, so the kept descriptor is taken back)
// between the close and the reopen is read as changed: a field renamed, fields widened and
// narrowed within the same record size, a count ahead of the records the file holds (the records
// there are, as in any shared open) and a count no table can hold (refused as a fresh open
// refuses it).
TEST_F(KeptDescriptorsTest, AHeaderChangedInPlaceIsReadAnewAtTheReopen) {
  constexpr size_t kName = dbf::kPrefixSize + dbf::kDescriptorSize;       // F_NAME's descriptor
  constexpr size_t kRate = dbf::kPrefixSize + 5 * dbf::kDescriptorSize;  // F_RATE's
  constexpr size_t kWidth = 16;                                          // in a descriptor
  struct Patch {
    size_t at;
    std::string bytes;
  };
  std::string count_ahead(4, '\0'), count_too_big(4, '\0');
  dbf::put_u32(count_ahead.data(), 10);
  dbf::put_u32(count_too_big.data(), dbf::kMaxRecordCount + 1);
  struct Case {
    const char* what;
    std::vector<Patch> patches;
    const char* second_field;  // then; nullptr: the open is refused as corrupt
    int name_width;
    int count;
  };
  const Case cases[] = {
      {"a field renamed", {{kName, std::string("F_LABEL\0\0\0", 10)}}, "F_LABEL", 20, 3},
      {"a field widened, another narrowed",
       {{kName + kWidth, std::string(1, 22)}, {kRate + kWidth, std::string(1, 6)}},
       "F_NAME",
       22,
       3},
      {"the count ahead of the file", {{dbf::kCountOffset, count_ahead}}, "F_NAME", 20, 3},
      {"a count no table holds", {{dbf::kCountOffset, count_too_big}}, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_table();
    open_and_close();
    ASSERT_EQ(dbf::kept_count(), 1);
    ChildProcess other([&](ChildProcess&) {
      const int fd = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) return kStepFailed;
      for (const Patch& p : c.patches)
        if (::pwrite(fd, p.bytes.data(), p.bytes.size(), static_cast<off_t>(p.at)) !=
            static_cast<ssize_t>(p.bytes.size()))
          return kStepFailed;
      ::close(fd);
      return kOk;
    });
    ASSERT_EQ(other.join(), kOk);
    dbf::select_area(1);
    if (!c.second_field) {
      for (const char* open : {"the reopen", "the open after it"}) {
        SCOPED_TRACE(open);
        ErrorRecorder rec;
        EXPECT_FALSE(dbf::use(file_, {}, true));
        EXPECT_EQ(rec.last.gen_code, rt::kErrOpen);
      }
      continue;
    }
    ASSERT_TRUE(dbf::use(file_, {}, true));
    EXPECT_EQ(dbf::kept_count(), 0) << "the kept descriptor is the one taken back";
    EXPECT_EQ(dbf::field_name(2), c.second_field);
    EXPECT_EQ(dbf::table()->fields()[1].length, c.name_width);
    EXPECT_EQ(dbf::record_count(), c.count);
    EXPECT_EQ(rt::trim(dbf::get(c.second_field).text()), "worker 1");
    dbf::close_all();
  }
}

// Every lock of a closed table is gone for another process the moment the close returns, the use
// lock too (an exclusive open gets in); and while another process holds the table exclusively the
// kept descriptor's reopen is refused as a fresh one is, and succeeds once it lets go.
TEST_F(KeptDescriptorsTest, TheLocksOfAClosedTableAreGoneForOtherProcesses) {
  struct Case {
    const char* what;
    std::function<bool()> take;  // in the closing process and then in the other one
  };
  const Case cases[] = {
      {"file lock", [] { return dbf::file_lock(); }},
      {"record lock", [] { return dbf::record_lock(2); }},
      {"appended record's lock", [] { return dbf::record_lock(4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dbf::select_area(1);
    ASSERT_TRUE(dbf::use(file_, {}, true));
    if (dbf::record_count() < 4) {
      ASSERT_TRUE(dbf::append_blank());  // record 4, locked
    }
    ASSERT_TRUE(c.take());
    ChildProcess other([&](ChildProcess& self) {
      if (!dbf::use(file_, {}, true)) return 10;
      if (c.take()) return 11;  // held by the parent
      self.tell();
      if (!self.wait()) return 12;
      if (!c.take()) return 13;  // the parent has closed
      dbf::close_all();
      if (!dbf::use(file_, {}, false)) return 14;  // no use lock is left either
      self.tell();
      if (!self.wait()) return 15;
      dbf::close_all();
      return kOk;
    });
    ASSERT_TRUE(other.wait());
    dbf::close_area();
    ASSERT_EQ(dbf::kept_count(), 1);
    other.tell();
    ASSERT_TRUE(other.wait());  // the other process holds the table exclusively
    {
      ErrorRecorder rec;
      EXPECT_FALSE(dbf::use(file_, {}, true));
      EXPECT_EQ(rec.last.os_code, rt::kOsSharing);
    }
    other.tell();
    EXPECT_EQ(other.join(), kOk);
    ASSERT_TRUE(dbf::use(file_, {}, true));
    EXPECT_TRUE(c.take());
    dbf::close_all();
  }
}

// At most kMaxKept descriptors stay after closes of many tables; an exclusive open closes the one
// kept for its file, and neither an exclusive table's close nor a close on a filesystem whose
// server keeps the locks (the "lock queue" fault) keeps one.
TEST_F(KeptDescriptorsTest, FewDescriptorsAreKeptAndNoneForExclusiveUse) {
  for (int i = 0; i < dbf::kMaxKept + 3; ++i) {
    const std::string other = make_workers("t" + std::to_string(i) + ".dbf");
    ASSERT_TRUE(dbf::use(other, {}, true));
    dbf::close_area();
  }
  EXPECT_EQ(dbf::kept_count(), dbf::kMaxKept);
  EXPECT_EQ(descriptors_in_folder(), dbf::kMaxKept);
  dbf::close_kept();
  open_and_close();
  EXPECT_EQ(descriptors_in_folder(), 1);
  ASSERT_TRUE(dbf::use(file_, {}, false));
  EXPECT_EQ(descriptors_in_folder(), 1);  // the exclusive open's own
  dbf::close_area();
  EXPECT_EQ(descriptors_in_folder(), 0);
  EXPECT_EQ(dbf::kept_count(), 0);
  rt::set_file_fault([](std::string_view op, std::string_view) { return op == "lock queue"; });
  ASSERT_TRUE(dbf::use(file_, {}, true));
  dbf::close_area();
  rt::set_file_fault(nullptr);
  EXPECT_EQ(descriptors_in_folder(), 0);
  EXPECT_EQ(dbf::kept_count(), 0);
}

// A child made by fork() neither takes its parent's kept descriptor (a lock on it would be the
// parent's lock as well) nor releases the locks of a table its parent has open when it closes its
// copy of it.
TEST_F(KeptDescriptorsTest, AForkSharesNoKeptDescriptorAndReleasesNoLockOfItsParent) {
  open_and_close();
  ChildProcess child([&](ChildProcess& self) {
    if (dbf::kept_count() != 0) return 10;
    if (!dbf::use(file_, {}, true) || !dbf::record_lock(2)) return 11;
    self.tell();
    self.wait();
    return kOk;
  });
  ASSERT_TRUE(child.wait());
  dbf::select_area(1);
  ASSERT_TRUE(dbf::use(file_, {}, true));  // on the descriptor kept before the fork
  EXPECT_FALSE(dbf::record_lock(2)) << "the child's lock is another opener's";
  child.tell();
  EXPECT_EQ(child.join(), kOk);

  ASSERT_TRUE(dbf::record_lock(2));
  ChildProcess closer([&](ChildProcess&) {
    dbf::close_all();  // its copy of the parent's open table
    return kOk;
  });
  ASSERT_EQ(closer.join(), kOk);
  ChildProcess probe([&](ChildProcess&) {
    dbf::close_all();
    if (!dbf::use(file_, {}, true)) return 10;
    return dbf::record_lock(2) ? 11 : kOk;  // still the parent's
  });
  EXPECT_EQ(probe.join(), kOk);
  dbf::close_all();
}

}  // namespace
}  // namespace dbf_test
