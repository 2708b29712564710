#include "app/shell/worker_code.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/runtime/files.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh empty folder, since the counter file lives in the current directory.
class WorkerCode : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("worker_code_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    rt::set_file_fault(nullptr);
    fs::current_path(old_dir_);
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  static void write_counter(const std::string& bytes) {
    std::ofstream(std::string(app::kCodeFile), std::ios::binary) << bytes;
  }
  static std::optional<std::string> counter() { return rt::read_file(app::kCodeFile); }

  fs::path old_dir_, dir_;
};

struct CounterCase {
  const char* label;
  std::optional<std::string> before;  // nullopt: no counter file
  double code;
  std::string after;
};

TEST_F(WorkerCode, DrawsTheNextCodeAndRewritesTheFileRightAligned) {
  const CounterCase cases[] = {
      {"no file", std::nullopt, 1, "         1"},
      {"digits without blanks", "41", 42, "        42"},
      {"blanks around the digits", "   7  ", 8, "         8"},
      {"text that is no number", "abc12", 1, "         1"},
      {"empty file", "", 1, "         1"},
      {"digits then text", "12abc", 13, "        13"},
      {"a fraction put there by hand", "12.7", 13, "        13"},
      {"ten nines", "9999999999", 10000000000.0, "         10000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(std::string(app::kCodeFile));
    if (c.before) write_counter(*c.before);
    rt::Value code = app::GETNEWCODE();
    ASSERT_TRUE(code.is_number());
    EXPECT_EQ(code.number(), c.code);
    EXPECT_EQ(counter(), c.after);
  }
}

TEST_F(WorkerCode, EveryCallAdvancesByOneAndLeavesNoTemporaryFile) {
  for (int expected = 1; expected <= 3; ++expected) EXPECT_EQ(app::GETNEWCODE().number(), expected);
  EXPECT_EQ(counter(), "         3");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename(), app::kCodeFile);
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(WorkerCode, ReadOnlyCounterFileKeepsItsContentAndTheCodeComesAgain) {
  write_counter("41");
  fs::permissions(std::string(app::kCodeFile),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(app::GETNEWCODE().number(), 42);
  EXPECT_EQ(app::GETNEWCODE().number(), 42);
  EXPECT_EQ(counter(), "41");
}

// The folder refusing new files (read-only) and a rename that fails half way both leave the old
// count whole: the replacement is all or nothing.
TEST_F(WorkerCode, FailedReplacementLeavesTheOldCountWhole) {
  for (const char* failing_op : {"create", "write", "rename"}) {
    SCOPED_TRACE(failing_op);
    write_counter("        41");
    rt::set_file_fault(
        [failing_op](std::string_view op, std::string_view) { return op == failing_op; });
    EXPECT_EQ(app::GETNEWCODE().number(), 42);
    EXPECT_EQ(counter(), "        41");
    rt::set_file_fault(nullptr);
    EXPECT_EQ(app::GETNEWCODE().number(), 42);
    EXPECT_EQ(counter(), "        42");
  }
}

}  // namespace
