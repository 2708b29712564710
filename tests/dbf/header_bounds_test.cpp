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

void check(const std::string& bytes) {
  std::unique_ptr<char[]> exact(new char[bytes.size() + (bytes.empty() ? 1 : 0)]);
  std::memcpy(exact.get(), bytes.data(), bytes.size());
  dbf::TableHeader h;
  std::string problem =
      dbf::parse_header(std::string_view(exact.get(), bytes.size()), bytes.size(), h);
  if (!problem.empty()) return;
  ASSERT_FALSE(h.fields.empty());
  for (const dbf::FieldDef& f : h.fields) {
    EXPECT_GT(f.length, 0);
    EXPECT_LE(static_cast<uint32_t>(f.offset + f.length), h.record_size);
  }
  EXPECT_LE(uint64_t{h.header_size} + uint64_t{h.record_count} * h.record_size, bytes.size());
}

class HeaderBoundsTest : public ::testing::TestWithParam<size_t> {};

TEST_P(HeaderBoundsTest, TruncatedAndCorruptedHeadersNeverReadPastTheirBytes) {
  HandTable t;
  t.version = 0x30;
  t.backlink = GetParam();
  t.fields = {{"A", 'C', 5, 0}, {"B", 'N', 4, 1}, {"C", 'L', 1, 0}};
  t.records = {" hello 1.5T", "*world 2.0F"};
  const std::string good = t.build();
  check(good);
  for (size_t n = 0; n < good.size(); ++n) check(good.substr(0, n));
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
