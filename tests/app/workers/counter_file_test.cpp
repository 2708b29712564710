// The counter file "mycode.txt" as the operator meets it: whatever it holds, two workers typed
// into the new-worker form and saved through its menu are stored with the codes it gives, with
// no message but the saved box. A file that holds no number, or that cannot be read, counts as
// 0; a number below 0 counts as that number.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gui/test_driver.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "tests/app/scenario_support.h"
#include "tests/app/shell/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using gui::test::Answer;
using gui::test::Scenario;
using Path = std::vector<gui::test::UserText>;

const Path kNewWorker = {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق",
                         u8"تسجيل بيانات فرد جديد"};
const Path kSave = {u8"ملف", u8"حفظ"};
const Path kExit = {u8"ملف", u8"خروج"};
constexpr const char* kCounter = "mycode.txt";

struct CounterCase {
  const char* what;
  std::optional<std::string> bytes;  // nullopt: a folder stands in the file's place
  double first_code;
  double second_code;
  std::optional<std::string> after;  // the file's bytes after both saves; nullopt: no file
  friend void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.what; }
};

class CounterFile : public test::ProgramFixture,
                    public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterFile, TwoSavesGiveTheCodesTheFileCountsFrom) {
  const CounterCase& c = GetParam();
  fs::remove_all(kCounter);
  if (c.bytes) {
    ASSERT_TRUE(rt::write_file_atomic(kCounter, *c.bytes));
  } else {
    ASSERT_TRUE(fs::create_directory(kCounter));
  }
  Scenario s;
  for (const char* name : {"first", "second"}) {
    s.choose_menu("win1", kNewWorker)
        .type("winafrad", "textname", name)
        .choose_menu("winafrad", kSave)
        .answer(Answer::Ok);
  }
  s.choose_menu("win1", kExit);
  EXPECT_EQ(run_program(s), 0);
  test::expect_ended_well(s);

  ASSERT_EQ(s.messages().size(), 2u);  // the saved box twice, and no other
  for (const gui::test::MessageRecord& m : s.messages())
    EXPECT_EQ(m.text, test::w(u8"تم حفظ البيانات"));
  auto afrad = open_table("data/afrad.dbf");
  ASSERT_TRUE(afrad);
  ASSERT_EQ(afrad->record_count(), 2);
  EXPECT_EQ(rt::rtrim(read(*afrad, 1, "F_NAME").text()), "first");
  EXPECT_EQ(read(*afrad, 1, "F_CODE").number(), c.first_code);
  EXPECT_EQ(rt::rtrim(read(*afrad, 2, "F_NAME").text()), "second");
  EXPECT_EQ(read(*afrad, 2, "F_CODE").number(), c.second_code);
  EXPECT_EQ(rt::read_file(kCounter), c.after);
  if (!c.bytes) {
    EXPECT_TRUE(fs::is_directory(kCounter));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CounterFile,
    ::testing::Values(CounterCase{"digits", "        41", 42, 43, "        43"},
                      CounterCase{"text", "abc12", 1, 2, "         2"},
                      CounterCase{"stars", "**********", 1, 2, "         2"},
                      CounterCase{"empty", "", 1, 2, "         2"},
                      CounterCase{"blanks", "          ", 1, 2, "         2"},
                      // Neither read nor replaced: each save counts from 0 again.
                      CounterCase{"unreadable", std::nullopt, 1, 1, std::nullopt},
                      CounterCase{"below 0", "        -5", -4, -3, "        -3"}));

}  // namespace
