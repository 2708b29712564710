/*
 * Pins down the run-time's text routines by example: trimming blanks, upper case, finding and
 * replacing text, turning numbers into text and back, wrapping lines at 254, and converting
 * between UTF-8 and Windows-1256. Each test calls the rt routines directly, so none of them needs
 * the RuntimeTest fixture or any state another test leaves.
 */
#include "platform/runtime/text.h"

#include <cmath>
#include <string>
#include <vector>

#include "runtime_fixture.h"

namespace {

TEST(Text, TrimRemovesBlanksOnly) {
  EXPECT_EQ(rt::trim("  a b  "), "a b");
  EXPECT_EQ(rt::rtrim("  a  "), "  a");
  EXPECT_EQ(rt::ltrim("  a  "), "a  ");
  // Only the space counts as a blank, so tab, CR and LF stay at both ends.
  EXPECT_EQ(rt::trim("\ta\r\n"), "\ta\r\n");
  // A text made only of blanks trims to the empty text.
  EXPECT_EQ(rt::trim("    "), "");
  // Runs of blanks of every length around the steps of eight, after text and alone.
  for (size_t blanks = 0; blanks <= 25; ++blanks) {
    const std::string tail(blanks, ' ');
    EXPECT_EQ(rt::rtrim("a b" + tail), "a b") << blanks;
    EXPECT_EQ(rt::trim(tail + "x" + tail), "x") << blanks;
    EXPECT_EQ(rt::rtrim(tail), "") << blanks;
    // Blanks between two non-blanks are kept and only the last run goes, so with blanks = 3 the
    // result is "y   z".
    EXPECT_EQ(rt::rtrim("y" + tail + "z" + tail), "y" + tail + "z") << blanks;
  }
}

TEST(Text, UpperChangesAToZOnlyAndKeepsWindows1256Bytes) {
  const std::string arabic = rt::ar(u8"سالم");
  // Of the ASCII part only a to z change, and digits, space and underscore stay. The Windows-1256
  // bytes that ar gives pass through unchanged.
  EXPECT_EQ(rt::upper("abc xyz 09_" + arabic), "ABC XYZ 09_" + arabic);
  // Windows-1256 puts letters at bytes that a locale-aware upper case would change.
  const std::string high = "\xE0\xE2\xE7\xE8\xE9\xEA\xEB\xEE\xEF\xF4\xF9\xFB\xFC";
  EXPECT_EQ(rt::upper(high), high);
}

// Positions count from 1, and 0 means not found. Of the two b's in "abcb" the first one, 2, is
// given. An empty needle, a needle longer than the text and a needle in another case ("B" in
// "abc") all give 0.
TEST(Text, AtGivesTheFirstPositionOrZero) {
  struct Case {
    const char* needle;
    const char* hay;
    size_t pos;
  };
  for (const Case& c : {Case{"b", "abcb", 2}, Case{"abc", "abc", 1}, Case{"", "abc", 0},
                        Case{"x", "abc", 0}, Case{"abcd", "abc", 0}, Case{"B", "abc", 0}})
    EXPECT_EQ(rt::at(c.needle, c.hay), c.pos) << c.needle << " in " << c.hay;
}

TEST(Text, ReplaceEveryOccurrence) {
  EXPECT_EQ(rt::replace_all("a b  c", " ", "*"), "a*b**c");
  EXPECT_EQ(rt::replace_all("aaa", "a", "aa"), "aaaaaa");  // no replacing of what was put in
  // The replacement may be longer than the pattern and may hold CR and LF.
  EXPECT_EQ(rt::replace_all("a*b", "*", "\r\n"), "a\r\nb");
  // An empty pattern leaves the text as it is and puts nothing between its characters.
  EXPECT_EQ(rt::replace_all("abc", "", "x"), "abc");
}

// Without a width, str pads on the left to ten characters. A ten-digit number fills them exactly,
// and an eleven-digit one (12345678901) becomes ten asterisks.
TEST(Text, NumberToTextInTheDefaultWidthTenAndBack) {
  EXPECT_EQ(rt::str(1), "         1");
  EXPECT_EQ(rt::str(42), "        42");
  EXPECT_EQ(rt::str(-7), "        -7");
  EXPECT_EQ(rt::str(1234567890), "1234567890");
  EXPECT_EQ(rt::str(12345678901.0), "**********");
  // Width 6 with 2 decimals: 3.14159 rounds to 3.14, and two blanks go in front.
  EXPECT_EQ(rt::str(3.14159, 6, 2), "  3.14");
  EXPECT_EQ(rt::str(5, 3), "  5");
  EXPECT_EQ(rt::str(2.5, 10, 0), "         3");  // halves away from zero
  EXPECT_EQ(rt::str(-2.5, 10, 0), "        -3");
  // 0.125 is exact in binary, so it is a true half and rounds away from zero to 0.13.
  EXPECT_EQ(rt::str(0.125, 10, 2), "      0.13");
  // Negative zero, and a negative number that rounds to zero at 2 decimals, are written without a
  // minus sign.
  EXPECT_EQ(rt::str(-0.0), "         0");
  EXPECT_EQ(rt::str(-0.001, 10, 2), "      0.00");
  EXPECT_EQ(rt::val("        42"), 42);
  EXPECT_EQ(rt::val("41"), 41);
  // val reads the number at the front and stops at the first character that cannot continue it, so
  // "-3.5kg" is -3.5. A text with no number in front, or an empty text, gives 0.
  EXPECT_EQ(rt::val("-3.5kg"), -3.5);
  EXPECT_EQ(rt::val("abc"), 0);
  EXPECT_EQ(rt::val(""), 0);
  // val skips the blanks that str puts in front, so the round trip gives 99 back.
  EXPECT_EQ(rt::val(rt::str(99)) + 1, 100);
}

TEST(Text, LargeWholeNumbersAndTheirSignsBothWays) {
  struct Case {
    double n;
    int width;
    const char* text;
  };
  // Each case is a number, a width and the exact text. -12345 needs six characters, so width 5
  // gives stars, while -1234 fits exactly. Width 0 writes the number with no padding, and 2^53-1
  // exactly fills 16.
  const Case kCases[] = {
      {999999999999999.0, 20, "     999999999999999"},
      {-1e15, 20, "   -1000000000000000"},
      {9007199254740991.0, 16, "9007199254740991"},
      {9007199254740992.0, 20, "    9007199254740992"},  // from 2^53 on printf writes it
      {1e20, 22, " 100000000000000000000"},
      {-12345, 5, "*****"},
      {-1234, 5, "-1234"},
      {0, 0, "0"},
      {-42, 0, "-42"},
  };
  for (const Case& c : kCases) EXPECT_EQ(rt::str(c.n, c.width), c.text) << c.n;

  struct Read {
    const char* text;
    double n;
  };
  // val takes a leading plus sign, leading zeros, and a point at either end. Past 15 digits it
  // reads to the nearest double. A lone minus is 0, and "12-3" stops at the second sign.
  const Read kReads[] = {
      {"  +17", 17},
      {"-0012", -12},
      {"999999999999999", 999999999999999.0},
      {"12345678901234567", 12345678901234567.0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"7.", 7},
      {".5", 0.5},
      {"-", 0},
      {"12-3", 12},
  };
  for (const Read& r : kReads) EXPECT_EQ(rt::val(r.text), r.n) << r.text;
  // The sign of "-0" survives, so val keeps negative zero apart from zero.
  EXPECT_TRUE(std::signbit(rt::val("-0")));
  EXPECT_FALSE(std::signbit(rt::val("0")));
}

TEST(Text, WrapLinesAtWidth254WithCrLfEndings) {
  const std::string run254(254, 'x');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // Lines end at CR LF or at a lone LF. A run longer than 254 is cut every 254 characters. The
  // empty text gives no line, a lone break gives one empty line, and two breaks in a row leave an
  // empty line between them.
  const Case cases[] = {
      {"", {}},
      {"word", {"word"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\n", {"a"}},  // a break at the very end starts no further line
      {"\r\n", {""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\nb", {"a", "b"}},
      {run254, {run254}},
      {run254 + "yz", {run254, "yz"}},
      {run254 + run254 + "\r\nz", {run254, run254, "z"}},
  };
  // Only the size goes into the failure message, since the long runs would not print readably.
  for (const Case& c : cases) EXPECT_EQ(rt::wrap_lines(c.text, 254), c.lines) << c.text.size();
}

TEST(Text, Utf8AndWindows1256RoundTripArabic) {
  // The title is 23 characters, each of several bytes in UTF-8, and from_utf8 gives one
  // Windows-1256 byte for each.
  const char* title = reinterpret_cast<const char*>(u8"برنامج مهام عمال الفندق");
  const std::string cp1256 = rt::from_utf8(title);
  EXPECT_EQ(cp1256.size(), 23u);                           // one byte per character
  EXPECT_EQ(static_cast<unsigned char>(cp1256[1]), 0xD1);  // ر
  EXPECT_EQ(rt::to_utf8(cp1256), title);
  // ar takes a UTF-8 literal and gives the same bytes as from_utf8 of it.
  EXPECT_EQ(rt::ar(u8"الحمد لله"), rt::from_utf8(reinterpret_cast<const char*>(u8"الحمد لله")));
  // Every byte of the code page comes back unchanged.
  std::string all;
  // Bytes 1 to 255 cover the rest of the code page, the ASCII half and the upper half alike.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(rt::from_utf8(rt::to_utf8(all)), all);
}

// Each character the code page cannot hold, and each malformed UTF-8 sequence, becomes one
// replacement byte. This is '?' unless a second argument gives another, such as '#'. The valid
// bytes after it are read as usual.
TEST(Text, CharacterWindows1256CannotHoldIsVisiblyReplaced) {
  EXPECT_EQ(rt::from_utf8(reinterpret_cast<const char*>(u8"a日b")), "a?b");
  EXPECT_EQ(rt::from_utf8(reinterpret_cast<const char*>(u8"жx"), '#'), "#x");
  EXPECT_EQ(rt::from_utf8("a\xC3"), "a?");  // a cut sequence
  EXPECT_EQ(rt::from_utf8("\xFF"
                          "b"),
            "?b");                                  // no UTF-8 lead byte
  EXPECT_EQ(rt::from_utf8("\xC0\xAF"), "?");        // an overlong "/"
  EXPECT_EQ(rt::from_utf8("\xED\xA0\x80x"), "?x");  // a surrogate
}

}  // namespace
