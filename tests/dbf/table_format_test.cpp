// The file format: what the engine writes is a standard dBase III file, other tools' files open,
// and corrupt headers are refused with an open error.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/dbf/table_header.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"
#include "tests/dbf/table_fixture.h"

namespace dbf_test {
namespace {

using dbf::FieldDef;

class TableFormatTest : public TableTest {};

TEST_F(TableFormatTest, WrittenFileHasStandardHeaderRecordsAndMarkers) {
  std::string p = make_workers();
  ASSERT_TRUE(dbf::use(p));
  ASSERT_TRUE(dbf::append_blank());
  dbf::put("F_CODE", 42);
  dbf::put("f_name", "SALEM");
  ASSERT_TRUE(dbf::append_blank());
  dbf::put("F_RATE", 3.5);
  dbf::close_all();

  std::string b = bytes(p);
  const size_t header = 32 + 6 * 32 + 1;
  const size_t record = 1 + 10 + 20 + 3 + 1 + 8 + 8;
  ASSERT_EQ(b.size(), header + 2 * record + 1);
  EXPECT_EQ(b[0], '\x03');
  int y, m, d;
  rt::split_date(rt::today(), y, m, d);
  EXPECT_EQ(static_cast<unsigned char>(b[1]), y - 1900);
  EXPECT_EQ(b[2], m);
  EXPECT_EQ(b[3], d);
  EXPECT_EQ(dbf::get_u32(b.data() + 4), 2u);
  EXPECT_EQ(dbf::get_u16(b.data() + 8), header);
  EXPECT_EQ(dbf::get_u16(b.data() + 10), record);
  EXPECT_EQ(b[header - 1], '\x0D');
  EXPECT_EQ(b.back(), '\x1A');
  EXPECT_EQ(b.substr(32, 11), std::string("F_CODE\0\0\0\0\0", 11));
  EXPECT_EQ(b[32 + 11], 'N');
  EXPECT_EQ(b.substr(header, 1 + 10 + 20),
            std::string(" ") + "        42" + "SALEM" + std::string(15, ' '));
  EXPECT_EQ(b.substr(header + record + 1 + 10 + 20 + 3 + 1 + 8, 8), "    3.50");
}

// Another DBF reader (python3-dbfread) must read the engine's files field for field.
TEST_F(TableFormatTest, OtherToolsReadTheEngineFiles) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-dbfread is not installed";
  std::string p = make_workers();
  ASSERT_TRUE(dbf::use(p));
  ASSERT_TRUE(dbf::append_blank());
  dbf::put("F_CODE", 7);
  dbf::put("F_NAME", rt::ar(u8"سالم"));
  dbf::put("F_GROUP", 12);
  dbf::put("F_CHECK1", true);
  dbf::put("F_DAY", rt::make_date(2024, 2, 29));
  dbf::put("F_RATE", -12.25);
  ASSERT_TRUE(dbf::append_blank());
  dbf::put("F_NAME", "second");
  dbf::delete_record();
  dbf::close_all();

  std::string out = path("dump.txt");
  std::string cmd = std::string(
                        "/usr/bin/python3 -c \"import dbfread,sys\n"
                        "t=dbfread.DBF(sys.argv[1],encoding='cp1256',load=True,"
                        "ignore_missing_memofile=True)\n"
                        "o=open(sys.argv[2],'w',encoding='utf-8')\n"
                        "o.write(str(len(t.records))+'|'+str(len(t.deleted))+'\\n')\n"
                        "for r in t.records: o.write(repr(list(r.values()))+'\\n')\n"
                        "\" ") +
                    p + " " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string dump = bytes(out);
  EXPECT_EQ(dump, "1|1\n[7, 'سالم', 12, True, datetime.date(2024, 2, 29), -12.25]\n");
}

struct Version {
  uint8_t byte;
  size_t backlink;
};

class ForeignHeaderTest : public TableFormatTest, public ::testing::WithParamInterface<Version> {};

// Files of other tools: any version byte, a FoxPro backlink area, fields in an odd order and
// widths, no end marker. They read right and take appends and writes without damage.
TEST_P(ForeignHeaderTest, OpensReadsAndAppends) {
  HandTable h;
  h.version = GetParam().byte;
  h.backlink = GetParam().backlink;
  h.end_marker = false;
  h.fields = {{"ok", 'L', 1, 0},   {"AMOUNT", 'N', 7, 3}, {"NM", 'C', 3, 0},
              {"WHEN", 'D', 8, 0}, {"NOTES", 'M', 10, 0}, {"LONGNAME_X", 'C', 30, 0}};
  std::string tail(30, 'x');
  h.records = {std::string(" ") + "T" + " 12.500" + "ab " + "20231231" + "         5" + tail,
               std::string("*") + "F" + " -1.250" + "xyz" + std::string(8 + 10, ' ') + tail};
  std::string p = path("foreign.dbf");
  write_bytes(p, h.build());

  ASSERT_TRUE(dbf::use(p));
  EXPECT_EQ(dbf::alias(), "FOREIGN");
  EXPECT_EQ(dbf::record_count(), 2);
  EXPECT_EQ(dbf::field_count(), 6);
  EXPECT_EQ(dbf::field_name(1), "OK");
  EXPECT_TRUE(dbf::get("ok").is_true());
  EXPECT_DOUBLE_EQ(dbf::get("amount").number(), 12.5);
  EXPECT_EQ(dbf::get("NM").text(), "ab ");
  EXPECT_EQ(dbf::get("WHEN").date(), rt::make_date(2023, 12, 31));
  EXPECT_EQ(dbf::get("NOTES").text(), "         5");
  EXPECT_EQ(dbf::get("LONGNAME_X").text(), tail);
  dbf::go(2);
  EXPECT_TRUE(dbf::deleted());
  EXPECT_FALSE(dbf::get("OK").logical());
  EXPECT_DOUBLE_EQ(dbf::get("AMOUNT").number(), -1.25);
  EXPECT_TRUE(dbf::get("WHEN").date().empty());

  ASSERT_TRUE(dbf::append_blank());
  dbf::put("NM", "new");
  dbf::put("AMOUNT", 1.0);
  dbf::close_all();

  std::string b = bytes(p);
  size_t header = 32 + 6 * 32 + 1 + GetParam().backlink;
  size_t record = 1 + 1 + 7 + 3 + 8 + 10 + 30;
  ASSERT_EQ(b.size(), header + 3 * record + 1);
  EXPECT_EQ(static_cast<uint8_t>(b[0]), GetParam().byte);
  EXPECT_EQ(dbf::get_u16(b.data() + 8), header);
  EXPECT_EQ(b.substr(header - GetParam().backlink, GetParam().backlink),
            std::string(GetParam().backlink, '\0'));
  EXPECT_EQ(b.substr(header + 2 * record, record),
            "  " + std::string("  1.000") + "new" + std::string(48, ' '));
  EXPECT_EQ(b.back(), '\x1A');

  ASSERT_TRUE(dbf::use(p));
  dbf::go(3);
  EXPECT_EQ(dbf::get("NM").text(), "new");
}

INSTANTIATE_TEST_SUITE_P(Versions, ForeignHeaderTest,
                         ::testing::Values(Version{0x03, 0}, Version{0x83, 0}, Version{0x30, 263},
                                           Version{0xF5, 263}));

// The header's date of last update follows the first change of an open, and only a change.
TEST_F(TableFormatTest, LastUpdateDateFollowsChangesOnly) {
  HandTable h;  // dated 2024-05-17
  h.fields = {{"A", 'C', 3, 0}};
  h.records = {" abc", " def"};
  std::string p = path("dated.dbf");
  const std::string old = h.build();
  write_bytes(p, old);
  ASSERT_TRUE(dbf::use(p));
  dbf::go(2);
  EXPECT_EQ(dbf::get("A").text(), "def");
  dbf::close_all();
  EXPECT_EQ(bytes(p), old);

  ASSERT_TRUE(dbf::use(p));
  dbf::put("A", "xyz");
  dbf::close_all();
  std::string b = bytes(p);
  int y, m, d;
  rt::split_date(rt::today(), y, m, d);
  EXPECT_EQ(static_cast<unsigned char>(b[1]), y - 1900);
  EXPECT_EQ(b[2], m);
  EXPECT_EQ(b[3], d);
  EXPECT_EQ(b.substr(4), old.substr(4).replace(32 + 32 + 1 - 4 + 1, 3, "xyz"));
}

// The year byte of the last-update date as each header flavour's readers take it: python's dbf
// and dbfread read a table the engine changed today as dated today, dBase and FoxPro alike.
TEST_F(TableFormatTest, OtherToolsReadTheLastUpdateAsToday) {
  if (std::system("/usr/bin/python3 -W ignore -c 'import dbf, dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-dbf or python3-dbfread is not installed";
  int y, m, d;
  rt::split_date(rt::today(), y, m, d);
  const std::string today = fmt::format("{:04}-{:02}-{:02}", y, m, d);
  std::string script = path("dates.py");
  write_bytes(script,
              "import dbf, dbfread, sys\n"
              "t = dbf.Table(sys.argv[1])\n"
              "t.open()\n"
              "print(t.last_update, dbfread.DBF(sys.argv[1]).date)\n"
              "t.close()\n");
  for (Version v : {Version{0x03, 0}, Version{0x30, 263}}) {
    SCOPED_TRACE(static_cast<int>(v.byte));
    HandTable h;  // dated 2024-05-17
    h.version = v.byte;
    h.backlink = v.backlink;
    h.fields = {{"A", 'C', 3, 0}, {"N", 'N', 4, 0}};
    h.records = {" abc   1"};
    std::string p = path("dated.dbf");
    write_bytes(p, h.build());
    for (bool by_append : {false, true}) {
      ASSERT_TRUE(dbf::use(p));
      if (by_append) {
        ASSERT_TRUE(dbf::append_blank());
      } else {
        dbf::put("A", "xyz");
      }
      dbf::close_all();
      std::string out = path("dates.txt");
      ASSERT_EQ(
          std::system(("/usr/bin/python3 -W ignore " + script + " " + p + " >" + out).c_str()), 0);
      EXPECT_EQ(bytes(out), today + " " + today + "\n");
    }
  }
}

// The language driver byte is the table's own: the engine writes none of its own into a table
// made elsewhere, neither with a field write nor with a pack, and a table it creates carries the
// mark it is given.
TEST_F(TableFormatTest, LanguageDriverByteIsKept) {
  for (Version v : {Version{0x03, 0}, Version{0x30, 263}}) {
    SCOPED_TRACE(static_cast<int>(v.byte));
    HandTable h;
    h.version = v.byte;
    h.backlink = v.backlink;
    h.fields = {{"A", 'C', 3, 0}};
    h.records = {" abc", "*def", " ghi"};
    std::string built = h.build();
    built[dbf::kLanguageDriverOffset] = '\x57';
    std::string p = path("marked.dbf");
    write_bytes(p, built);
    ASSERT_TRUE(dbf::use(p));
    dbf::put("A", "xyz");
    EXPECT_EQ(bytes(p)[dbf::kLanguageDriverOffset], '\x57');
    dbf::pack();
    EXPECT_EQ(dbf::record_count(), 2);
    dbf::close_all();
    std::string b = bytes(p);
    // Only the date and the count differ in the header, the backlink area included.
    const size_t header = dbf::get_u16(built.data() + dbf::kHeaderSizeOffset);
    EXPECT_EQ(b.substr(8, header - 8), built.substr(8, header - 8));
    EXPECT_EQ(b[0], built[0]);
    EXPECT_EQ(b.substr(header), " xyz ghi\x1A");
  }
  std::string made = path("made.dbf");
  ASSERT_TRUE(dbf::Table::create(made, {{"A", 'C', 3, 0}}, nullptr, dbf::kLanguageDriverArabic));
  EXPECT_EQ(static_cast<unsigned char>(bytes(made)[dbf::kLanguageDriverOffset]), 0x7E);
  EXPECT_EQ(bytes(make_table("plain.dbf", {{"A", 'C', 3, 0}}))[dbf::kLanguageDriverOffset], '\0');
}

// A text wider than 255 keeps the high byte of its width in the decimals byte, as Clipper-style
// tools write it.
TEST_F(TableFormatTest, TextWiderThan255Bytes) {
  HandTable h;
  h.fields = {{"WIDE", 'C', 300 - 256, 1}, {"N", 'N', 2, 0}};
  h.records = {" " + std::string(299, 'w') + "z" + " 7"};
  std::string p = path("wide.dbf");
  write_bytes(p, h.build());
  ASSERT_TRUE(dbf::use(p));
  EXPECT_EQ(dbf::get("WIDE").text(), std::string(299, 'w') + "z");
  EXPECT_EQ(dbf::get("N").number(), 7);
  dbf::put("WIDE", std::string(400, 'q'));
  EXPECT_EQ(dbf::get("WIDE").text(), std::string(300, 'q'));
  EXPECT_EQ(dbf::get("N").number(), 7);
  EXPECT_EQ(bytes(p).substr(32 + 2 * 32 + 1, 303), " " + std::string(300, 'q') + " 7");
}

struct CorruptCase {
  const char* name;
  std::string bytes;
};

std::string good_table() {
  HandTable h;
  h.fields = {{"A", 'C', 5, 0}, {"B", 'N', 4, 0}};
  h.records = {" hello  12", " world  34"};
  return h.build();
}

std::string patched(std::string b, size_t at, std::string with) {
  b.replace(at, with.size(), with);
  return b;
}

std::string le16(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string le32(uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

class CorruptHeaderTest : public TableFormatTest {};

TEST_F(CorruptHeaderTest, EveryCorruptHeaderIsAnOpenError) {
  const std::string good = good_table();  // header 97 bytes, records of 10
  HandTable no_fields;
  const std::vector<CorruptCase> cases = {
      {"empty file", ""},
      {"truncated header", good.substr(0, 20)},
      {"header size past the file", patched(good.substr(0, 90), 8, le16(97))},
      {"record count beyond the file", patched(good, 4, le32(3))},
      {"huge record count", patched(good, 4, le32(0xFFFFFFFF))},
      {"zero fields", no_fields.build()},
      {"descriptor past the header", patched(good, 8, le16(80))},
      {"record size not matching the fields", patched(good, 10, le16(11))},
      {"field of width 0", patched(good, 32 + 16, std::string(1, '\0'))},
      {"field without name", patched(good, 32, std::string(1, '\0'))},
      {"header length one byte short", patched(good, 8, le16(96))},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string p = path("bad.dbf");
    write_bytes(p, c.bytes);
    {
      ErrorRecorder rec;
      EXPECT_FALSE(dbf::use(p));
      EXPECT_EQ(rec.calls, 1);
      EXPECT_EQ(rec.last.gen_code, rt::kErrOpen);
      EXPECT_EQ(rec.last.os_code, 0);
      EXPECT_TRUE(rec.last.can_default);
      EXPECT_EQ(rec.last.filename, p);
      EXPECT_EQ(rec.last.subsystem.text(), "DBFNTX");
      EXPECT_NE(rec.last.description.text().find("corrupt"), std::string::npos)
          << rec.last.description.text();
      EXPECT_FALSE(dbf::used());
    }
    try {
      dbf::use(p);
      ADD_FAILURE() << "no error without an error block";
    } catch (const rt::ErrorThrown& e) {
      EXPECT_EQ(e.error.gen_code, rt::kErrOpen);
    }
    EXPECT_FALSE(dbf::used());
  }
  // The good table itself opens: the cases fail for their fault alone.
  write_bytes(path("good.dbf"), good);
  ASSERT_TRUE(dbf::use(path("good.dbf")));
  EXPECT_EQ(dbf::record_count(), 2);
}

// A header count ahead of the records on disk: another program's writer that writes the count
// before the record, or a file cut inside its last record. Shared, the table opens with the
// records that are whole and takes the late one once it is; exclusive, it stays corrupt.
TEST_F(CorruptHeaderTest, SharedOpenTakesACountAheadOfTheRecordsAsTheRecordsThere) {
  const std::string whole = good_table();  // 97 bytes of header, two records of 10, the marker
  const struct {
    const char* name;
    std::string early;  // the file as the shared open meets it
  } cases[] = {
      {"count one ahead of the records", patched(whole.substr(0, 97 + 10) + '\x1A', 4, le32(2))},
      {"cut inside its last record", whole.substr(0, 97 + 10 + 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string p = path("early.dbf");
    write_bytes(p, c.early);
    {
      ErrorRecorder rec;
      EXPECT_FALSE(dbf::use(p));
      EXPECT_EQ(rec.last.gen_code, rt::kErrOpen);
      EXPECT_NE(rec.last.description.text().find("corrupt"), std::string::npos);
    }
    ASSERT_TRUE(dbf::use(p, {}, true));
    EXPECT_EQ(dbf::record_count(), 1);
    std::vector<std::string> seen;
    for (dbf::go_top(); !dbf::eof(); dbf::skip()) seen.push_back(dbf::get("A").text());
    EXPECT_EQ(seen, std::vector<std::string>{"hello"});
    dbf::go(2);
    EXPECT_TRUE(dbf::eof());
    EXPECT_EQ(dbf::get("A").text(), "     ");

    // The writer finishes the record: the open table takes it.
    write_bytes(p, whole);
    EXPECT_EQ(dbf::record_count(), 2);
    seen.clear();
    for (dbf::go_top(); !dbf::eof(); dbf::skip()) seen.push_back(dbf::get("A").text());
    EXPECT_EQ(seen, (std::vector<std::string>{"hello", "world"}));
    dbf::go(2);
    EXPECT_EQ(dbf::get("B").number(), 34);
    dbf::close_all();
    ASSERT_TRUE(dbf::use(p));
    EXPECT_EQ(dbf::record_count(), 2);
    dbf::close_all();
  }
}

// An append stopped between its count and its flag (killed there, or still writing): the header
// counts the record but its flag is still the end-of-file byte. In shared use it is no record yet,
// whichever way the opener meets it first, in a small table whose first read holds the record and
// in one where it lies far past it; the next append takes its place.
TEST_F(CorruptHeaderTest, ARecordWhoseFlagIsStillTheEndByteIsNoRecordYet) {
  for (size_t n : {2, 600}) {
    SCOPED_TRACE(n);
    HandTable h;
    h.fields = {{"A", 'C', 5, 0}, {"B", 'N', 4, 0}};
    for (size_t i = 1; i <= n; ++i) h.records.push_back(fmt::format(" r{:<4}{:>4}", i % 10000, i));
    std::string unfinished = h.build();
    const size_t last = 97 + (n - 1) * 10;
    unfinished[last] = '\x1A';
    const std::string p = path("unfinished.dbf");
    const struct {
      const char* name;
      std::function<void()> first_look;  // what the opener does first
    } looks[] = {
        {"count asked", [&] { EXPECT_EQ(dbf::record_count(), static_cast<int>(n - 1)); }},
        {"go to it",
         [&] {
           dbf::go(static_cast<int>(n));
           EXPECT_TRUE(dbf::eof());
           EXPECT_EQ(dbf::get("A").text(), "     ");
         }},
        {"skip onto it",
         [&] {
           dbf::go(static_cast<int>(n - 1));
           EXPECT_EQ(dbf::get("B").number(), static_cast<double>(n - 1));
           dbf::skip();
           EXPECT_TRUE(dbf::eof());
         }},
    };
    for (const auto& look : looks) {
      SCOPED_TRACE(look.name);
      write_bytes(p, unfinished);
      ASSERT_TRUE(dbf::use(p, {}, true));
      look.first_look();
      EXPECT_EQ(dbf::record_count(), static_cast<int>(n - 1));
      dbf::close_all();
    }
    // The next append, from a fresh open, writes its record in that one's place.
    write_bytes(p, unfinished);
    ASSERT_TRUE(dbf::use(p, {}, true));
    ASSERT_TRUE(dbf::append_record({{"A", "new"}, {"B", 7}}));
    EXPECT_EQ(dbf::recno(), static_cast<int>(n));
    dbf::close_all();
    const std::string after = bytes(p);
    ASSERT_EQ(after.size(), 97 + n * 10 + 1);
    EXPECT_EQ(after.substr(4, 4), le32(static_cast<uint32_t>(n)));
    EXPECT_EQ(after.substr(last), std::string(" new     7") + '\x1A');
    // The writer that was still writing sets its flag: the record is there.
    write_bytes(p, h.build());
    ASSERT_TRUE(dbf::use(p, {}, true));
    dbf::go(static_cast<int>(n));
    EXPECT_FALSE(dbf::eof());
    EXPECT_EQ(dbf::get("B").number(), static_cast<double>(n));
    dbf::close_all();
  }
}

// Record counts at the edge of what a record number holds. The file is made as long as its count
// asks (a sparse file), so only the count itself can be wrong. A count past the most a table holds
// is corrupt in either use; an append to a full table is refused before anything is written.
class RecordCountTest : public CorruptHeaderTest {
 protected:
  // A table of records of 2 bytes whose header counts `count` and whose file holds them all.
  std::string sparse_table(uint32_t count) {
    HandTable h;
    h.fields = {{"A", 'C', 1, 0}};
    h.records = {" a"};
    std::string p = path("huge.dbf");
    write_bytes(p, patched(h.build(), 4, le32(count)));
    std::filesystem::resize_file(p, 32 + 32 + 1 + uint64_t{count} * 2 + 1);
    return p;
  }
};

TEST_F(RecordCountTest, CountsATableCannotHoldAreCorrupt) {
  for (uint32_t count : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
    for (bool shared : {false, true}) {
      SCOPED_TRACE(fmt::format("count {:#x}, {}", count, shared ? "shared" : "exclusive"));
      std::string p = sparse_table(count);
      ErrorRecorder rec;
      EXPECT_FALSE(dbf::use(p, {}, shared));
      EXPECT_EQ(rec.calls, 1);
      EXPECT_EQ(rec.last.gen_code, rt::kErrOpen);
      EXPECT_NE(rec.last.description.text().find("corrupt"), std::string::npos)
          << rec.last.description.text();
      EXPECT_FALSE(dbf::used());
    }
}

TEST_F(RecordCountTest, AnAppendToAFullTableIsRefusedWritingNothing) {
  const std::function<void()> appends[] = {[] { dbf::append_blank(); },
                                           [] { dbf::append_record({{"A", "b"}}); }};
  for (bool shared : {false, true})
    for (const auto& append : appends) {
      SCOPED_TRACE(shared ? "shared" : "exclusive");
      std::string p = sparse_table(dbf::kMaxRecordCount);
      const uint64_t size = std::filesystem::file_size(p);
      ASSERT_TRUE(dbf::use(p, {}, shared));
      EXPECT_EQ(dbf::record_count(), static_cast<int>(dbf::kMaxRecordCount));
      dbf::go(1);
      EXPECT_EQ(dbf::get("A").text(), "a");
      {
        ErrorRecorder rec;
        EXPECT_THROW(append(), rt::ErrorThrown);
        EXPECT_EQ(rec.last.gen_code, rt::kErrWrite);
        EXPECT_NE(rec.last.description.text().find("most records"), std::string::npos)
            << rec.last.description.text();
      }
      EXPECT_EQ(dbf::recno(), 1);
      EXPECT_EQ(dbf::record_count(), static_cast<int>(dbf::kMaxRecordCount));
      dbf::close_all();
      EXPECT_EQ(std::filesystem::file_size(p), size);
      std::string head(8, '\0');
      std::ifstream(p, std::ios::binary).read(head.data(), 8);
      EXPECT_EQ(head.substr(1), std::string("\x7C\x05\x11", 3) + le32(dbf::kMaxRecordCount));
    }
}

// Another program writes a count past the most a table holds into the header of a table open in
// shared use: the count stops at the most, never wraps.
TEST_F(RecordCountTest, AnOpenTableCountsNoFurtherThanATableHolds) {
  std::string p = sparse_table(3);
  ASSERT_TRUE(dbf::use(p, {}, true));
  EXPECT_EQ(dbf::record_count(), 3);
  {
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4);
    f << le32(0xFFFFFFFF);
  }
  std::filesystem::resize_file(p, 32 + 32 + 1 + uint64_t{0xFFFFFFFF} * 2 + 1);
  EXPECT_EQ(dbf::record_count(), static_cast<int>(dbf::kMaxRecordCount));
  dbf::go_bottom();
  EXPECT_EQ(dbf::recno(), static_cast<int>(dbf::kMaxRecordCount));
  EXPECT_FALSE(dbf::eof());
}

TEST_F(TableFormatTest, CreateRefusesFieldsThatCannotBeStored) {
  const std::vector<std::vector<FieldDef>> bad = {
      {},
      {{"", 'C', 5, 0}},
      {{"ELEVENCHARS", 'C', 5, 0}},
      {{"A", 'C', 0, 0}},
      {{"A", 'N', 5, 4}},
      {{"A", 'X', 5, 0}},
      {{"A", 'C', 5, 0}, {"a", 'N', 5, 0}},
  };
  for (const auto& fields : bad) {
    std::string reason;
    EXPECT_FALSE(dbf::Table::create(path("x.dbf"), fields, &reason));
    EXPECT_FALSE(reason.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(path("x.dbf")));
}

}  // namespace
}  // namespace dbf_test
