#include "platform/runtime/value.h"

#include <gtest/gtest.h>

namespace {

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
  EXPECT_EQ(rt::Value().type_code(), 'U');
  EXPECT_EQ(rt::Value(true).type_code(), 'L');
  EXPECT_EQ(rt::Value(1.5).type_code(), 'N');
  EXPECT_EQ(rt::Value("a").type_code(), 'C');
  EXPECT_EQ(rt::Value(rt::Date{2451545}).type_code(), 'D');
  EXPECT_EQ(rt::make_list().type_code(), 'A');
  EXPECT_EQ(rt::make_block(nullptr).type_code(), 'B');
}

}  // namespace
