// parse_header() against every truncation and many single-byte corruptions of a sound header:
// each input is refused or gives fields that lie inside the records and records inside the file.
// Each input sits in a heap block of exactly its size, so the address-sanitized build of this test
// catches any read past it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/dbf/table_header.h"
#include "tests/dbf/hand_table.h"

namespace dbf_test {
namespace {

// Parses `bytes` from a block of exactly their size; true when the header is accepted, whose
// fields must then lie inside the records and the records inside the bytes.
bool check(const std::string& bytes, dbf::TableHeader& h) {
  std::unique_ptr<char[]> exact(new char[bytes.size() + (bytes.empty() ? 1 : 0)]);
  std::memcpy(exact.get(), bytes.data(), bytes.size());
  std::string problem =
      dbf::parse_header(std::string_view(exact.get(), bytes.size()), bytes.size(), h);
  if (!problem.empty()) return false;
  EXPECT_FALSE(h.fields.empty());
  for (const dbf::FieldDef& f : h.fields) {
    EXPECT_GT(f.length, 0);
    EXPECT_LE(static_cast<uint32_t>(f.offset + f.length), h.record_size);
  }
  EXPECT_LE(uint64_t{h.header_size} + uint64_t{h.record_count} * h.record_size, bytes.size());
  return true;
}
bool check(const std::string& bytes) {
  dbf::TableHeader h;
  return check(bytes, h);
}

class HeaderBoundsTest : public ::testing::TestWithParam<size_t> {};

TEST_P(HeaderBoundsTest, TruncatedAndCorruptedHeadersNeverReadPastTheirBytes) {
  HandTable t;
  t.version = 0x30;
  t.backlink = GetParam();
  t.fields = {{"A", 'C', 5, 0}, {"B", 'N', 4, 1}, {"C", 'L', 1, 0}};
  t.records = {" hello 1.5T", "*world 2.0F"};
  const std::string good = t.build();
  // The sound header is read as it was written.
  dbf::TableHeader h;
  ASSERT_TRUE(check(good, h));
  EXPECT_EQ(h.record_count, 2u);
  EXPECT_EQ(h.record_size, 11u);
  EXPECT_EQ(h.header_size, 32 + 3 * 32 + 1 + GetParam());
  ASSERT_EQ(h.fields.size(), 3u);
  const struct {
    const char* name;
    char type;
    int length, decimals, offset;
  } fields[] = {{"A", 'C', 5, 0, 1}, {"B", 'N', 4, 1, 6}, {"C", 'L', 1, 0, 10}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(h.fields[i].name, fields[i].name);
    EXPECT_EQ(h.fields[i].type, fields[i].type) << fields[i].name;
    EXPECT_EQ(h.fields[i].length, fields[i].length) << fields[i].name;
    EXPECT_EQ(h.fields[i].decimals, fields[i].decimals) << fields[i].name;
    EXPECT_EQ(h.fields[i].offset, fields[i].offset) << fields[i].name;
  }
  // Cut anywhere inside its header, it is refused; cut in the records, it may be read only as
  // far as its bytes go.
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    const bool accepted = check(good.substr(0, n));
    if (n < h.header_size) {
      EXPECT_FALSE(accepted);
    }
  }
  const size_t descriptors_end = 32 + 3 * 32 + 1;
  for (size_t at = 0; at < descriptors_end; ++at)
    for (char c : {'\0', '\x0D', '\x7F', '\xFF'}) {
      std::string bad = good;
      bad[at] = c;
      SCOPED_TRACE(at);
      check(bad);
      for (size_t n : {descriptors_end - 1, descriptors_end, descriptors_end + 5})
        check(bad.substr(0, n));
    }
}

INSTANTIATE_TEST_SUITE_P(Backlinks, HeaderBoundsTest, ::testing::Values(0, 263));

}  // namespace
}  // namespace dbf_test
