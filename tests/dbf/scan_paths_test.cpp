// A scan whose filter and condition compare fields with constants tests the records' stored bytes
// where they lie; any other block is evaluated record by record. Both ways must stop on the same
// records: these tests run each condition both ways (compiled from its text, and as a block that
// evaluates the same text) over a table another program wrote, with every field type, stored
// forms the engine would not write itself, deleted records and a filter, and over records that
// another process appended or changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <span>

#include "platform/dbf/record_test.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"
#include "tests/dbf/child_process.h"
#include "tests/dbf/table_fixture.h"

namespace dbf_test {
namespace {

constexpr int kRecords = 2000;  // several read-ahead windows of 31-byte records

const std::vector<dbf::FieldDef> kFields = {{"F_NAME", 'C', 8, 0},
                                            {"F_CODE", 'N', 6, 0},
                                            {"F_RATE", 'N', 7, 2},
                                            {"F_OK", 'L', 1, 0},
                                            {"F_DAY", 'D', 8, 0}};

std::string fit(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

std::string right(const std::string& s, size_t width) {
  return s.size() >= width ? s.substr(0, width) : std::string(width - s.size(), ' ') + s;
}

// Record i as another program may store it: names that begin alike, in other cases or blank;
// numbers with a plus sign, leading zeros, blanks, overflow stars or a decimal point the field
// does not have; every logical letter; blank and impossible dates; every tenth record deleted.
std::string record(int i) {
  static const char* names[] = {"ALI", "ALIA", "AL", "BADR", "", "ali", "ALIALIAL", "B"};
  std::string r(1, i % 10 == 3 ? '*' : ' ');
  r += fit(i == kRecords ? "LAST" : names[i % 8], 8);
  std::string code = std::to_string(i);
  if (i % 7 == 0) code = "+" + code;
  if (i % 11 == 0) code = std::string(6 - code.size(), '0') + code;
  if (i % 13 == 0) code = "";
  if (i % 17 == 0) code = "******";
  if (i % 29 == 0) code = "-" + std::to_string(i % 100);
  if (i % 31 == 0) code = "77.5";
  r += right(code, 6);
  char rate[16];
  std::snprintf(rate, sizeof rate, "%7.2f", (i % 50) / 4.0);
  r += i % 19 == 0 ? std::string("   1.5 ") : std::string(rate);
  r += "TFtfYyN? "[i % 9];
  char day[16];
  std::snprintf(day, sizeof day, "2024%02d%02d", i % 12 + 1, i % 28 + 1);
  r += i % 5 == 0 ? std::string(8, ' ') : i % 23 == 0 ? std::string("20241399") : std::string(day);
  return r;
}

// What a locate and its continues met: the records found in turn, where the area ended, and the
// error when one was raised.
struct Outcome {
  std::vector<int> records;
  int end = 0;
  bool eof = false;
  int error = 0, sub_code = 0;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << "found";
  for (int r : o.records) os << ' ' << r;
  return os << ", ended on " << o.end << (o.eof ? " (end of table)" : "") << ", error " << o.error
            << "/" << o.sub_code;
}

Outcome locate_all(const rt::Value& condition) {
  Outcome o;
  try {
    for (dbf::locate(condition); dbf::found(); dbf::continue_locate())
      o.records.push_back(dbf::recno());
  } catch (const rt::ErrorThrown& e) {
    o.error = e.error.gen_code;
    o.sub_code = static_cast<int>(e.error.sub_code.number());
  }
  o.end = dbf::recno();
  o.eof = dbf::eof();
  return o;
}

// The records a walk over the filter visits: from the top down, then from the bottom up.
std::vector<int> walk() {
  std::vector<int> seen;
  for (dbf::go_top(); !dbf::eof(); dbf::skip()) seen.push_back(dbf::recno());
  seen.push_back(0);
  for (dbf::go_bottom(); !dbf::bof(); dbf::skip(-1)) seen.push_back(dbf::recno());
  return seen;
}

// The two ways of a condition: compiled from its text, which a scan binds, and a block that
// evaluates the text anew, which a scan calls as it is.
rt::Value bound(const std::string& text) {
  return rt::compile_block(text);
}
rt::Value evaluated(const std::string& text) {
  return rt::make_block([text](std::span<const rt::Value>) { return rt::eval(text); });
}

// The fields of a table as a scan binds a condition to them.
class TableFields : public rt::ScanFields {
 public:
  explicit TableFields(dbf::Table& t) : t_(t) {}
  int field(std::string_view name) override { return t_.field_index(name); }
  bool current() override { return true; }
  rt::Value read(int) override { return {}; }
  bool text_bytes(int, std::string_view&) override { return false; }

 private:
  dbf::Table& t_;
};

// Whether a scan over the current area tests the condition `text` on the records' bytes.
bool on_bytes(const std::string& text) {
  TableFields fields(*dbf::table());
  rt::ScanCondition c(rt::compile_block(text), fields);
  const rt::FieldTest* t = c.field_test();
  return t && dbf::RecordTest::of(*t, dbf::table()->fields()) != nullptr;
}

// Field names of a list of fields, for binding a condition without a table.
class ListFields : public rt::ScanFields {
 public:
  explicit ListFields(const std::vector<dbf::FieldDef>& fields) : fields_(fields) {}
  int field(std::string_view name) override {
    for (size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i].name == name) return static_cast<int>(i);
    return -1;
  }
  bool current() override { return true; }
  rt::Value read(int) override { return {}; }
  bool text_bytes(int, std::string_view&) override { return false; }

 private:
  const std::vector<dbf::FieldDef>& fields_;
};

// The records are tested a run at a time: whichever record of a stretch alone passes, and in
// either direction, it is the one found, also where the operand that lets it pass is not the
// first one tested.
TEST(RecordTestRuns, TheOnlyPassingRecordIsFoundWhereverItLies) {
  const std::vector<dbf::FieldDef> fields = {{"F_NAME", 'C', 4, 0, 1}, {"F_CODE", 'N', 5, 0, 5}};
  constexpr size_t kSize = 10, kCount = 3 * dbf::RecordTest::kRun + 5;
  for (const char* text : {"F_CODE > 1000", "F_NAME = 'Y' .OR. F_CODE > 1000",
                           "F_NAME = 'X' .AND. F_CODE > 1000", ".NOT. F_CODE <= 1000",
                           "F_NAME = 'Z' .OR. .NOT. (F_NAME = 'X' .AND. F_CODE < 1000)"}) {
    SCOPED_TRACE(text);
    ListFields names(fields);
    rt::ScanCondition c(rt::compile_block(text), names);
    ASSERT_NE(c.field_test(), nullptr);
    const std::unique_ptr<dbf::RecordTest> t = dbf::RecordTest::of(*c.field_test(), fields);
    ASSERT_NE(t, nullptr);
    std::string records;
    for (size_t i = 0; i < kCount; ++i) records += " X       1";
    EXPECT_EQ(t->first_passing(records.data(), kCount, kSize), kCount);
    for (size_t k = 0; k < kCount; ++k) {
      std::string with_k = records;
      with_k.replace(k * kSize + 5, 5, " 2000");
      EXPECT_EQ(t->first_passing(with_k.data(), kCount, kSize), k) << "forwards, " << k;
      const char* last = with_k.data() + (kCount - 1) * kSize;
      EXPECT_EQ(t->first_passing(last, kCount, -static_cast<ptrdiff_t>(kSize)), kCount - 1 - k)
          << "backwards, " << k;
    }
  }
}

class ScanPathsTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    HandTable h;
    h.fields = kFields;
    for (int i = 1; i <= kRecords; ++i) h.records.push_back(record(i));
    file_ = path("mixed.dbf");
    write_bytes(file_, h.build());
    rt::public_var("MYDAY") = rt::make_date(2024, 3, 7);
    rt::public_var("NODAY") = rt::Date{};
    rt::public_var("KEY") = "BA";
    rt::public_var("LIMIT") = 1990;
  }
  void TearDown() override {
    rt::settings().exact = false;
    TableTest::TearDown();
  }
  std::string file_;
};

struct Condition {
  const char* text;
  bool on_bytes;  // tested on the records' bytes; else evaluated
};

const Condition kConditions[] = {
    {"F_NAME = 'AL'", true},
    {"'ALI' = F_NAME", true},
    {"'ALIALIALX' = F_NAME", true},
    {"F_NAME == 'ALI     '", true},
    {"F_NAME == 'ALI'", true},
    {"F_NAME != 'A'", true},
    {"F_NAME # 'ALI'", true},
    {"F_NAME = ''", true},
    {"F_NAME < 'B'", true},
    {"F_NAME >= 'ali'", true},
    {"'AM' > F_NAME", true},
    {"F_NAME = 'LAST'", true},
    {"F_NAME = KEY", true},
    {"F_NAME = M->KEY", true},
    {"F_CODE = 77", true},
    {"F_CODE = 77.5", true},
    {"F_CODE == 0", true},
    {"F_CODE <= 0", true},
    {"F_CODE > LIMIT", true},
    {"F_CODE > -10 .AND. F_CODE < 0", true},
    {"+14 = F_CODE", true},
    {"1500 < F_CODE", true},
    {"F_RATE = 1.5", true},
    {"F_RATE >= 12.25 .AND. F_CODE < 100", true},
    {"F_OK", true},
    {"F_OK = .T.", true},
    {".NOT. F_OK", true},
    {"F_OK != .F.", true},
    {"F_OK < .T.", true},
    {".F. < F_OK", true},
    {"F_DAY = MYDAY", true},
    {"F_DAY < MYDAY .AND. F_DAY > NODAY", true},
    {"F_DAY == NODAY", true},
    {"MYDAY <= F_DAY", true},
    {"F_NAME = 'AL' .AND. F_OK", true},
    {"F_CODE = 5 .OR. F_NAME = 'BADR' .OR. F_DAY = MYDAY", true},
    {"(F_OK .OR. F_CODE > 1000) .AND. .NOT. F_NAME = 'AL'", true},
    // Evaluated: they read more than a field against a constant, or raise.
    {"F_NAME $ 'XALIX'", false},
    {"F_NAME = F_NAME", false},
    {"F_CODE + 1 = 78", false},
    {"F_OK = KEY", false},
    {"F_NAME = 1", false},
    {"F_DAY = 'x'", false},
    {"F_OK .AND. F_NAME", false},
    {"F_NAME = NOSUCHVAR", false},
    {"F_CODE > 1999 .AND. F_NAME = 1", false},
};

// Every condition finds the same records both ways, and raises the same error, under both
// comparisons and with filters that are tested on bytes, evaluated or none.
TEST_F(ScanPathsTest, BothWaysFindTheSameRecords) {
  ASSERT_TRUE(dbf::use(file_));
  ASSERT_EQ(dbf::record_count(), kRecords);
  for (const char* filter : {"", "F_CODE > 100 .AND. F_OK", "F_CODE % 3 = 0"})
    for (bool exact : {false, true})
      for (const Condition& c : kConditions) {
        SCOPED_TRACE(std::string(c.text) + (exact ? ", exact" : "") + ", filter " + filter);
        rt::settings().exact = exact;
        EXPECT_EQ(on_bytes(c.text), c.on_bytes);
        if (*filter) dbf::set_filter(bound(filter));
        const Outcome fast = locate_all(bound(c.text));
        if (*filter) dbf::set_filter(evaluated(filter));
        const Outcome slow = locate_all(evaluated(c.text));
        dbf::set_filter({});
        EXPECT_EQ(fast, slow);
      }
}

// The condition stops on deleted records like any other, and the record it stops on is read
// whole, as a move reads it; these cases find what the table holds, in stored forms the engine
// would not write itself.
TEST_F(ScanPathsTest, DeletedRecordsAreFoundAndTheRecordItStopsOnIsRead) {
  ASSERT_TRUE(dbf::use(file_));
  const struct {
    const char* text;
    int first;
  } firsts[] = {
      {"F_NAME = 'LAST'", kRecords},
      {"F_NAME = 'AL'", 1},
      {"F_CODE <= 0", 13},      // blank
      {"F_CODE = 0 .AND. F_NAME = 'ALI'", 17},  // stars
      {"F_CODE = 28", 28},      // "+28"
      {"F_CODE = 77.5", 31},
      {"F_DAY = MYDAY", 62},
  };
  for (const auto& way : {bound, evaluated})
    for (const auto& f : firsts) {
      SCOPED_TRACE(f.text);
      dbf::locate(way(f.text));
      EXPECT_TRUE(dbf::found());
      EXPECT_EQ(dbf::recno(), f.first);
    }
  for (const auto& way : {bound, evaluated}) {
    dbf::locate(way("F_NAME == 'BADR    '"));
    ASSERT_TRUE(dbf::found());
    EXPECT_EQ(dbf::recno(), 3);
    EXPECT_TRUE(dbf::deleted());
    EXPECT_EQ(dbf::get("F_NAME").text(), "BADR    ");
    EXPECT_EQ(dbf::get("F_CODE").number(), 3);
    dbf::continue_locate();
    EXPECT_EQ(dbf::recno(), 11);
    EXPECT_FALSE(dbf::deleted());
    EXPECT_EQ(dbf::get("F_CODE").number(), 11);  // stored as "000011"
  }
}

// In shared use, records another process appended and changes it committed show in the next
// locate and continue both ways; the record a locate stops on shows a later change on a lock.
TEST_F(ScanPathsTest, AnotherProcessesAppendsAndChangesShowBothWays) {
  ASSERT_TRUE(dbf::use(file_, {}, true));
  const std::string wanted = "F_NAME = 'NEW'";
  EXPECT_EQ(locate_all(bound(wanted)).records, std::vector<int>{});
  ChildProcess child([&](ChildProcess& self) {
    if (!dbf::use(file_, {}, true)) return 1;
    dbf::go(5);
    if (!dbf::record_lock()) return 1;
    dbf::put("F_NAME", "NEWER");
    dbf::unlock();
    if (!dbf::append_record({{"F_NAME", "NEW"}, {"F_CODE", 1}})) return 1;
    dbf::unlock();
    dbf::commit();
    self.tell();
    if (!self.wait()) return 1;
    // The record the parent stands on changes under it.
    dbf::go(5);
    if (!dbf::record_lock()) return 1;
    dbf::put("F_CODE", 555);
    dbf::unlock();
    dbf::commit();
    self.tell();
    return self.wait() ? 0 : 1;
  });
  ASSERT_TRUE(child.wait());
  const Outcome fast = locate_all(bound(wanted));
  EXPECT_EQ(fast, locate_all(evaluated(wanted)));
  EXPECT_EQ(fast.records, (std::vector<int>{5, kRecords + 1}));
  dbf::locate(bound(wanted));
  EXPECT_EQ(dbf::recno(), 5);
  child.tell();
  ASSERT_TRUE(child.wait());
  EXPECT_EQ(dbf::get("F_CODE").number(), 5);  // as the locate read it
  ASSERT_TRUE(dbf::record_lock());
  EXPECT_EQ(dbf::get("F_CODE").number(), 555);
  dbf::unlock();
  for (const auto& way : {bound, evaluated}) {
    dbf::locate(way("F_CODE = 555 .AND. F_NAME = 'NEW'"));
    EXPECT_EQ(dbf::recno(), 5);
  }
  child.tell();
  EXPECT_EQ(child.join(), 0);
}

// Another program cuts the file short while this one holds it exclusively, where it counts on
// every record: both ways end alike, whether the cut falls between records, inside one, or where
// a new window of records read ahead begins (the record under test then reads blank).
TEST_F(ScanPathsTest, AFileCutShortMeanwhileEndsBothWaysAlike) {
  const std::string whole = bytes(file_);
  const size_t header = whole.size() - 1 - size_t{kRecords} * 31;
  for (size_t kept : {0, 1, 263, 264, 265, 792, 793, 1849, 1850, 1999})
    for (size_t part : {0, 15})
      for (const char* text : {"F_NAME = ''", "F_NAME = 'LAST'", "F_CODE = 0 .AND. F_NAME = 'ALI'"}) {
        SCOPED_TRACE(std::to_string(kept) + " records and " + std::to_string(part) + " bytes, " +
                     text);
        Outcome outcomes[2];
        int way = 0;
        for (const auto& condition : {bound, evaluated}) {
          write_bytes(file_, whole);
          ASSERT_TRUE(dbf::use(file_));
          ASSERT_EQ(::truncate(file_.c_str(), static_cast<off_t>(header + kept * 31 + part)), 0);
          outcomes[way++] = locate_all(condition(text));
          dbf::close_all();
        }
        EXPECT_EQ(outcomes[0], outcomes[1]);
      }
}

// A filter walked both ways, forwards and backwards, visits the same records.
TEST_F(ScanPathsTest, FilterWalksVisitTheSameRecordsBothWays) {
  ASSERT_TRUE(dbf::use(file_));
  for (const char* filter : {"F_NAME = 'AL' .AND. F_CODE > 1500", "F_OK .OR. F_DAY = MYDAY",
                             "F_CODE < 0", "F_NAME = 'NONE'"}) {
    SCOPED_TRACE(filter);
    ASSERT_TRUE(on_bytes(filter));
    dbf::set_filter(bound(filter));
    const std::vector<int> fast = walk();
    dbf::set_filter(evaluated(filter));
    EXPECT_EQ(fast, walk());
    dbf::set_filter({});
  }
}

}  // namespace
}  // namespace dbf_test
