/*
 * Tests calls by address. QZ_NEWR binds a call text to an address under the active server number
 * QZ_AS. QZ_CALLR finds the first binding whose address matches trimmed and regardless of case,
 * then evaluates its call text with any argument tail taken from the address. QZ_GRFUNC returns
 * the bound call text, matching regardless of case but untrimmed, and calls nothing. The fixture
 * defines routines that record each call with its arguments and binds the main procedure on server
 * 1. Later tests add a second server, endless chains that must unwind through the depth error, and
 * a saved work area selected before the call.
 */
#include "framework/core/call_by_address.h"

#include <filesystem>
#include <string>
#include <vector>

#include "framework_fixture.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/routines.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* kMainAddress = "Circuits\\Main\\Main\\Main";

// Records every call of the routines it defines, with the arguments' type codes and texts.
class CallByAddressTest : public qz_test::FrameworkTest {
 protected:
  // Server1 is created before the binding so the binding is made under server 1. Each routine
  // returns "<name> result", which lets a test tell which routine ran.
  void SetUp() override {
    FrameworkTest::SetUp();
    for (const char* name : {"R8555908324_1", "FOO", "FIRST", "SECOND", "KEBSLC1"})
      rt::define_routine(name, [this, name](std::span<const rt::Value> args) -> rt::Value {
        std::string call = std::string(name) + "(";
        // Argument texts are joined with no separator, numbers are written as integers and other
        // values as "?". So FOO(x, (y)) with x "one" and y 2 records "FOO(one2)".
        for (const rt::Value& a : args)
          call += a.is_text() ? a.text() : a.is_number() ? std::to_string(a.integer()) : "?";
        calls.push_back(call + ")");
        return std::string(name) + " result";
      });
    qz::QZ_NEWSERVER("Server1", "Slave", "000");
    qz::QZ_NEWR("R8555908324_1()", kMainAddress);
  }

  std::vector<std::string> calls;
};

// Spaces around the address and its case are ignored, but the whole address must match. A prefix
// or a longer address calls nothing, so only the first two calls are recorded.
TEST_F(CallByAddressTest, AddressIsComparedTrimmedAndWithoutRegardToCase) {
  rt::Value result = qz::QZ_CALLR("circuits\\main\\main\\main ");
  EXPECT_EQ(result.text(), "R8555908324_1 result");
  EXPECT_EQ(calls, std::vector<std::string>{"R8555908324_1()"});
  EXPECT_EQ(qz::QZ_CALLR("  CIRCUITS\\MAIN\\MAIN\\MAIN").text(), "R8555908324_1 result");
  EXPECT_TRUE(qz::QZ_CALLR("Circuits\\Main\\Main").is_nil());  // no begins-with
  EXPECT_TRUE(qz::QZ_CALLR("Circuits\\Main\\Main\\Main\\X").is_nil());
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(CallByAddressTest, GrfuncComparesUntrimmed) {
  EXPECT_TRUE(qz::QZ_GRFUNC("circuits\\main\\main\\main ").is_nil());
  EXPECT_TRUE(qz::QZ_GRFUNC(" CIRCUITS\\MAIN\\MAIN\\MAIN").is_nil());
  EXPECT_EQ(qz::QZ_GRFUNC("CIRCUITS\\MAIN\\MAIN\\MAIN").text(), "R8555908324_1()");
  EXPECT_EQ(rt::eval("QZ_GRFUNC('circuits\\main\\main\\main')").text(), "R8555908324_1()");
  // The lookup does not cut the address at "(" as QZ_CALLR does, so the parentheses stay part of
  // the compared text and no binding matches.
  EXPECT_TRUE(qz::QZ_GRFUNC("CIRCUITS\\MAIN\\MAIN\\MAIN()").is_nil());  // not split at "("
  EXPECT_TRUE(calls.empty());                                           // a lookup only
}

// An address with no binding gives nil rather than an error. So does the empty address, and so
// does the main address once QZ_ON has run and the server has been made again.
TEST_F(CallByAddressTest, UnboundAddressCallsNothing) {
  EXPECT_TRUE(qz::QZ_CALLR("Circuits\\Nothing").is_nil());
  EXPECT_TRUE(qz::QZ_CALLR("").is_nil());
  qz::QZ_ON();
  qz::QZ_NEWSERVER("Server1", "Slave", "000");
  EXPECT_TRUE(qz::QZ_CALLR(kMainAddress).is_nil());  // empty table
  EXPECT_TRUE(calls.empty());
}

// If the address has a "(", the text from there on, without trailing spaces, takes the place of
// the call text's "()". An empty call text gets the tail alone. Without a tail the call text is
// unchanged. For example, "FOO()" with "Circuits\A\B\C  ( 1, 2 )  " gives "FOO( 1, 2 )". An
// unbalanced tail such as "(" is passed through as it is.
TEST_F(CallByAddressTest, ArgumentTailReplacesTheEmptyArgumentList) {
  struct Case {
    const char* call_text;
    const char* address;
    const char* evaluated;
  };
  const Case cases[] = {
      {"FOO()", "Circuits\\A\\B\\C(x, (y))", "FOO(x, (y))"},  // the tail starts at the first "("
      {"FOO(1)", "Circuits\\A\\B\\C", "FOO(1)"},
      {"FOO()", "Circuits\\A\\B\\C  ( 1, 2 )  ", "FOO( 1, 2 )"},
      {"FOO()", "X()", "FOO()"},
      {"FOO()", "X(", "FOO("},
      {"()", "X('a')", "('a')"},
      {"", "X(1)", "(1)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qz::call_text_with_tail(c.call_text, c.address), c.evaluated) << c.address;
  // Everything before the first "(" is the address that is looked up.
  EXPECT_EQ(qz::address_without_tail("Circuits\\A\\B\\C(x, (y))"), "Circuits\\A\\B\\C");
}

// Tail arguments are evaluated when QZ_CALLR runs, so the privates set here supply x as "one" and
// (y) as 2. The third call reaches QZ_CALLR through the evaluator, with a string literal as its
// tail.
TEST_F(CallByAddressTest, TailArgumentsAreEvaluatedInTheCallersNames) {
  qz::QZ_NEWR("FOO()", "Circuits\\A\\B\\C");
  qz::QZ_NEWR("FOO(1)", "Circuits\\A\\B\\D");
  rt::set_private("x", "one");
  rt::set_private("y", 2);
  qz::QZ_CALLR("circuits\\a\\b\\c (x, (y))");
  qz::QZ_CALLR("Circuits\\A\\B\\D");
  rt::eval("QZ_CALLR('Circuits\\A\\B\\C(\"lit\")')");
  EXPECT_EQ(calls, (std::vector<std::string>{"FOO(one2)", "FOO(1)", "FOO(lit)"}));
}

// Bindings are searched in the order they were made. "X " and "x" both match "X" once trimmed, and
// FIRST was bound first, so FIRST is the one called. Likewise the fixture's main binding is found
// before SECOND's spaced, lower-case form of the same address.
TEST_F(CallByAddressTest, FirstBindingOfAnAddressWins) {
  qz::QZ_NEWR("FIRST()", "X ");
  qz::QZ_NEWR("SECOND()", "x");
  qz::QZ_NEWR("SECOND()", " circuits\\main\\main\\main ");
  qz::QZ_CALLR("X");
  qz::QZ_CALLR(kMainAddress);
  EXPECT_EQ(calls, (std::vector<std::string>{"FIRST()", "R8555908324_1()"}));
  // Untrimmed, "X " and "x" are different addresses: the lookup finds the second binding.
  EXPECT_EQ(qz::QZ_GRFUNC("X").text(), "SECOND()");
  // "x " equals "X " only when case is ignored, so the untrimmed lookup finds the first binding.
  EXPECT_EQ(qz::QZ_GRFUNC("x ").text(), "FIRST()");
}

// Under the new server 2, server 1's binding is invisible to both calls and lookups. Binding the
// same address again adds a second entry owned by server 2. Setting QZ_AS back to 1 reaches the
// fixture's routine, which is why calls show FOO before R8555908324_1.
TEST_F(CallByAddressTest, BindingOfServerOneIsUnseenFromServerTwo) {
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  EXPECT_TRUE(qz::QZ_CALLR(kMainAddress).is_nil());
  EXPECT_TRUE(qz::QZ_GRFUNC(kMainAddress).is_nil());
  qz::QZ_NEWR("FOO()", kMainAddress);  // server 2's own binding of the same address
  qz::QZ_CALLR(kMainAddress);
  rt::assign("QZ_AS", 1);
  qz::QZ_CALLR(kMainAddress);
  EXPECT_EQ(calls, (std::vector<std::string>{"FOO()", "R8555908324_1()"}));
  EXPECT_EQ(s().QZ_RESISTANCES.entries()[1].server, 2);
}

// QZ_AS is kept as the number it holds: a binding or idle entry made under one value of it is
// found under that value only, however large or fractional.
TEST_F(CallByAddressTest, BindingsOfDifferentActiveNumbersNeverMeet) {
  // The cases include fractions, numbers beyond the range of a 64-bit integer, and negatives.
  // After the loop, QZ_AS 1 matches none of the "Odd" bindings.
  const std::pair<double, double> kCases[] = {{1.5, 2.5}, {1e20, 3e20}, {-1, -2}};
  for (auto [made_under, other] : kCases) {
    SCOPED_TRACE(made_under);
    rt::assign("QZ_AS", made_under);
    qz::QZ_NEWR("FOO()", "Odd");
    qz::QZ_ADDRES("Odd");
    EXPECT_EQ(s().QZ_IDLE.back().server, made_under);
    rt::assign("QZ_AS", other);
    EXPECT_TRUE(qz::QZ_GRFUNC("Odd").is_nil());
    rt::assign("QZ_AS", made_under);
    EXPECT_EQ(qz::QZ_GRFUNC("Odd").text(), "FOO()");
  }
  rt::assign("QZ_AS", 1);
  EXPECT_TRUE(qz::QZ_GRFUNC("Odd").is_nil());
}

// The routine named in the bound text is found regardless of case, so "kebSLC1()" runs the routine
// defined as KEBSLC1.
TEST_F(CallByAddressTest, RoutineIsFoundWithoutRegardToCase) {
  qz::QZ_NEWR("kebSLC1()", "SYS");
  EXPECT_EQ(qz::QZ_CALLR("sys").text(), "KEBSLC1 result");
}

// A bound text naming no defined routine is not turned into nil. The run-time's error reaches the
// caller with kErrNoFunc and the routine name, without its parentheses, as the operation.
TEST_F(CallByAddressTest, BoundTextNamingNoRoutineRaisesTheRunTimeError) {
  qz::QZ_NEWR("NOSUCH()", "Broken");
  try {
    qz::QZ_CALLR("Broken");
    FAIL() << "no error";
  } catch (const rt::ErrorThrown& e) {
    EXPECT_EQ(e.error.gen_code, rt::kErrNoFunc);
    EXPECT_EQ(e.error.operation, "NOSUCH");
  }
}

// All 1,000 bindings are made under server 1, before Server2 is created, so QZ_AS has to be set
// back to 1 to find "grown999". The table then holds 1,002 entries: the fixture's main binding,
// GROWS, and the 1,000 grown ones.
TEST_F(CallByAddressTest, RoutineMayBindAndCallByAddressWhileItRuns) {
  rt::define_routine("GROWS", [](std::span<const rt::Value>) -> rt::Value {
    for (int i = 0; i < 1000; ++i) qz::QZ_NEWR("FOO()", "Grown" + std::to_string(i));
    qz::QZ_NEWSERVER("Server2", "Slave", "000");  // changes QZ_AS for the caller too
    rt::assign("QZ_AS", 1);
    return qz::QZ_CALLR("grown999");
  });
  qz::QZ_NEWR("GROWS()", "Grows");
  EXPECT_EQ(qz::QZ_CALLR("Grows").text(), "FOO result");
  EXPECT_EQ(s().QZ_RESISTANCES.size(), 1002u);
  EXPECT_EQ(calls, std::vector<std::string>{"FOO()"});
}

TEST_F(CallByAddressTest, RegisteredOperationsAreReachedByCallText) {
  rt::eval("QZ_NEWR('FOO(7)', 'Circuits\\B\\B\\B')");
  EXPECT_EQ(rt::eval("QZ_CALLR('circuits\\b\\b\\b')").text(), "FOO result");
  rt::eval("QZ_ADDRES('WIN32EVENTS')");
  rt::eval("QZ_SMSR('Circuits\\B\\B\\B')");
  EXPECT_EQ(calls, std::vector<std::string>{"FOO(7)"});
  EXPECT_EQ(s().QZ_IDLE.size(), 1u);
  EXPECT_EQ(s().QZ_SERVERS[0].main_resistance, "Circuits\\B\\B\\B");
}

// A chain of calls by address that never ends stops in the run-time's depth error, whichever way
// it goes round: a call text calling its own address, a bound routine calling its address or its
// own name, two addresses calling each other. Every level unwinds, and the next call by address
// runs as before.
TEST_F(CallByAddressTest, EndlessCallsByAddressEndInTheDepthError) {
  // Each chain ends in the depth error and is expected to leave the stack, the call depth and the
  // active server number as they were. The main address must then still call its routine normally.
  rt::define_routine("BY_ADDRESS", [](std::span<const rt::Value>) -> rt::Value {
    return qz::QZ_CALLR("Circuits\\R\\R\\ROUTINE");
  });
  rt::define_routine("BY_NAME",
                     [](std::span<const rt::Value>) -> rt::Value { return rt::eval("BY_NAME()"); });
  qz::QZ_NEWR("QZ_CALLR('Circuits\\S\\S\\SELF')", "Circuits\\S\\S\\SELF");
  qz::QZ_NEWR("BY_ADDRESS()", "Circuits\\R\\R\\ROUTINE");
  qz::QZ_NEWR("BY_NAME()", "Circuits\\N\\N\\NAME");
  qz::QZ_NEWR("QZ_CALLR('Circuits\\Y\\Y\\Y')", "Circuits\\X\\X\\X");
  qz::QZ_NEWR("QZ_CALLR('Circuits\\X\\X\\X')", "Circuits\\Y\\Y\\Y");
  for (const char* address : {"Circuits\\S\\S\\SELF", "Circuits\\R\\R\\ROUTINE",
                              "Circuits\\N\\N\\NAME", "Circuits\\X\\X\\X"}) {
    SCOPED_TRACE(address);
    try {
      qz::QZ_CALLR(address);
      ADD_FAILURE() << "the calls ended";
    } catch (const rt::ErrorThrown& e) {
      EXPECT_EQ(e.error.gen_code, rt::kErrCallDepth);
      EXPECT_EQ(e.error.description.text(), "Calls nested too deep");
    }
    EXPECT_EQ(rt::stack_depth(), 0u);
    EXPECT_EQ(rt::call_depth(), 0u);
    EXPECT_EQ(s().active_number(), 1);
    calls.clear();
    EXPECT_EQ(qz::QZ_CALLR(kMainAddress).text(), "R8555908324_1 result");
    EXPECT_EQ(calls, std::vector<std::string>{"R8555908324_1()"});
  }
}

// The saved work area: a handler called during the mailbox poll sees the program's own table.
class SavedWorkAreaTest : public CallByAddressTest {
 protected:
  // Two tables of three blank records each are opened. afrad is left at record 1, and qz2 is
  // selected last at record 2, so the current area differs from the saved one the tests set. WHERE
  // records the selected alias and record number seen at call time, with the alias upper-cased as
  // "AFRAD 3" shows.
  void SetUp() override {
    CallByAddressTest::SetUp();
    for (const char* name : {"afrad", "qz2"}) {
      const std::string file = (dir_ / (std::string(name) + ".dbf")).string();
      ASSERT_TRUE(dbf::Table::create(file, {dbf::FieldDef{"F_NAME", 'C', 10}}));
      dbf::select_free();
      ASSERT_TRUE(dbf::use(file, name));
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(dbf::append_blank());
    }
    dbf::select_alias("afrad");
    dbf::go(1);
    dbf::select_alias("qz2");
    dbf::go(2);
    rt::define_routine("WHERE", [this](std::span<const rt::Value>) -> rt::Value {
      calls.push_back(dbf::alias() + " " + std::to_string(dbf::recno()));
      return {};
    });
    qz::QZ_NEWR("WHERE()", "Where");
  }
  void TearDown() override {
    dbf::close_all();
    CallByAddressTest::TearDown();
  }
  test::TempFolder dir_{"qz_area"};
};

// With the valid flag set, QZ_CALLR selects the saved alias and moves to saved record 3 before
// calling. QZ_GRFUNC selects the saved area too, even though it calls nothing.
TEST_F(SavedWorkAreaTest, ValidSavedAreaIsSelectedBeforeTheCall) {
  qz::SystemMemoryRecord& m = s().QZ_SYSMEM;
  m.saved_area_valid = true;
  m.saved_alias = "afrad";
  m.saved_recno = 3;
  qz::QZ_CALLR("Where");
  EXPECT_EQ(calls, std::vector<std::string>{"AFRAD 3"});

  dbf::select_alias("qz2");
  EXPECT_TRUE(qz::QZ_GRFUNC("WHERE").is_text());  // the lookup restores it as well
  EXPECT_EQ(dbf::alias(), "AFRAD");
}

// A cleared valid flag with an alias, and a set flag with an empty alias, both leave qz2 at record
// 2 selected.
TEST_F(SavedWorkAreaTest, InvalidOrEmptySavedAreaLeavesTheCurrentArea) {
  qz::SystemMemoryRecord& m = s().QZ_SYSMEM;
  m.saved_alias = "afrad";
  m.saved_recno = 3;
  qz::QZ_CALLR("Where");  // slot 42 false
  m.saved_area_valid = true;
  m.saved_alias = "";
  qz::QZ_CALLR("Where");
  EXPECT_EQ(calls, (std::vector<std::string>{"QZ2 2", "QZ2 2"}));
}

}  // namespace
