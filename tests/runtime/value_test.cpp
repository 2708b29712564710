/*
 * Checks the run-time's Value: lists held by reference, the one-letter type codes, and the
 * conversions from a double to a whole number or to its digits. Each test builds its own values
 * and uses no fixture.
 */
#include "platform/runtime/value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/runtime/error.h"

namespace {

// Copying a Value that holds a list copies the reference. b and the first slot of holder name the
// same list as a, so an append through b and a slot set through holder both show in a. Slots count
// from 1.
TEST(Value, ListIsSharedThroughEveryHolder) {
  rt::Value a = rt::make_list({1, "x"});
  rt::Value b = a;
  rt::Value holder = rt::make_list({a});
  rt::append(b, true);
  rt::set_slot(rt::slot(holder, 1), 1, 7);
  EXPECT_EQ(rt::length(a), 3u);
  EXPECT_EQ(rt::slot(a, 1).number(), 7);
  EXPECT_TRUE(rt::same(rt::slot(holder, 1), a));
}

TEST(Value, TypeCodes) {
  // A default-built Value is Nil, whose code is 'U'. A block made from a null pointer still
  // reports 'B'.
  EXPECT_EQ(rt::Value().type_code(), 'U');
  EXPECT_EQ(rt::Value(true).type_code(), 'L');
  EXPECT_EQ(rt::Value(1.5).type_code(), 'N');
  EXPECT_EQ(rt::Value("a").type_code(), 'C');
  EXPECT_EQ(rt::Value(rt::Date{2451545}).type_code(), 'D');
  EXPECT_EQ(rt::make_list().type_code(), 'A');
  EXPECT_EQ(rt::make_block(nullptr).type_code(), 'B');
}

// NaN, the infinities and numbers beyond long long (a cast of them is undefined) are taken as the
// one conversion says: held to the range asked for, NaN in none.
TEST(Value, NumbersBecomeWholeNumbersHeldToTheirRange) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double n;
    long long lo, hi;
    std::optional<long long> whole;
  };
  // Each case is n, the range lo to hi, and the result. Fractions are cut toward zero (2.9 gives
  // 2, -0.5 gives 0). Values outside the range are held at the nearer bound (11 in 0 to 10 gives
  // 10). The literal 9007199254740993.0 is already 2^53 as a double.
  const Case cases[] = {
      {2.9, 0, 10, 2},
      {-2.9, -10, 10, -2},
      {-0.5, -10, 10, 0},
      {11, 0, 10, 10},
      {-1, 0, 10, 0},
      {1e300, 0, 10, 10},
      {-1e300, -5, 10, -5},
      {kInf, LLONG_MIN, LLONG_MAX, LLONG_MAX},
      {-kInf, LLONG_MIN, LLONG_MAX, LLONG_MIN},
      {9.3e18, LLONG_MIN, LLONG_MAX, LLONG_MAX},
      {9223372036854775808.0, LLONG_MIN, LLONG_MAX, LLONG_MAX},
      {-9223372036854775808.0, LLONG_MIN, LLONG_MAX, LLONG_MIN},
      {9007199254740993.0, LLONG_MIN, LLONG_MAX, 9007199254740992LL},
      {kNaN, LLONG_MIN, LLONG_MAX, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::clamp_whole(c.n, c.lo, c.hi), c.whole) << c.n;

  // whole<T> holds to T's range: 1e10 gives INT_MAX, and -5 as unsigned gives 0. For unsigned long
  // long the top is LLONG_MAX, not ULLONG_MAX.
  EXPECT_EQ(rt::whole<int>(1e10), INT_MAX);
  EXPECT_EQ(rt::whole<int>(-kInf), INT_MIN);
  EXPECT_EQ(rt::whole<unsigned>(-5), 0u);
  EXPECT_EQ(rt::whole<unsigned long long>(1e300), static_cast<unsigned long long>(LLONG_MAX));
  // integer holds 1e300 at LLONG_MAX and cuts -7.5 toward zero.
  EXPECT_EQ(rt::Value(1e300).integer(), LLONG_MAX);
  EXPECT_EQ(rt::Value(-7.5).integer(), -7);
  // NaN has no whole number. Given an operation name, whole throws an argument error that carries
  // that name.
  try {
    rt::whole<int>(kNaN, "QZ_TEST");
    ADD_FAILURE() << "NaN became a whole number";
  } catch (const rt::ErrorThrown& e) {
    EXPECT_EQ(e.error.gen_code, rt::kErrArg);
    EXPECT_EQ(e.error.operation, "QZ_TEST");
  }
}

// whole_digits writes the exact integer that the double holds, with no rounding, so 1e300 gives
// 301 digits.
TEST(Value, WholeDigitsWriteTheWholePartOfAnyFiniteNumber) {
  const std::string big = rt::whole_digits(1e300);
  EXPECT_EQ(big.size(), 301u);
  EXPECT_EQ(big.substr(0, 28), "1000000000000000052504760255");
  EXPECT_EQ(rt::whole_digits(-12.7), "-12");
  // -0.5 cuts to zero and loses its sign. Infinity and NaN give the empty text.
  EXPECT_EQ(rt::whole_digits(-0.5), "0");
  EXPECT_EQ(rt::whole_digits(9007199254740993.0), "9007199254740992");
  // Numbers beyond long long are still written exactly.
  EXPECT_EQ(rt::whole_digits(-9.5e18), "-9500000000000000000");
  EXPECT_EQ(rt::whole_digits(std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(rt::whole_digits(std::nan("")), "");
}

}  // namespace
