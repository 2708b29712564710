// TempFolder: each one is a new empty folder of its own, gone with all it holds at the end, and a
// forked child that unwinds leaves its parent's folder alone.
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

TEST(TempFolder, EachIsNewAndEmptyAndGoesWithWhatItHolds) {
  fs::path first, second;
  {
    const test::TempFolder a("same");
    const test::TempFolder b("same");
    first = a.path();
    second = b.path();
    EXPECT_NE(first, second);
    for (const fs::path& p : {first, second}) {
      EXPECT_TRUE(fs::is_directory(p)) << p;
      EXPECT_TRUE(fs::is_empty(p)) << p;
      EXPECT_EQ(p.parent_path(), fs::temp_directory_path()) << p;
      EXPECT_EQ(p.filename().string().rfind("same_", 0), 0u) << p;
    }
    fs::create_directories(a / "data" / "deep");
    std::ofstream(a / "data" / "deep" / "t.dbf") << "x";
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

TEST(TempFolder, UnderTheBaseFolderGiven) {
  const test::TempFolder base("base");
  fs::path inner;
  {
    const test::TempFolder folder("inner", base.path());
    inner = folder.path();
    EXPECT_EQ(inner.parent_path(), base.path());
  }
  EXPECT_FALSE(fs::exists(inner));
  EXPECT_THROW(test::TempFolder("x", base / "missing"), std::system_error);
}

TEST(TempFolder, AForkedChildThatUnwindsLeavesItToItsParent) {
  std::optional<test::TempFolder> folder(std::in_place, "forked");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    folder.reset();  // as a child returning through the fixture would
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(fs::is_directory(folder->path()));
}

}  // namespace
