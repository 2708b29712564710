// The error road as a user meets it: the whole program started in a working folder of its own, in
// child processes on Qt's offscreen platform. The log goes beside the executable, which is copied
// for that into a folder of the test's own, named in Arabic as a hotel's folders may well be;
// message boxes are read from the program under test's report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbf/table_locks.h"
#include "platform/runtime/files.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const kTables[] = {"afrad.dbf", "theday.dbf", "thelist.dbf", "thedetails.dbf"};

struct Box {
  std::string kind;
  std::string title;
  std::string text;
};

// Starts `exe` with `args` in `cwd`, its output into `out`; returns its pid.
pid_t start(const fs::path& exe, const fs::path& cwd, std::vector<std::string> args,
            const fs::path& out) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    if (fd < 0 || null < 0) ::_exit(127);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for the process to end; its exit code, or -1 when it did not exit normally.
int wait_exit(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool still_running(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == 0;
}

// True while another process has the table open for exclusive use (the engine's use lock).
bool held_exclusively(const fs::path& table) {
  const int fd = ::open(table.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = dbf::kUseLockOffset;
  probe.l_len = 1;
  const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

std::string unescaped(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      out += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<Box> boxes_in(const fs::path& report) {
  std::vector<Box> out;
  std::ifstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tag;
    Box b;
    if (std::getline(fields, tag, '\t') && tag == "BOX" && std::getline(fields, b.kind, '\t') &&
        std::getline(fields, b.title, '\t') && std::getline(fields, b.text)) {
      b.title = unescaped(b.title);
      b.text = unescaped(b.text);
      out.push_back(b);
    }
  }
  return out;
}

std::string contents(const fs::path& p) {
  return rt::read_file(p.string()).value_or("(missing)");
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = root_ / fs::path(u8"برنامج الفندق");  // the executable's folder has an Arabic name
    work_ = root_ / "work";
    fs::create_directories(bin_);
    fs::create_directories(work_);
    fs::copy_file(HOTEL_EXE, bin_ / "hotel");
    fs::copy_file(PROGRAM_UNDER_TEST_EXE, bin_ / "program_under_test");
    const pid_t made = start(MAKE_WORKFOLDER_EXE, work_, {}, root_ / "make-workfolder.out");
    ASSERT_EQ(wait_exit(made), 0);
    for (const char* t : kTables) ASSERT_TRUE(fs::exists(work_ / "data" / t)) << t;
  }
  void TearDown() override {
    for (pid_t pid : running_) {
      ::kill(pid, SIGTERM);
      wait_exit(pid);
    }
  }

  test::TempFolder root_{"errors_e2e"};
  fs::path bin_, work_;
  std::vector<pid_t> running_;
};

const char* const kOpenDbLine =
    "Called From:  Goal: Main Step: Call Procedure OpenDB Resistance: Circuits\\Main\\Main\\Main "
    "Line: 1 ( R8555908324_1() , 54 ) \r\n";
const char* const kActivateLine =
    "Called From:  Goal: Main Step: Activate window Resistance: Circuits\\Main\\Main\\Main Line: "
    "87 ( R8555908324_1() , 140 ) \r\n";

TEST_F(EndToEndTest, MissingDetailsTableLogsBesideTheExecutableShowsTheDetailsAndExitsZero) {
  fs::remove(work_ / "data" / "thedetails.dbf");

  // The executable itself: exit code 0 and the log entry beside it, none in the working folder.
  ASSERT_EQ(wait_exit(start(bin_ / "hotel", work_, {}, root_ / "hotel.out")), 0);
  const std::string log = contents(bin_ / "ErrorLog.htm");
  const std::string headline =
      "Error DBFNTX/1001  Open error: the table file does not exist: data\\thedetails.dbf (DOS "
      "Error 2)";
  EXPECT_NE(log.find(headline + "</p><BR>\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Error Details:\r\n<BR>\r\n<BR>\r\n" + std::string(kOpenDbLine) + "<BR>\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.rfind("<HR>\r\n</BODY></HTML>"), log.size() - 20);
  EXPECT_FALSE(fs::exists(work_ / "ErrorLog.htm"));

  // The same program with its boxes reported: one stop box with the detailed text.
  const fs::path report = root_ / "program.out";
  ASSERT_EQ(wait_exit(start(bin_ / "program_under_test", work_, {}, report)), 0);
  const std::vector<Box> boxes = boxes_in(report);
  ASSERT_EQ(boxes.size(), 1u) << contents(report);
  EXPECT_EQ(boxes[0].kind, "MSGSTOP");
  EXPECT_EQ(boxes[0].title, "Runtime Error");
  EXPECT_EQ(boxes[0].text, headline + "\r\n\r\nError Details:\r\n" + kOpenDbLine);
  // Its entry went after the first one, whose end tag it follows directly.
  const std::string both = contents(bin_ / "ErrorLog.htm");
  EXPECT_EQ(both.rfind(log, 0), 0u);
  EXPECT_EQ(both.compare(log.size(), 21, "<p class=\"updated\">Da"), 0);
}

// A folder name that Windows-1256 cannot hold: the log still lands beside the executable, not in
// a folder named after the characters that replace it.
TEST_F(EndToEndTest, LogBesideAnExecutableInAFolderWithAJapaneseName) {
  const fs::path japanese = root_ / fs::path(u8"ホテル");
  const fs::path lookalike = root_ / "???";  // what the name turns into in Windows-1256
  fs::create_directories(japanese);
  fs::create_directories(lookalike);
  fs::copy_file(HOTEL_EXE, japanese / "hotel");
  fs::remove(work_ / "data" / "thedetails.dbf");

  ASSERT_EQ(wait_exit(start(japanese / "hotel", work_, {}, root_ / "hotel.out")), 0);
  const std::string log = contents(japanese / "ErrorLog.htm");
  EXPECT_NE(log.find("Open error: the table file does not exist: data\\thedetails.dbf"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(kOpenDbLine), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(lookalike / "ErrorLog.htm"));
  EXPECT_FALSE(fs::exists(work_ / "ErrorLog.htm"));
}

TEST_F(EndToEndTest, SecondProcessOnOneFolderEndsAtItsFirstTableActionAndTheFirstGoesOn) {
  std::vector<std::string> before;
  for (const char* t : kTables) before.push_back(contents(work_ / "data" / t));

  const pid_t first = start(bin_ / "hotel", work_, {}, root_ / "first.out");
  running_.push_back(first);
  // The first process is up once it holds all four tables.
  for (int i = 0; i < 600; ++i) {
    bool all = true;
    for (const char* t : kTables) all = all && held_exclusively(work_ / "data" / t);
    if (all) break;
    ASSERT_TRUE(still_running(first));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (const char* t : kTables) ASSERT_TRUE(held_exclusively(work_ / "data" / t)) << t;

  // The second one: its opens fail quietly, its main window comes up, and the search for a
  // worker (its first table action) ends it through the error handler.
  const fs::path report = root_ / "second.out";
  ASSERT_EQ(wait_exit(start(bin_ / "program_under_test", work_, {"--search"}, report)), 0);
  const std::vector<Box> boxes = boxes_in(report);
  ASSERT_EQ(boxes.size(), 1u) << contents(report);
  EXPECT_EQ(boxes[0].title, "Runtime Error");
  EXPECT_EQ(boxes[0].text,
            "Error BASE/1002  Alias does not exist: AFRAD\r\n\r\nError Details:\r\n" +
                std::string(kActivateLine));
  const std::string log = contents(bin_ / "ErrorLog.htm");
  EXPECT_NE(log.find("Error BASE/1002  Alias does not exist: AFRAD</p><BR>\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find(std::string(kActivateLine) + "<BR>\r\n"), std::string::npos) << log;

  // The first process goes on, still holding its tables, which nobody changed.
  EXPECT_TRUE(still_running(first));
  for (size_t i = 0; i < std::size(kTables); ++i) {
    EXPECT_TRUE(held_exclusively(work_ / "data" / kTables[i])) << kTables[i];
    EXPECT_EQ(contents(work_ / "data" / kTables[i]), before[i]) << kTables[i];
  }
}

}  // namespace
