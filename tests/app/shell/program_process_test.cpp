// The program as a process of its own, started in a working folder: the exit item ends it with
// exit code 0, and a second process on the same folder has its opens refused quietly while its
// main window still comes up and the first process goes on undisturbed; the first action that uses
// a table there ends that process through the error handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/gui/kit_state.h"
#include "tests/app/shell/child_process.h"
#include "tests/support/temp_folder.h"
#include "tools/workfolder/work_folder.h"

namespace fs = std::filesystem;

namespace {

bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

class ProgramProcessTest : public ::testing::Test {
 protected:
  // The pictures of the working folder are drawn with Qt.
  static void SetUpTestSuite() { gui::kit_init(); }
  void SetUp() override {
    ASSERT_TRUE(workfolder::make_work_folder(folder_.path()).ok());
    // The error log is written beside the program: a copy in the working folder keeps each
    // test's log apart, where the test can look for it.
    program_ = folder_ / fs::path(HOTEL_SCRIPTED_PATH).filename();
    fs::copy_file(HOTEL_SCRIPTED_PATH, program_);
  }

  std::unique_ptr<test::ChildProcess> start(const std::string& script) {
    return std::make_unique<test::ChildProcess>(
        program_.string(), std::vector<std::string>{}, folder_.string(),
        std::vector<std::string>{"QT_QPA_PLATFORM=offscreen", "HOTEL_SCRIPT=" + script});
  }

  test::TempFolder folder_{"hotel-process"};
  fs::path program_;
};

TEST_F(ProgramProcessTest, ExitItemEndsTheProcessWithCodeZero) {
  auto p = start("report");
  ASSERT_TRUE(p->started());
  const auto lines = p->read_all();
  EXPECT_EQ(p->wait(), 0) << joined(lines);
  EXPECT_TRUE(has(lines, "win1=shown")) << joined(lines);
  EXPECT_TRUE(has(lines, "used_areas=4")) << joined(lines);
  EXPECT_TRUE(has(lines, "neterr=0")) << joined(lines);
  EXPECT_TRUE(has(lines, "messages=0")) << joined(lines);
}

TEST_F(ProgramProcessTest, SecondProcessIsRefusedQuietlyAndItsWindowStillComesUp) {
  auto first = start("hold,report");
  ASSERT_TRUE(first->started());
  ASSERT_EQ(first->read_line(), std::optional<std::string>("up"));

  auto second = start("report");
  const auto lines = second->read_all();
  EXPECT_EQ(second->wait(), 0) << joined(lines);
  EXPECT_TRUE(has(lines, "win1=shown")) << joined(lines);
  EXPECT_TRUE(has(lines, "used_areas=0")) << joined(lines);
  EXPECT_TRUE(has(lines, "neterr=1")) << joined(lines);
  EXPECT_TRUE(has(lines, "messages=0")) << joined(lines);  // no error box, no log entry
  EXPECT_FALSE(fs::exists(folder_ / "ErrorLog.htm"));

  first->close_input();
  const auto first_lines = first->read_all();
  EXPECT_EQ(first->wait(), 0) << joined(first_lines);
  EXPECT_TRUE(has(first_lines, "used_areas=4")) << joined(first_lines);
  EXPECT_TRUE(has(first_lines, "neterr=0")) << joined(first_lines);
}

TEST_F(ProgramProcessTest, RefusedProcessEndsThroughTheErrorHandlerWhenAnActionUsesATable) {
  auto first = start("hold");
  ASSERT_TRUE(first->started());
  ASSERT_EQ(first->read_line(), std::optional<std::string>("up"));

  auto second = start("report,use");
  const auto lines = second->read_all();
  EXPECT_EQ(second->wait(), 0) << joined(lines);  // every scripted step done, no failure
  EXPECT_TRUE(has(lines, "win1=shown")) << joined(lines);
  EXPECT_TRUE(has(lines, "used_areas=0")) << joined(lines);
  EXPECT_TRUE(has(lines, "box=Runtime Error")) << joined(lines);
  EXPECT_TRUE(fs::exists(folder_ / "ErrorLog.htm"));

  first->close_input();
  EXPECT_EQ(first->wait(), 0);
}

}  // namespace

// Without a runtime folder named in the environment, a normal run still prints nothing on its
// error stream (Qt would complain of the missing XDG_RUNTIME_DIR there).
TEST_F(ProgramProcessTest, ARunWithoutARuntimeFolderPrintsNoWarning) {
  test::ChildProcess p("/usr/bin/env",
                       {"-u", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM=offscreen", "HOTEL_SCRIPT=report",
                        "/bin/sh", "-c", "exec \"$0\" 2>&1", program_.string()},
                       folder_.string(), {});
  ASSERT_TRUE(p.started());
  const auto lines = p.read_all();
  EXPECT_EQ(p.wait(), 0) << joined(lines);
  EXPECT_TRUE(has(lines, "win1=shown")) << joined(lines);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("XDG_RUNTIME_DIR"), std::string::npos) << line;
  }
}
