// Navigation in a work area: the end-of-table position, filters, locate and continue, deletion and
// pack, and the engine's part in the run-time's name resolution.
#include <gtest/gtest.h>

#include <functional>

#include "platform/dbf/engine_errors.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"
#include "tests/dbf/table_fixture.h"

namespace dbf_test {
namespace {

// Six workers: names ALI, BADR, ALAA, CARIM, AMIN, DINA in groups 1, 2, 1, 2, 1, 2.
class NavigationTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    file_ = make_workers();
    ASSERT_TRUE(dbf::use(file_));
    const char* names[] = {"ALI", "BADR", "ALAA", "CARIM", "AMIN", "DINA"};
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(dbf::append_blank());
      EXPECT_EQ(dbf::recno(), i + 1);
      dbf::put("F_NAME", names[i]);
      dbf::put("F_GROUP", i % 2 + 1);
    }
    dbf::go_top();
  }
  std::string name() { return rt::trim(dbf::get("F_NAME").text()); }
  std::string file_;
};

TEST_F(NavigationTest, SkipGoAndTheEndOfTablePosition) {
  EXPECT_EQ(dbf::recno(), 1);
  EXPECT_FALSE(dbf::bof());
  dbf::skip(-1);
  EXPECT_TRUE(dbf::bof());
  EXPECT_EQ(dbf::recno(), 1);
  dbf::skip(3);
  EXPECT_EQ(dbf::recno(), 4);
  dbf::skip(10);
  EXPECT_TRUE(dbf::eof());
  EXPECT_EQ(dbf::recno(), 7);
  dbf::skip(-1);
  EXPECT_FALSE(dbf::eof());
  EXPECT_EQ(dbf::recno(), 6);
  dbf::go_bottom();
  EXPECT_EQ(name(), "DINA");
  for (int n : {0, 7, -3, 100}) {
    dbf::go(n);
    EXPECT_TRUE(dbf::eof()) << n;
    EXPECT_EQ(dbf::recno(), 7) << n;
  }
  dbf::go(3);
  EXPECT_EQ(name(), "ALAA");
}

TEST_F(NavigationTest, EmptyTableIsAtTheEndAndAtTheTop) {
  std::string p = make_table("empty.dbf", {{"A", 'C', 3, 0}});
  dbf::select_area(2);
  ASSERT_TRUE(dbf::use(p));
  EXPECT_TRUE(dbf::eof());
  EXPECT_TRUE(dbf::bof());
  EXPECT_EQ(dbf::recno(), 1);
  dbf::skip(1);
  dbf::go_bottom();
  EXPECT_TRUE(dbf::eof());
  EXPECT_EQ(dbf::get("A").text(), "   ");
}

TEST_F(NavigationTest, FilterIsHonouredByEveryMoveButGo) {
  dbf::set_filter(rt::compile_block("F_GROUP = 1"), "F_GROUP = 1");
  EXPECT_EQ(dbf::filter_text(), "F_GROUP = 1");
  dbf::go_top();
  std::vector<int> seen;
  while (!dbf::eof()) {
    seen.push_back(dbf::recno());
    dbf::skip();
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
  dbf::skip(-1);
  EXPECT_EQ(dbf::recno(), 5);
  dbf::go_bottom();
  EXPECT_EQ(dbf::recno(), 5);
  dbf::skip(-5);
  EXPECT_TRUE(dbf::bof());
  EXPECT_EQ(dbf::recno(), 1);
  dbf::go(2);  // going by record number ignores the filter
  EXPECT_EQ(name(), "BADR");
  EXPECT_FALSE(dbf::passes_filter(dbf::current_area(), 2));
  EXPECT_TRUE(dbf::passes_filter(dbf::current_area(), 3));
  EXPECT_EQ(dbf::recno(), 2);  // passes_filter leaves the record where it was

  dbf::set_filter(rt::compile_block("F_GROUP = 9"));
  dbf::go_top();
  EXPECT_TRUE(dbf::eof());
  EXPECT_TRUE(dbf::bof());

  dbf::set_filter({});
  EXPECT_EQ(dbf::filter_text(), "");
  dbf::go_top();
  EXPECT_EQ(dbf::recno(), 1);
}

// A condition that names nothing and is true lets every record through without being asked: the
// area has no filter to honour, yet keeps the text it was given. One that reads anything stays a
// filter even while it is true for every record.
TEST_F(NavigationTest, AlwaysTrueFilterIsNoFilter) {
  struct Case {
    const char* text;
    bool constant;
  };
  rt::public_var("ALWAYS") = true;
  for (const Case& c : {Case{"1=1", true}, Case{".T.", true}, Case{"2 > 1 .AND. 'a' $ 'abc'", true},
                        Case{"F_GROUP = F_GROUP", false}, Case{"ALWAYS", false},
                        Case{"afrad->f_group >= 0", false}}) {
    SCOPED_TRACE(c.text);
    dbf::set_filter(rt::compile_block(c.text), c.text);
    EXPECT_EQ(dbf::has_filter(dbf::current_area()), !c.constant);
    EXPECT_EQ(dbf::filter_text(), c.text);
    std::vector<int> seen;
    for (dbf::go_top(); !dbf::eof(); dbf::skip()) seen.push_back(dbf::recno());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  }
  dbf::set_filter(rt::compile_block("1=2"), "1=2");
  EXPECT_TRUE(dbf::has_filter(dbf::current_area()));
  dbf::go_top();
  EXPECT_TRUE(dbf::eof());
}

// A filter that reads another area's current record follows it, as a sheet filter does.
TEST_F(NavigationTest, FilterReadingAnotherAreaFollowsItsRecord) {
  std::string p = make_table("theday.dbf", {{"F_GROUP", 'N', 3, 0}});
  dbf::select_area(2);
  ASSERT_TRUE(dbf::use(p));
  ASSERT_TRUE(dbf::append_blank());
  dbf::put("F_GROUP", 2);
  dbf::select_alias("afrad");
  dbf::set_filter(rt::compile_block("afrad->f_group = theday->f_group"));
  dbf::go_top();
  EXPECT_EQ(name(), "BADR");
  dbf::select_alias("THEDAY");
  dbf::put("F_GROUP", 1);
  dbf::select_alias("afrad");
  dbf::go_top();
  EXPECT_EQ(name(), "ALI");
  // A grid of the filtered area can list it while another area is current.
  dbf::select_alias("theday");
  std::vector<int> listed;
  for (int r = 1; r <= 6; ++r)
    if (dbf::passes_filter(1, r)) listed.push_back(r);
  EXPECT_EQ(listed, (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(dbf::current_area(), 2);
}

TEST_F(NavigationTest, LocateAndContinueWithTheRememberedCondition) {
  rt::public_var("SEARCH") = "A";
  dbf::locate(rt::compile_block("F_NAME = SEARCH"));
  EXPECT_TRUE(dbf::found());
  EXPECT_EQ(name(), "ALI");
  dbf::continue_locate();
  EXPECT_EQ(name(), "ALAA");
  // The remembered condition reads the variable anew: a changed search text counts from here on.
  rt::public_var("SEARCH") = "D";
  dbf::continue_locate();
  EXPECT_TRUE(dbf::found());
  EXPECT_EQ(name(), "DINA");
  dbf::continue_locate();
  EXPECT_FALSE(dbf::found());
  EXPECT_TRUE(dbf::eof());
  dbf::go_top();
  dbf::continue_locate();
  EXPECT_EQ(name(), "DINA");

  dbf::locate(rt::compile_block("F_NAME = 'ZED'"));
  EXPECT_FALSE(dbf::found());
  EXPECT_TRUE(dbf::eof());
  EXPECT_EQ(dbf::recno(), 7);
}

// A condition that closes its own area ends the locate without a match instead of running on
// over a table that is gone.
TEST_F(NavigationTest, ConditionThatClosesItsAreaEndsTheLocate) {
  int calls = 0;
  dbf::locate(rt::make_block([&](std::span<const rt::Value>) {
    ++calls;
    dbf::close_area();
    return rt::Value(false);
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(dbf::used());
  EXPECT_FALSE(dbf::found());
}

// A condition or filter that raises on the third record leaves the work area where it was, for
// every scan: locate, continue, go top, skip and the filter's look at one record.
TEST_F(NavigationTest, ARaisingConditionLeavesTheWorkAreaWhereItWas) {
  std::string other = make_table("other.dbf", {{"F_NAME", 'C', 5, 0}});
  bool armed = true;
  const auto raising = rt::make_block([&](std::span<const rt::Value>) -> rt::Value {
    if (armed && dbf::recno() == 3) rt::fail(rt::kErrArg, 1, "Argument error", "BROKEN");
    return false;
  });
  const struct {
    const char* scan;
    bool filtered;  // the raising block is the filter, not a locate condition
    std::function<void()> run;
  } cases[] = {
      {"locate", false, [&] { dbf::locate(raising); }},
      {"continue", false,
       [&] {
         armed = false;
         dbf::locate(raising);  // remembered; it matches nothing
         dbf::go(2);
         armed = true;
         dbf::continue_locate();
       }},
      {"go top", true, [] { dbf::go_top(); }},
      {"skip", true, [] { dbf::skip(1); }},
      {"passes_filter", true, [] { dbf::passes_filter(1, 3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scan);
    dbf::select_area(1);
    dbf::set_filter({});
    dbf::go(2);
    if (c.filtered) dbf::set_filter(raising);
    // Another area is current while passes_filter looks into area 1.
    if (std::string(c.scan) == "passes_filter") {
      dbf::select_area(2);
      if (!dbf::used()) {
        ASSERT_TRUE(dbf::use(other));
      }
    }
    const int area = dbf::current_area();
    EXPECT_THROW(c.run(), rt::ErrorThrown);
    EXPECT_EQ(dbf::current_area(), area);
    dbf::select_area(1);
    EXPECT_EQ(dbf::recno(), 2);
    EXPECT_FALSE(dbf::eof());
    EXPECT_FALSE(dbf::bof());
  }
  dbf::set_filter({});
}

// A locate binds its condition to the area's fields once per scan and compares a text field with
// a literal text on the field's bytes. It finds what the same text evaluated record by record
// outside a scan finds, with exact comparison off and on, for names that are fields, variables
// and memory variables, for routines, and for a routine that selects another area (after which
// the names read that area's fields); and it raises what that evaluation raises, leaving the area
// where it was.
TEST_F(NavigationTest, ABoundLocateFindsWhatTheConditionEvaluatedRecordByRecordFinds) {
  rt::RoutineScope routines;
  rt::replace_routine("IS_TWO", [](std::span<const rt::Value> args) {
    return rt::Value(rt::arg(args, 0).number() == 2);
  });
  rt::replace_routine("TO_OTHER", [](std::span<const rt::Value>) {
    dbf::select_alias("OTHER");
    return rt::Value(true);
  });
  rt::public_var("F_NAME") = "variable";
  rt::public_var("ONLYVAR") = 5;
  std::string other = make_table("other.dbf", {{"F_NAME", 'C', 5, 0}});
  dbf::select_area(2);
  ASSERT_TRUE(dbf::use(other));
  ASSERT_TRUE(dbf::append_blank());
  dbf::put("F_NAME", "XY");
  dbf::select_area(1);
  const char* conditions[] = {
      "F_NAME = 'AL'",
      "'ALI' = F_NAME",
      "F_NAME == 'ALI'",
      "F_NAME == 'ALI                 '",
      "F_NAME != 'A'",
      "F_NAME = ''",
      "F_NAME = 'AL' .AND. F_GROUP = 1",
      "F_GROUP = 2 .OR. F_NAME = 'C'",
      "IS_TWO(F_GROUP)",
      "TO_OTHER() .AND. F_NAME = 'XY'",
      "M->F_NAME = 'variable'",
      "ONLYVAR = 5 .AND. .NOT. F_NAME = 'B'",
  };
  for (bool exact : {false, true})
    for (const char* text : conditions) {
      SCOPED_TRACE(std::string(text) + (exact ? ", exact" : ""));
      rt::settings().exact = exact;
      std::vector<int> expected, found;
      for (int r = 1; r <= 6; ++r) {
        dbf::select_area(1);
        dbf::go(r);
        if (rt::eval(text).is_true()) expected.push_back(r);
      }
      dbf::select_area(1);
      for (dbf::locate(rt::compile_block(text)); dbf::found(); dbf::continue_locate()) {
        found.push_back(dbf::recno());
        dbf::select_area(1);
      }
      EXPECT_EQ(found, expected);
    }
  rt::settings().exact = false;

  for (const char* text : {"F_NAME = 1", "F_GROUP = 'x'", "F_NAME = 'B' .AND. F_GROUP"}) {
    SCOPED_TRACE(text);
    dbf::select_area(1);
    int gen = 0, sub = 0;
    for (int r = 1; r <= 6 && gen == 0; ++r) {
      dbf::go(r);
      try {
        rt::eval(text);
      } catch (const rt::ErrorThrown& e) {
        gen = e.error.gen_code;
        sub = static_cast<int>(e.error.sub_code.number());
      }
    }
    EXPECT_NE(gen, 0) << "no error evaluated record by record";
    dbf::go(2);
    try {
      dbf::locate(rt::compile_block(text));
      ADD_FAILURE() << "no error from the locate";
    } catch (const rt::ErrorThrown& e) {
      EXPECT_EQ(e.error.gen_code, gen);
      EXPECT_EQ(e.error.sub_code.number(), sub);
    }
    EXPECT_EQ(dbf::current_area(), 1);
    EXPECT_EQ(dbf::recno(), 2);
  }
}

TEST_F(NavigationTest, LocateHonoursTheFilter) {
  dbf::set_filter(rt::compile_block("F_GROUP = 2"));
  dbf::locate(rt::compile_block("F_NAME = 'C' .OR. F_NAME = 'D'"));
  EXPECT_EQ(name(), "CARIM");
  dbf::locate(rt::compile_block("F_NAME = 'A'"));
  EXPECT_FALSE(dbf::found());
}

// A continue without an earlier locate in that area changes nothing and leaves found false, even
// when another area has a locate of its own.
TEST_F(NavigationTest, ContinueWithoutLocateChangesNothing) {
  dbf::locate(rt::compile_block("F_NAME = 'B'"));
  ASSERT_TRUE(dbf::found());
  std::string p = make_table("other.dbf", {{"F_NAME", 'C', 5, 0}});
  dbf::select_area(2);
  ASSERT_TRUE(dbf::use(p));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(dbf::append_blank());
  dbf::go(2);
  dbf::continue_locate();
  EXPECT_FALSE(dbf::found());
  EXPECT_EQ(dbf::recno(), 2);
  EXPECT_FALSE(dbf::eof());
  dbf::select_area(1);
  EXPECT_TRUE(dbf::found());
  EXPECT_EQ(name(), "BADR");
}

TEST_F(NavigationTest, DeleteRecallAndPack) {
  std::string before = bytes(file_);
  dbf::go(2);
  dbf::delete_record();
  dbf::go(4);
  dbf::delete_record();
  dbf::go(5);
  dbf::delete_record();
  dbf::recall();
  EXPECT_FALSE(dbf::deleted());
  EXPECT_EQ(dbf::record_count(), 6);  // deleted records count until the pack
  dbf::go(2);
  EXPECT_TRUE(dbf::deleted());
  dbf::go_top();
  dbf::skip();  // deleted records are visited like any other
  EXPECT_EQ(dbf::recno(), 2);

  dbf::pack();
  EXPECT_EQ(dbf::record_count(), 4);
  EXPECT_EQ(dbf::recno(), 1);
  std::vector<std::string> names;
  for (dbf::go_top(); !dbf::eof(); dbf::skip()) {
    names.push_back(name());
    EXPECT_FALSE(dbf::deleted());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ALI", "ALAA", "AMIN", "DINA"}));
  std::string after = bytes(file_);
  const size_t record = 51;
  EXPECT_EQ(after.size(), before.size() - 2 * record);
  EXPECT_EQ(dbf::get_u32(after.data() + 4), 4u);
  EXPECT_EQ(after.back(), '\x1A');

  // Everything deleted: an empty table that takes new records.
  for (dbf::go_top(); !dbf::eof(); dbf::skip()) dbf::delete_record();
  dbf::pack();
  EXPECT_EQ(dbf::record_count(), 0);
  EXPECT_TRUE(dbf::eof());
  ASSERT_TRUE(dbf::append_blank());
  dbf::put("F_NAME", "NEW");
  dbf::close_all();
  ASSERT_TRUE(dbf::use(file_));
  EXPECT_EQ(dbf::record_count(), 1);
  EXPECT_EQ(name(), "NEW");
}

TEST_F(NavigationTest, PackNeedsExclusiveUse) {
  dbf::close_all();
  ASSERT_TRUE(dbf::use(file_, {}, true));
  ErrorRecorder rec;
  EXPECT_THROW(dbf::pack(), rt::ErrorThrown);
  EXPECT_EQ(rec.last.gen_code, dbf::kErrExclusiveRequired);
  EXPECT_EQ(dbf::record_count(), 6);
}

TEST_F(NavigationTest, NamesResolveToFieldsOfTheCurrentAreaFirst) {
  rt::public_var("F_NAME") = "variable";
  rt::public_var("ONLYVAR") = 5;
  EXPECT_EQ(rt::trim(rt::eval("F_NAME").text()), "ALI");
  EXPECT_EQ(rt::eval("ONLYVAR").number(), 5);
  dbf::skip();
  EXPECT_EQ(rt::trim(rt::eval("f_name").text()), "BADR");

  std::string p = make_table("theday.dbf", {{"F_DAYDATE", 'C', 10, 0}});
  dbf::select_area(2);
  ASSERT_TRUE(dbf::use(p));
  ASSERT_TRUE(dbf::append_blank());
  dbf::put("F_DAYDATE", "2024/05/01");
  EXPECT_EQ(rt::eval("F_NAME").text(), "variable");  // not a field of the current area
  EXPECT_EQ(rt::trim(rt::eval("afrad->f_name").text()), "BADR");
  EXPECT_EQ(rt::eval("AFRAD->F_GROUP").number(), 2);
  EXPECT_EQ(rt::eval("F_DAYDATE").text(), "2024/05/01");

  try {
    rt::eval("nosuch->f_name");
    ADD_FAILURE();
  } catch (const rt::ErrorThrown& e) {
    EXPECT_EQ(e.error.gen_code, rt::kErrNoAlias);
    EXPECT_EQ(e.error.description.text(), "Alias does not exist");
    EXPECT_EQ(e.error.operation, "NOSUCH");
  }
  try {
    rt::eval("afrad->f_nosuch");
    ADD_FAILURE();
  } catch (const rt::ErrorThrown& e) {
    EXPECT_EQ(e.error.gen_code, rt::kErrNoField);
    EXPECT_EQ(e.error.operation, "AFRAD->F_NOSUCH");
  }
}

TEST_F(NavigationTest, AreasAliasesAndSelection) {
  EXPECT_EQ(dbf::alias(), "AFRAD");
  EXPECT_EQ(dbf::area_of("afrad"), 1);
  EXPECT_EQ(dbf::area_of(" Afrad "), 1);
  EXPECT_EQ(dbf::select_free(), 2);
  std::string p = make_table("Days.dbf", {{"A", 'C', 1, 0}});
  ASSERT_TRUE(dbf::use(p, "mydays"));
  EXPECT_EQ(dbf::alias(), "MYDAYS");
  dbf::select_area(0);
  EXPECT_EQ(dbf::current_area(), 3);
  EXPECT_FALSE(dbf::used());
  EXPECT_EQ(dbf::alias(), "");
  {
    ErrorRecorder rec;
    EXPECT_FALSE(dbf::use(p, "AFRAD"));  // the alias is held by area 1
    EXPECT_EQ(rec.last.gen_code, rt::kErrOpen);
    EXPECT_FALSE(dbf::used());
  }
  EXPECT_THROW(dbf::select_alias("nothere"), rt::ErrorThrown);
  dbf::select_alias("MyDays");
  EXPECT_EQ(dbf::current_area(), 2);
  dbf::close_area();
  EXPECT_EQ(dbf::area_of("mydays"), 0);
  EXPECT_EQ(dbf::area_of("afrad"), 1);
  // A name without extension opens the .dbf file.
  ASSERT_TRUE(dbf::use(path("Days")));
  EXPECT_EQ(dbf::alias(), "DAYS");
}

TEST_F(NavigationTest, WorkInAnAreaWithoutTableIsAnError) {
  dbf::select_area(5);
  EXPECT_EQ(dbf::recno(), 0);
  EXPECT_TRUE(dbf::eof());
  EXPECT_FALSE(dbf::found());
  for (auto op : std::vector<std::function<void()>>{
           [] { dbf::get("F_NAME"); }, [] { dbf::put("F_NAME", "x"); }, [] { dbf::append_blank(); },
           [] { dbf::skip(); }, [] { dbf::go_top(); },
           [] { dbf::locate(rt::compile_block(".T.")); }}) {
    try {
      op();
      ADD_FAILURE();
    } catch (const rt::ErrorThrown& e) {
      EXPECT_EQ(e.error.gen_code, rt::kErrNoTable);
    }
  }
}

TEST_F(NavigationTest, EndWorkClosesEveryTable) {
  dbf::select_area(2);
  ASSERT_TRUE(dbf::use(make_table("b.dbf", {{"A", 'C', 1, 0}})));
  rt::run_end_work();
  EXPECT_FALSE(dbf::used());
  dbf::select_area(1);
  EXPECT_FALSE(dbf::used());
}

}  // namespace
}  // namespace dbf_test
