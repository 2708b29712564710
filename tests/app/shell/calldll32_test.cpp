// CALLDLL32 and its native part: argument words, the three name lookups, the argument limits,
// text arguments as addresses and the library ring, through a replaceable loader and through the
// host's own libraries.
#include "app/shell/calldll32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/routines.h"
#include "platform/win32/text_addresses.h"
#include "tests/app/every_layer_reset.h"
#include "tests/app/shell/fake_library_loader.h"

namespace {

using test::FakeLibraryLoader;
using test::ScopedLoader;

rt::Value calldll32(std::vector<rt::Value> args) {
  return hdll::CALLDLL32(args);
}

class CallDll32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_every_layer();
    scoped_.emplace(&fake_);
    fake_.add_library("TEST.DLL", {"Plain", "PlainA", "WideA", "_Under", "Both", "BothA"}, true);
  }
  void TearDown() override {
    hdll::DLLRINGFREE();  // through the fake loader, which holds the ring's libraries
    scoped_.reset();
    test::reset_every_layer();
  }

  rt::RoutineScope routines_;
  FakeLibraryLoader fake_;
  std::optional<ScopedLoader> scoped_;
};

TEST_F(CallDll32Test, MissingFunctionGivesMinus2000AndCallsNothing) {
  EXPECT_EQ(calldll32({"Absent", "TEST.DLL", 1, 2}).number(), hdll::kFunctionNotFound);
  EXPECT_TRUE(fake_.calls().empty());
  // All three names were asked for, in order.
  EXPECT_EQ(fake_.lookups(), (std::vector<std::string>{"Absent", "AbsentA", "_Absent"}));
}

TEST_F(CallDll32Test, MissingLibraryGivesMinus2000AndLeavesItsSlotEmpty) {
  EXPECT_EQ(calldll32({"Plain", "NOWHERE.DLL"}).number(), hdll::kFunctionNotFound);
  EXPECT_TRUE(fake_.lookups().empty());  // no function is looked up in a library that is not there
  EXPECT_EQ(hdll::ring_slot(hdll::ring_position()), 0u);
}

// Which export a name reaches: the plain name first, then the "A" suffix, then the "_" prefix.
struct LookupCase {
  const char* asked;
  const char* reached;
};
class NameLookupTest : public CallDll32Test, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(NameLookupTest, ReachesTheFirstNameThatIsExported) {
  EXPECT_EQ(calldll32({GetParam().asked, "TEST.DLL"}).number(), 7);
  ASSERT_EQ(fake_.calls().size(), 1u);
  EXPECT_EQ(fake_.calls()[0].function, GetParam().reached);
}

INSTANTIATE_TEST_SUITE_P(Names, NameLookupTest,
                         ::testing::Values(LookupCase{"Plain", "Plain"},
                                           LookupCase{"Wide", "WideA"},
                                           LookupCase{"Under", "_Under"},
                                           LookupCase{"Both", "Both"}));

TEST_F(CallDll32Test, ElevenArgumentsGiveZeroAndTouchNoLibrary) {
  EXPECT_EQ(calldll32({"Plain", "TEST.DLL", 1, 2, 3, 4, 5, 6, 7, 8, 9}).number(), 0);
  EXPECT_TRUE(fake_.lookups().empty());
  EXPECT_TRUE(fake_.calls().empty());
}

TEST_F(CallDll32Test, TenArgumentsPassEightParametersInOrder) {
  calldll32({"Plain", "TEST.DLL", 1, -2, 3, 4, 5, 6, 7, 4294967295.0});
  ASSERT_EQ(fake_.calls().size(), 1u);
  // Numbers travel as signed 32-bit words; an unsigned 32-bit pattern keeps its bits.
  EXPECT_EQ(fake_.calls()[0].params, (std::vector<intptr_t>{1, -2, 3, 4, 5, 6, 7, -1}));
}

TEST_F(CallDll32Test, PassesExactlyTheArgumentsGiven) {
  calldll32({"Plain", "TEST.DLL"});
  calldll32({"Plain", "TEST.DLL", 5, rt::Value()});
  ASSERT_EQ(fake_.calls().size(), 2u);
  EXPECT_TRUE(fake_.calls()[0].params.empty());
  EXPECT_EQ(fake_.calls()[1].params, (std::vector<intptr_t>{5, 0}));  // nil is 0
}

TEST_F(CallDll32Test, ReturnsTheFunctionsResultAsASignedNumber) {
  fake_.set_result(-123456);
  EXPECT_EQ(calldll32({"Plain", "TEST.DLL"}).number(), -123456);
}

TEST_F(CallDll32Test, TextArgumentArrivesAsTheAddressOfItsBytes) {
  std::vector<std::string> seen;
  fake_.set_on_call([&seen](const test::CallRecord& c) {
    const auto* text = reinterpret_cast<const char*>(c.params.at(0));
    seen.emplace_back(text, std::strlen(text));  // zero-terminated right after its bytes
  });
  const std::string bytes = "\xC7\xE1\xCD\xE3\xCF";  // Windows-1256 bytes pass unchanged
  calldll32({"Plain", "TEST.DLL", bytes, 9});
  ASSERT_EQ(fake_.calls().size(), 1u);
  EXPECT_EQ(seen, std::vector<std::string>{bytes});
  EXPECT_EQ(fake_.calls()[0].params[1], 9);
}

TEST_F(CallDll32Test, ByNumberOnlyALiveTextHandleNamesItsText) {
  hdll::register_routines();
  const int32_t handle = hdll::STRPTR("abc");
  std::vector<intptr_t> first_params;
  std::string text;
  fake_.set_on_call([&](const test::CallRecord& c) {
    if (first_params.empty()) text = reinterpret_cast<const char*>(c.params.at(0));
    first_params.push_back(c.params.at(0));
  });
  const rt::Value by_number[] = {"Plain", "TEST.DLL", 1, handle};
  rt::call("DYNACALL1", by_number);
  win32::release_text(handle);
  rt::call("DYNACALL1", by_number);  // the same number once the handle is gone
  ASSERT_EQ(first_params.size(), 2u);
  EXPECT_EQ(text, "abc");
  EXPECT_NE(first_params[0], handle);  // an address, not the handle
  EXPECT_EQ(first_params[1], handle);
}

// NaN compares false with every bound, so it is refused by name, not let through to a cast.
TEST_F(CallDll32Test, NumberOutsideThirtyTwoBitsIsAnArgumentError) {
  hdll::register_routines();
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  auto error_code = [](const auto& fn) -> std::optional<int> {
    try {
      fn();
    } catch (const rt::ErrorThrown& e) {
      return e.error.gen_code;
    }
    return std::nullopt;
  };
  for (double word : {1e12, -1e12, kInf, kNaN})
    EXPECT_EQ(error_code([&] { calldll32({"Plain", "TEST.DLL", word}); }), rt::kErrArg) << word;
  for (double count : {kNaN, 9.0, -1.0, kInf}) {
    const rt::Value args[] = {"Plain", "TEST.DLL", count, 10};
    EXPECT_EQ(error_code([&] { rt::call("DYNACALL1", args); }), rt::kErrArg) << count;
  }
  EXPECT_TRUE(fake_.calls().empty());
}

TEST_F(CallDll32Test, DecoratedNamesAreNotFormedPastTheNameBuffer) {
  const std::string longest(hdll::kMaxDecoratedName, 'x');
  const std::string too_long(hdll::kMaxDecoratedName + 1, 'x');
  calldll32({longest, "TEST.DLL"});
  calldll32({too_long, "TEST.DLL"});
  EXPECT_EQ(fake_.lookups(),
            (std::vector<std::string>{longest, longest + "A", "_" + longest, too_long}));
}

TEST_F(CallDll32Test, ReachableByNameThroughTheRoutineRegistry) {
  hdll::register_routines();
  EXPECT_EQ(rt::eval("CALLDLL32('Wide', 'TEST.DLL', 3)").number(), 7);
  EXPECT_EQ(rt::eval("DYNACALL1('Wide', 'TEST.DLL', 2, 10, 20, 30)").number(), 7);
  ASSERT_EQ(fake_.calls().size(), 2u);
  EXPECT_EQ(fake_.calls()[1].params, (std::vector<intptr_t>{10, 20}));  // the count decides
}

// The ring: libraries not loaded yet are loaded into the next slot; the 257th load frees the
// library of the first.
class LibraryRingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_every_layer();
    scoped_.emplace(&fake_);
    for (size_t i = 0; i <= hdll::kRingSlots; ++i) {
      fake_.add_library("LIB" + std::to_string(i) + ".DLL", {"Fn"});
    }
    fake_.add_library("LOADED.DLL", {"Fn"}, true);
  }
  void TearDown() override {
    hdll::DLLRINGFREE();  // through the fake loader, which holds the ring's libraries
    scoped_.reset();
    test::reset_every_layer();
  }

  FakeLibraryLoader fake_;
  std::optional<ScopedLoader> scoped_;
};

TEST_F(LibraryRingTest, The257thLoadFreesTheFirst) {
  for (size_t i = 0; i < hdll::kRingSlots; ++i) {
    calldll32({"Fn", "LIB" + std::to_string(i) + ".DLL"});
  }
  EXPECT_TRUE(fake_.freed().empty());
  EXPECT_EQ(fake_.references("LIB0.DLL"), 1);
  calldll32({"Fn", "LIB256.DLL"});
  EXPECT_EQ(fake_.freed(), std::vector<std::string>{"LIB0.DLL"});
  EXPECT_EQ(fake_.references("LIB0.DLL"), 0);
  EXPECT_EQ(fake_.references("LIB256.DLL"), 1);
}

TEST_F(LibraryRingTest, FirstLoadGoesToSlotOneAndThe256thToSlotZero) {
  const size_t start = hdll::ring_position();
  const win32::LibraryHandle first = hdll::DLLRINGLOAD("LIB0.DLL");
  EXPECT_EQ(hdll::ring_slot((start + 1) % hdll::kRingSlots), first);
  for (size_t i = 1; i < hdll::kRingSlots; ++i)
    hdll::DLLRINGLOAD("LIB" + std::to_string(i) + ".DLL");
  EXPECT_EQ(hdll::ring_position(), start);
}

TEST_F(LibraryRingTest, LibraryLoadedByTheProcessIsUsedWithoutAReference) {
  calldll32({"Fn", "LOADED.DLL"});
  EXPECT_EQ(fake_.loads(), 0u);
  EXPECT_EQ(fake_.references("LOADED.DLL"), 0);
}

TEST_F(LibraryRingTest, EveryRingLoadTakesOneReferenceAndTheFreeGivesThemAllBack) {
  hdll::DLLRINGLOAD("LIB1.DLL");
  hdll::DLLRINGLOAD("LIB1.DLL");
  EXPECT_EQ(fake_.references("LIB1.DLL"), 2);
  hdll::DLLRINGFREE();
  EXPECT_EQ(fake_.references("LIB1.DLL"), 0);
  hdll::DLLRINGFREE();  // the slots are empty now: nothing is freed twice
  EXPECT_EQ(fake_.freed().size(), 2u);
}

// The host's own libraries through the dynamic linker.
TEST(HostLibraryCallTest, CallsAFunctionOfALoadedLibraryWithTextAndNumbers) {
  EXPECT_EQ(calldll32({"strlen", "libc.so.6", "hello"}).number(), 5);
  EXPECT_EQ(calldll32({"abs", "libc.so.6", -42}).number(), 42);
  EXPECT_EQ(calldll32({"no_such_function_here", "libc.so.6"}).number(), hdll::kFunctionNotFound);
}

// STRPTR's number given to CALLDLL32 reaches the function as the address of the text, by both
// ways in: the call text and a direct call.
TEST(HostLibraryCallTest, AStrptrNumberArrivesAsTheAddressOfItsText) {
  rt::RoutineScope routines;
  hdll::register_routines();
  EXPECT_EQ(rt::eval("CALLDLL32('strlen', 'libc.so.6', STRPTR('abc'))").number(), 3);
  const int32_t handle = hdll::STRPTR("hello world");
  EXPECT_EQ(calldll32({"strlen", "libc.so.6", handle}).number(), 11);
  win32::release_text(handle);
}

TEST(HostLibraryCallTest, AnEmptyLibraryNameReachesNothing) {
  EXPECT_EQ(calldll32({"strlen", "", "x"}).number(), hdll::kFunctionNotFound);
}

}  // namespace
