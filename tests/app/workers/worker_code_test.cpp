#include "app/shell/worker_code.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/reset_for_tests.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh empty folder, since the counter file lives in the current directory.
class WorkerCode : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::reset_for_tests();
    old_dir_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  void TearDown() override {
    rt::reset_for_tests();
    fs::current_path(old_dir_);
    fs::permissions(dir_.path(), fs::perms::owner_all);  // a test may have made it read-only
  }
  static void write_counter(const std::string& bytes) {
    std::ofstream(std::string(app::kCodeFile), std::ios::binary) << bytes;
  }
  static std::optional<std::string> counter() { return rt::read_file(app::kCodeFile); }

  test::TempFolder dir_{"worker_code"};
  fs::path old_dir_;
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
      {"digits then text", "12abc", 13, "        13"},
      {"a fraction put there by hand", "12.7", 13, "        13"},
      {"a sign and a point", "+.5", 1, "         1"},
      {"nine digits", "999999998", 999999999, " 999999999"},
      {"the last code that fits", "9999999998", 9999999999.0, "9999999999"},
      // The number the text begins with, 0 when it begins with none.
      {"text that is no number", "abc12", 1, "         1"},
      {"the stars of a number too wide", "********************", 1, "         1"},
      {"an empty file", "", 1, "         1"},
      {"blanks only", "          ", 1, "         1"},
      {"a point without digits", ".x", 1, "         1"},
      {"a sign alone", "-", 1, "         1"},
      {"a number below 0", "        -5", -4, "        -4"},
      {"a fraction below 0", "-0.5", 1, "         1"},
      {"the lowest code that fits", "-1000000000", -999999999, "-999999999"},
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

// A next code wider than the code field is refused before the file changes, with a run-time
// error naming the file; the file never comes to hold a text that reads as another number.
TEST_F(WorkerCode, ANextCodeTooWideForTheCodeFieldIsRefusedAndTheFileKept) {
  const std::pair<const char*, std::string> cases[] = {
      {"ten nines: the next code has eleven digits", "9999999999"},
      {"twenty-three digits", "99999999999999999999999"},
      {"a number too long for a double", std::string(400, '9')},
      {"below 0: a sign and ten digits", "-1000000001"},
      {"below 0, too long for a double", "-" + std::string(400, '9')},
  };
  for (const auto& [label, before] : cases) {
    SCOPED_TRACE(label);
    write_counter(before);
    try {
      app::GETNEWCODE();
      ADD_FAILURE() << "a code was issued";
    } catch (const rt::ErrorThrown& e) {
      EXPECT_EQ(e.error.gen_code, rt::kErrDataWidth);
      EXPECT_NE(e.error.description.text().find("mycode.txt"), std::string::npos)
          << e.error.description.text();
    }
    EXPECT_EQ(counter(), before);
  }
}

// A counter file that is there but cannot be read counts as 0, as a missing one does: the code
// is 1, and the file is written anew where it can be.
TEST_F(WorkerCode, ACounterFileThatCannotBeReadGivesOne) {
  write_counter("        41");
  rt::set_file_fault([](std::string_view op, std::string_view) { return op == "open"; });
  EXPECT_EQ(app::GETNEWCODE().number(), 1);
  rt::set_file_fault(nullptr);
  EXPECT_EQ(counter(), "         1");
  // A folder in the file's place can be neither read nor replaced: 1 each time, and it stays.
  fs::remove(std::string(app::kCodeFile));
  fs::create_directory(std::string(app::kCodeFile));
  EXPECT_EQ(app::GETNEWCODE().number(), 1);
  EXPECT_EQ(app::GETNEWCODE().number(), 1);
  EXPECT_TRUE(fs::is_directory(std::string(app::kCodeFile)));
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename(), app::kCodeFile);  // no new file left beside it
}

TEST_F(WorkerCode, EveryCallAdvancesByOneAndLeavesNoTemporaryFile) {
  for (int expected = 1; expected <= 3; ++expected) EXPECT_EQ(app::GETNEWCODE().number(), expected);
  EXPECT_EQ(counter(), "         3");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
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

// Whatever stops the replacement beside the file (no new file, a rename refused) leaves the file
// to be rewritten in place, so the next code still differs; only a file that cannot be written
// keeps its old count, and then the same code comes again.
TEST_F(WorkerCode, ARefusedReplacementFallsBackToTheFileItself) {
  struct FaultCase {
    const char* failing_op;
    std::string after_first;
    double second_code;
  };
  const FaultCase cases[] = {
      {"create", "        42", 43},
      {"rename", "        42", 43},
      {"write", "        41", 42},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.failing_op);
    write_counter("        41");
    rt::set_file_fault([&c](std::string_view op, std::string_view) { return op == c.failing_op; });
    EXPECT_EQ(app::GETNEWCODE().number(), 42);
    EXPECT_EQ(counter(), c.after_first);
    rt::set_file_fault(nullptr);
    EXPECT_EQ(app::GETNEWCODE().number(), c.second_code);
  }
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

uid_t owner_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

// Runs `draw` in a child process as a user without the superuser's rights (the superuser ignores
// a folder's missing write bit) and gives back the codes it drew, -1 for a child that failed.
std::vector<double> draw_as_plain_user(int count) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) {
        ::_exit(2);
      }
    }
    for (int i = 0; i < count; ++i) {
      double code = app::GETNEWCODE().number();
      if (::write(fds[1], &code, sizeof code) != static_cast<ssize_t>(sizeof code)) ::_exit(3);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::vector<double> codes;
  double code = 0;
  while (::read(fds[0], &code, sizeof code) == static_cast<ssize_t>(sizeof code)) {
    codes.push_back(code);
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) codes.push_back(-1);
  return codes;
}

// The counter file is writable to everyone, its folder to no one: no new file can be made beside
// it, so it is rewritten in place and keeps its mode and owner.
TEST_F(WorkerCode, WritableFileInAFolderTheUserCannotWrite) {
  write_counter("        41");
  const std::string file(app::kCodeFile);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read |
                            fs::perms::others_write);
  const uid_t owner = owner_of(file);
  // Nobody may make a file in the folder; the superuser is kept out by the change of user.
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(draw_as_plain_user(2), (std::vector<double>{42, 43}));
  EXPECT_EQ(counter(), "        43");
  EXPECT_EQ(mode_of(file), 0666u);
  EXPECT_EQ(owner_of(file), owner);
}

// In a folder it may write, the file is replaced whole, and the new file takes the old one's
// mode and owner (another user's file, when the test runs as the superuser).
TEST_F(WorkerCode, ReplacementKeepsTheFileModeAndOwner) {
  write_counter("        41");
  const std::string file(app::kCodeFile);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  uid_t owner = ::geteuid();
  gid_t group = ::getegid();
  if (owner == 0) {
    if (const passwd* nobody = ::getpwnam("nobody")) {
      owner = nobody->pw_uid;
      group = nobody->pw_gid;
      ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
    }
  }
  EXPECT_EQ(app::GETNEWCODE().number(), 42);
  EXPECT_EQ(counter(), "        42");
  EXPECT_EQ(mode_of(file), 0640u);
  EXPECT_EQ(owner_of(file), owner);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, group);
}

}  // namespace
