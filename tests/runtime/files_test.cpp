/*
 * Checks the run-time's file layer: whole-file atomic writes that keep the old contents and mode,
 * in-place rewrites of an existing file, reads that give bytes or nothing, numbered handles for
 * create, open, write, seek and close, and the mapping of backslash paths. Failures are forced
 * through set_file_fault, a predicate given the operation name and the path that makes each
 * matching step fail.
 */
#include "platform/runtime/files.h"

#include <filesystem>

#include "runtime_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public rt_test::RuntimeTest {
 protected:
  void TearDown() override {
    // The fault hook is cleared before the base tear-down so no injected failure outlives its
    // test.
    rt::set_file_fault(nullptr);
    RuntimeTest::TearDown();
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  // Counts the folder's entries, so a temporary file left beside the target shows up.
  size_t entries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  test::TempFolder folder_{"rt_files"};
  // dir_ refers into folder_, so folder_ must stay declared before it to be built first.
  const fs::path& dir_ = folder_.path();
};

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFileAndLeavesNothingBeside) {
  ASSERT_TRUE(rt::write_file_atomic(path("mycode.txt"), "         1"));
  // The shorter second text leaves no tail of the first, since the file is replaced whole.
  ASSERT_TRUE(rt::write_file_atomic(path("mycode.txt"), "2"));
  EXPECT_EQ(rt::read_file(path("mycode.txt")), "2");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldContents) {
  ASSERT_TRUE(rt::write_file_atomic(path("mycode.txt"), "old"));
  // A failure at any of the three steps keeps the old text and leaves no temporary file beside it.
  for (const char* op : {"create", "write", "rename"}) {
    rt::set_file_fault([op](std::string_view o, std::string_view) { return o == op; });
    EXPECT_FALSE(rt::write_file_atomic(path("mycode.txt"), "new")) << op;
    EXPECT_EQ(rt::read_file(path("mycode.txt")), "old") << op;
    EXPECT_EQ(entries(), 1u) << op;
  }
}

TEST_F(FilesTest, AtomicWriteGivesTheNewFileTheOldOnesMode) {
  ASSERT_TRUE(rt::write_file_atomic(path("mycode.txt"), "old"));
  // An unusual mode makes a copied mode tell apart from a default one.
  fs::permissions(path("mycode.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_write | fs::perms::others_write);
  ASSERT_TRUE(rt::write_file_atomic(path("mycode.txt"), "new"));
  EXPECT_EQ(fs::status(path("mycode.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write |
                fs::perms::others_write);
}

// In place: the new bytes from the start, the rest cut off; a missing file is not made, and a
// refused write leaves the old bytes.
TEST_F(FilesTest, RewriteInPlaceReplacesTheBytesOfAnExistingFileOnly) {
  ASSERT_TRUE(rt::write_file_atomic(path("mycode.txt"), "a longer old text"));
  ASSERT_TRUE(rt::rewrite_in_place(path("mycode.txt"), "short"));
  EXPECT_EQ(rt::read_file(path("mycode.txt")), "short");
  EXPECT_FALSE(rt::rewrite_in_place(path("missing.txt"), "x"));
  EXPECT_FALSE(rt::file_exists(path("missing.txt")));
  for (const char* op : {"open", "write"}) {
    rt::set_file_fault([op](std::string_view o, std::string_view) { return o == op; });
    EXPECT_FALSE(rt::rewrite_in_place(path("mycode.txt"), "other")) << op;
    rt::set_file_fault(nullptr);
    EXPECT_EQ(rt::read_file(path("mycode.txt")), "short") << op;
  }
}

TEST_F(FilesTest, ReadOfAMissingOrRefusedFileGivesNothing) {
  EXPECT_FALSE(rt::read_file(path("missing.txt")).has_value());
  ASSERT_TRUE(rt::write_file_atomic(path("a.txt"), std::string("a\0b", 3)));
  // The embedded zero byte is kept, giving three bytes.
  EXPECT_EQ(rt::read_file(path("a.txt"))->size(), 3u);  // bytes, not a C string
  rt::set_file_fault([](std::string_view op, std::string_view) { return op == "open"; });
  EXPECT_FALSE(rt::read_file(path("a.txt")).has_value());
}

TEST_F(FilesTest, HandlesCreateWriteSeekAndClose) {
  ASSERT_TRUE(rt::write_file_atomic(path("log.htm"), "previous contents"));
  int h = rt::fcreate(path("log.htm"));  // empties an existing file
  // A handle above zero means success; -1 marks failure, as the next test shows.
  ASSERT_GT(h, 0);
  EXPECT_EQ(rt::fwrite(h, "<html>"), 6);
  EXPECT_TRUE(rt::fclose(h));
  EXPECT_EQ(rt::read_file(path("log.htm")), "<html>");

  h = rt::fopen_rw(path("log.htm"));
  ASSERT_GT(h, 0);
  // The seek returns the new offset, the six bytes of "<html>".
  EXPECT_EQ(rt::fseek_end(h), 6);
  // Two bytes of CR LF and seven of "</html>" make nine.
  EXPECT_EQ(rt::fwrite(h, "\r\n</html>"), 9);
  EXPECT_TRUE(rt::fclose(h));
  EXPECT_EQ(rt::read_file(path("log.htm")), "<html>\r\n</html>");
}

TEST_F(FilesTest, BadHandlesAndRefusedOpensFailPlainly) {
  EXPECT_EQ(rt::fopen_rw(path("missing.htm")), -1);
  EXPECT_FALSE(rt::file_exists(path("missing.htm")));
  EXPECT_EQ(rt::fwrite(-1, "x"), 0);
  EXPECT_EQ(rt::fseek_end(-1), -1);
  EXPECT_FALSE(rt::fclose(-1));
  rt::set_file_fault([](std::string_view op, std::string_view p) {
    // The predicate looks at the path, so only files whose path contains "log" are refused.
    return op == "create" && p.find("log") != std::string_view::npos;
  });
  EXPECT_EQ(rt::fcreate(path("log.htm")), -1);
  EXPECT_FALSE(rt::file_exists(path("log.htm")));
  EXPECT_GT(rt::fcreate(path("other.htm")), 0);
}

TEST_F(FilesTest, BackslashPathsMapToTheHost) {
  // host_path swaps the separators, and the write below shows the file calls apply the same
  // mapping.
  EXPECT_EQ(rt::host_path("data\\afrad.dbf"), "data/afrad.dbf");
  fs::create_directories(dir_ / "data");
  ASSERT_TRUE(rt::write_file_atomic(path("data") + "\\afrad.dbf", "x"));
  EXPECT_TRUE(fs::exists(dir_ / "data" / "afrad.dbf"));
}

}  // namespace
