// Programs that ignore the engine's locks: python's dbf packs a table the engine holds open, in
// exclusive and in shared use. The engine never faults; it goes on with the table at its new size
// (records past the end read blank), and what it appends afterwards lands where other tools read
// it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/runtime/eval.h"
#include "platform/runtime/text.h"
#include "tests/dbf/table_fixture.h"

namespace dbf_test {
namespace {

constexpr int kRecords = 400;
constexpr int kPackedAway = 300;  // the first records, which the other program deletes and packs

bool have_python_dbf() {
  return std::system("/usr/bin/python3 -W ignore -c 'import dbf' 2>/dev/null") == 0;
}

class ForeignWritersTest : public TableTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Runs python's dbf on the table: deletes its first kPackedAway records and packs it.
  void pack_from_python(const std::string& table) {
    std::string script = path("pack.py");
    write_bytes(script,
                "import dbf, sys\n"
                "t = dbf.Table(sys.argv[1])\n"
                "t.open(dbf.READ_WRITE)\n"
                "for i, r in enumerate(t):\n"
                "    if i < int(sys.argv[2]): dbf.delete(r)\n"
                "t.pack()\n"
                "t.close()\n");
    std::string cmd =
        "/usr/bin/python3 -W ignore " + script + " " + table + " " + std::to_string(kPackedAway);
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
};

TEST_P(ForeignWritersTest, AnotherProgramPacksATableTheEngineHolds) {
  if (!have_python_dbf()) GTEST_SKIP() << "python3-dbf is not installed";
  const bool shared = GetParam();
  std::string table = make_workers();
  ASSERT_TRUE(dbf::use(table));
  for (int i = 1; i <= kRecords; ++i) {
    ASSERT_TRUE(dbf::append_blank());
    dbf::put("F_CODE", i);
    dbf::put("F_NAME", "worker " + std::to_string(i));
  }
  dbf::close_all();

  ASSERT_TRUE(dbf::use(table, {}, shared));
  // Everything read once, and the area left on a record the pack takes away.
  int seen = 0;
  for (dbf::go_top(); !dbf::eof(); dbf::skip()) ++seen;
  ASSERT_EQ(seen, kRecords);
  dbf::go(kRecords - 10);
  ASSERT_EQ(dbf::get("F_CODE").number(), kRecords - 10);

  pack_from_python(table);
  const int left = kRecords - kPackedAway;

  // The record the area stands on reads as it was read until the area moves; moved to again,
  // it is gone and reads blank, as a record past the end does.
  EXPECT_EQ(dbf::get("F_CODE").number(), kRecords - 10);
  dbf::go(kRecords - 10);
  EXPECT_EQ(dbf::get("F_CODE").number(), 0);
  EXPECT_EQ(rt::trim(dbf::get("F_NAME").text()), "");
  // Scans see the table as it is now.
  std::vector<int> codes;
  for (dbf::go_top(); !dbf::eof(); dbf::skip())
    codes.push_back(static_cast<int>(dbf::get("F_CODE").integer()));
  ASSERT_EQ(codes.size(), static_cast<size_t>(left));
  for (int i = 0; i < left; ++i) EXPECT_EQ(codes[static_cast<size_t>(i)], kPackedAway + 1 + i);
  EXPECT_EQ(dbf::record_count(), left);
  dbf::locate(rt::compile_block("F_CODE = " + std::to_string(kRecords)));
  EXPECT_TRUE(dbf::found());
  EXPECT_EQ(dbf::recno(), left);

  // It goes on writing: the new record comes after the packed ones.
  if (shared) {
    ASSERT_TRUE(dbf::file_lock());
  }
  ASSERT_TRUE(dbf::append_blank());
  EXPECT_EQ(dbf::recno(), left + 1);
  dbf::put("F_CODE", 9999);
  dbf::close_all();
  ASSERT_TRUE(dbf::use(table));
  EXPECT_EQ(dbf::record_count(), left + 1);
  dbf::go(left + 1);
  EXPECT_EQ(dbf::get("F_CODE").number(), 9999);
  std::string b = bytes(table);
  EXPECT_EQ(b.size(), dbf::get_u16(b.data() + dbf::kHeaderSizeOffset) +
                          size_t{static_cast<unsigned>(left + 1)} *
                              dbf::get_u16(b.data() + dbf::kRecordSizeOffset) +
                          1);
  EXPECT_EQ(b.back(), dbf::kEndOfFile);
}

INSTANTIATE_TEST_SUITE_P(ExclusiveAndShared, ForeignWritersTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Shared" : "Exclusive"; });

}  // namespace
}  // namespace dbf_test
