// Field values through the work areas: what is written is what is read back, byte for byte where
// the stored form is fixed; values a field cannot hold are errors, not garbage.
#include <gtest/gtest.h>

#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"
#include "tests/dbf/table_fixture.h"

namespace dbf_test {
namespace {

// Each test starts with the workers table open in the current area and one blank record appended,
// so record 1 is the one that is written and read.
class FieldValuesTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    file_ = make_workers();
    ASSERT_TRUE(dbf::use(file_));
    ASSERT_TRUE(dbf::append_blank());
  }
  // The stored bytes of a field of record 1, read from the file.
  std::string stored(int offset, int width) {
    // Record 1 starts after a 32-byte prefix, six 32-byte descriptors and the terminator, 225
    // bytes in all, and offset counts from its deletion flag: F_NAME at 11 begins at byte 236.
    return bytes(file_).substr(32 + 6 * 32 + 1 + static_cast<size_t>(offset),
                               static_cast<size_t>(width));
  }
  std::string file_;
};

// One write: value goes into field, read_back is what get must return, and bytes is what the file
// must hold at offset within record 1.
struct RoundTrip {
  const char* field;
  rt::Value value;
  rt::Value read_back;
  std::string bytes;  // as stored in the file
  int offset;
};

TEST_F(FieldValuesTest, ValuesRoundTripAndAreStoredInTheStandardForm) {
  // It is cut to the 20-byte field width by byte count, not by character.
  const std::string arabic = rt::ar(u8"محمد عبد الله الكبير الأول");  // longer than 20 bytes
  // Numbers are right-aligned to the field width and rounded to its decimals: 2.6 in the ten-wide
  // F_CODE is stored as nine spaces and a 3, -0.001 in F_RATE becomes 0.00 with no sign, and a
  // blank date is eight spaces.
  const std::vector<RoundTrip> cases = {
      {"F_NAME", "ab", std::string("ab") + std::string(18, ' '), "ab" + std::string(18, ' '), 11},
      {"F_NAME", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", 11},
      {"F_NAME", arabic, arabic.substr(0, 20), arabic.substr(0, 20), 11},
      {"F_NAME", "", std::string(20, ' '), std::string(20, ' '), 11},
      {"F_CODE", 1234567890, 1234567890.0, "1234567890", 1},
      {"F_CODE", -5, -5.0, "        -5", 1},
      {"F_CODE", 2.6, 3.0, "         3", 1},
      {"F_RATE", 3.14159, 3.14, "    3.14", 43},
      {"F_RATE", -0.001, 0.0, "    0.00", 43},
      {"F_RATE", 99999.99, 99999.99, "99999.99", 43},
      {"F_CHECK1", true, true, "T", 34},
      {"F_CHECK1", false, false, "F", 34},
      {"F_DAY", rt::make_date(1999, 12, 31), rt::make_date(1999, 12, 31), "19991231", 35},
      {"F_DAY", rt::Date{}, rt::Date{}, "        ", 35},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + rt::to_utf8(c.bytes));
    dbf::put(c.field, c.value);
    rt::Value v = dbf::get(c.field);
    EXPECT_EQ(v.type(), c.read_back.type());
    // Numbers are compared with a tolerance because they come back parsed from the stored text.
    if (v.is_number())
      EXPECT_DOUBLE_EQ(v.number(), c.read_back.number());
    else
      EXPECT_TRUE(rt::same(v, c.read_back));
    // stored() reads the file itself, so this also checks that put has reached the file before the
    // next case.
    EXPECT_EQ(stored(c.offset, static_cast<int>(c.bytes.size())), c.bytes);
  }
}

TEST_F(FieldValuesTest, WindowsArabicBytesAreKeptByteForByte) {
  std::string all;
  // Steps of 7 from 0x80 give 19 bytes (0x80 to 0xFE), so the last byte read back is the pad
  // space.
  for (int c = 0x80; c <= 0xFF && all.size() < 20; c += 7) all += static_cast<char>(c);
  dbf::put("F_NAME", all);
  EXPECT_EQ(dbf::get("F_NAME").text(), rt::pad_right(all, 20));
  EXPECT_EQ(stored(11, 20), rt::pad_right(all, 20));
}

TEST_F(FieldValuesTest, ANewRecordIsBlankOfEveryType) {
  EXPECT_EQ(dbf::get("F_NAME").text(), std::string(20, ' '));
  EXPECT_EQ(dbf::get("F_CODE").number(), 0);
  EXPECT_FALSE(dbf::get("F_CHECK1").logical());
  EXPECT_TRUE(dbf::get("F_DAY").is_date());
  EXPECT_TRUE(dbf::get("F_DAY").date().empty());
}

// Record 0 is the end-of-table position: blank values of the field's type, and writes that store
// nothing (the one record there is stays as it was, and the file does not grow).
TEST_F(FieldValuesTest, RecordZeroReadsBlankAndStoresNothing) {
  dbf::put("F_NAME", "kept");
  dbf::put("F_CODE", 9);
  std::string before = bytes(file_);
  dbf::go(0);
  EXPECT_TRUE(dbf::eof());
  // With one record in the table, the end position reports record number 2, one past the count.
  EXPECT_EQ(dbf::recno(), 2);
  EXPECT_EQ(dbf::get("F_NAME").text(), std::string(20, ' '));
  EXPECT_TRUE(dbf::get("F_CODE").is_number());
  EXPECT_EQ(dbf::get("F_CODE").number(), 0);
  EXPECT_FALSE(dbf::get("F_CHECK1").logical());
  EXPECT_TRUE(dbf::get("F_DAY").date().empty());
  // These writes and the deletion at the end position must leave the file byte for byte as it was,
  // which is checked just below.
  dbf::put("F_NAME", "lost");
  dbf::put("F_CODE", 1);
  dbf::delete_record();
  EXPECT_EQ(bytes(file_), before);
  EXPECT_EQ(dbf::record_count(), 1);
  dbf::go(1);
  EXPECT_EQ(rt::trim(dbf::get("F_NAME").text()), "kept");
  EXPECT_FALSE(dbf::deleted());
}

struct BadWrite {
  const char* field;
  rt::Value value;
  int gen_code;
};

TEST_F(FieldValuesTest, ValuesTheFieldCannotHoldAreErrorsAndStoreNothing) {
  // Known values go in first, so the snapshot shows that a refused write leaves them in place.
  dbf::put("F_CODE", 5);
  dbf::put("F_NAME", "x");
  std::string before = bytes(file_);
  const std::vector<BadWrite> cases = {
      {"F_CODE", "12", rt::kErrDataType},        {"F_NAME", 12, rt::kErrDataType},
      {"F_CHECK1", 1, rt::kErrDataType},         {"F_DAY", "20240101", rt::kErrDataType},
      {"F_NAME", rt::Value(), rt::kErrDataType}, {"F_CODE", 12345678901.0, rt::kErrDataWidth},
      {"F_GROUP", -100, rt::kErrDataWidth},      {"F_RATE", 100000.0, rt::kErrDataWidth},
      {"F_RATE", 99999.999, rt::kErrDataWidth},  // rounds up to a ninth character
      {"NO_SUCH", 1, rt::kErrNoField},
  };
  for (const BadWrite& c : cases) {
    SCOPED_TRACE(c.field);
    // A fresh recorder for each case makes calls count only this put's errors.
    ErrorRecorder rec;
    EXPECT_THROW(dbf::put(c.field, c.value), rt::ErrorThrown);
    EXPECT_EQ(rec.calls, 1);
    EXPECT_EQ(rec.last.gen_code, c.gen_code);
    EXPECT_FALSE(rec.last.can_default);
    EXPECT_FALSE(rec.last.description.text().empty());
  }
  EXPECT_EQ(bytes(file_), before);
}

TEST_F(FieldValuesTest, ReadOnlyTableRefusesWrites) {
  dbf::put("F_NAME", "x");
  dbf::close_area();
  // The fourth argument opens the table read-only; the refused write is reported with the
  // data-type code and a description that names read-only.
  ASSERT_TRUE(dbf::use(file_, {}, false, true));
  EXPECT_EQ(rt::trim(dbf::get("F_NAME").text()), "x");
  std::string before = bytes(file_);
  ErrorRecorder rec;
  EXPECT_THROW(dbf::put("F_NAME", "y"), rt::ErrorThrown);
  EXPECT_EQ(rec.last.gen_code, rt::kErrDataType);
  EXPECT_NE(rec.last.description.text().find("read-only"), std::string::npos);
  EXPECT_THROW(dbf::append_blank(), rt::ErrorThrown);
  EXPECT_THROW(dbf::delete_record(), rt::ErrorThrown);
  EXPECT_EQ(bytes(file_), before);
}

}  // namespace
}  // namespace dbf_test
