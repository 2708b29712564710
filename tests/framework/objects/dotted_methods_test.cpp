// Dotted reads that call methods: names, argument lists, the self object and the inside-method
// flag, the class chain and parent calls, the default object, and the failures' lines.
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/servers.h"
#include "framework/objects/classes.h"
#include "framework/objects/dotted_expressions.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/console.h"
#include "platform/runtime/eval.h"
#include "tests/framework/objects/objects_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;
using qz_test::MethodCall;

constexpr const char* kObjectNotFound = " ERROR : OBJECT NOT FOUND ";

class DottedMethodsTest : public qz_test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    define_methods("SYS_C1", "B1",
                   {"CONNECT", "SENDDATA", "DATAARRIVAL", "CLOSE", "STARTUP", "SENDVETO",
                    "NEW_CONNECTION", "LISTEN", "UNBOUND"},
                   {"UNBOUND"});
    qz::QZ_NCLASS("VSL3", "", "", "SYS_C1\\B1");
  }
  std::vector<std::string> methods_called() {
    std::vector<std::string> names;
    for (const MethodCall& c : calls) names.push_back(c.method + "@" + c.self);
    return names;
  }
  // Reads `expression` as the program would; true when the program went on after it.
  bool read_goes_on(const std::string& expression) {
    return run([&] { qz::QZ_OOP2(expression); }).finished;
  }
};

TEST_F(DottedMethodsTest, MethodNamesAreComparedWithoutRegardToCaseAndBlanks) {
  struct Case {
    const char* expression;
    MethodCall call;
  };
  const Case cases[] = {
      {"VSL3.STARTUP()", {"SYS_C1\\B1\\STARTUP", "", true, "VSL3"}},
      {"vsl3.startup()", {"SYS_C1\\B1\\STARTUP", "", true, "vsl3"}},
      {" VSL3 .Listen", {"SYS_C1\\B1\\LISTEN", "", true, " VSL3 "}},
      {"VSL3.close ()", {"SYS_C1\\B1\\CLOSE", "", true, "VSL3"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    const rt::Value result = qz::QZ_OOP2(c.expression);
    ASSERT_EQ(calls.size(), 1u) << c.expression;
    EXPECT_EQ(calls[0], c.call) << c.expression;
    EXPECT_EQ(result.text(), c.call.method) << c.expression;  // the method's result
    EXPECT_FALSE(qz::QZ_CASMETHOD()) << c.expression;
    EXPECT_EQ(s().QZ_SERVERS[0].self_object_name, c.call.self) << c.expression;
  }
}

TEST_F(DottedMethodsTest, UnboundMethodAddressIsNoFailure) {
  // The method is found, but its address binds nothing: a blank after the point stays in it.
  for (const char* expression : {"VSL3.UNBOUND()", "VSL3. STARTUP()"}) {
    EXPECT_TRUE(read_goes_on(expression)) << expression;
    EXPECT_TRUE(calls.empty()) << expression;
  }
  EXPECT_TRUE(rt::console_lines().empty());
  EXPECT_EQ(s().QZ_SERVERS[0].self_object_name, "VSL3");
  EXPECT_FALSE(qz::QZ_CASMETHOD());
}

TEST_F(DottedMethodsTest, ArgumentListTravelsUnchangedIntoTheCallText) {
  rt::public_var("N") = 41;
  struct Case {
    const char* expression;
    const char* args;
  };
  const Case cases[] = {
      {"VSL3.SENDDATA(1, 'a')", "1,a"},
      {"VSL3.SENDDATA( N + 1 )", "42"},
      {"VSL3.SENDDATA(LEN('abc'), (2))", "3,2"},  // a "(" of its own: the name is before the first
  };
  for (const Case& c : cases) {
    calls.clear();
    qz::QZ_OOP2(c.expression);
    ASSERT_EQ(calls.size(), 1u) << c.expression;
    EXPECT_EQ(calls[0].method, "SYS_C1\\B1\\SENDDATA") << c.expression;
    EXPECT_EQ(calls[0].args, c.args) << c.expression;
  }
  // The method's own binding with an empty argument list takes the list in its place.
  rt::define_routine("KEBSLC5", [this](std::span<const rt::Value> args) -> rt::Value {
    calls.push_back({"KEBSLC5", std::to_string(args.size()), qz::QZ_CASMETHOD(), ""});
    return {};
  });
  calls.clear();
  code_mode();
  qz::QZ_NEWCIRCUIT("SYS_C9");
  qz::QZ_NEWBRANCH("B1");
  qz::QZ_NRESIS("STARTUP");
  qz::QZ_NEWR("kebSLC5()", "Circuits\\SYS_C9\\B1\\STARTUP");
  qz::QZ_NCLASS("K9", "", "", "SYS_C9\\B1");
  qz::QZ_OOP2("K9.STARTUP('x', 'y')");
  EXPECT_EQ(calls, (std::vector<MethodCall>{{"KEBSLC5", "2", true, ""}}));
}

TEST_F(DottedMethodsTest, PointInsideAnArgumentListCutsTheExpressionThere) {
  // "SENDDATA('a" becomes a middle part (no attribute: passed over), "b')" the last part.
  EXPECT_FALSE(read_goes_on("VSL3.SENDDATA('a.b')"));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(rt::console_lines(), Lines{"Error : Method b') Not Found"});
}

TEST_F(DottedMethodsTest, ThisNamesTheObjectOfTheLastMethodCall) {
  EXPECT_FALSE(read_goes_on("THIS.STARTUP()"));  // before the server's first method call
  EXPECT_EQ(rt::console_lines(), Lines{kObjectNotFound});
  qz::QZ_OOP2("VSL3.STARTUP()");
  qz::QZ_OOP2("this.LISTEN()");      // outside any method, after the call returned
  qz::QZ_OOP2(" ThisObj .CLOSE()");  // keywords are trimmed and upper-cased
  EXPECT_EQ(methods_called(), (Lines{"SYS_C1\\B1\\STARTUP@VSL3", "SYS_C1\\B1\\LISTEN@VSL3",
                                     "SYS_C1\\B1\\CLOSE@VSL3"}));
}

TEST_F(DottedMethodsTest, NestedCallLeavesTheFlagFalseAndTheSelfObjectOnTheOtherObject) {
  define_methods("CB", "B", {"M2"});
  qz::QZ_NCLASS("KB", "", "", "CB\\B");
  qz::QZ_NOBJECT("B", "KB");
  qz::QZ_NOBJECT("A", "VSL3");
  std::vector<bool> flags;
  on_call("SYS_C1\\B1\\STARTUP", [&]() -> rt::Value {
    flags.push_back(qz::QZ_CASMETHOD());
    qz::QZ_OOP2("B.M2()");
    flags.push_back(qz::QZ_CASMETHOD());  // not put back to true
    qz::QZ_OOP2("THIS.M2()");             // THIS names B for the rest of A's method
    return "done";
  });
  EXPECT_EQ(qz::QZ_OOP2("A.STARTUP()").text(), "done");
  EXPECT_EQ(flags, (std::vector<bool>{true, false}));
  EXPECT_EQ(methods_called(), (Lines{"SYS_C1\\B1\\STARTUP@A", "CB\\B\\M2@B", "CB\\B\\M2@B"}));
  EXPECT_EQ(s().QZ_SERVERS[0].self_object_name, "A");  // set again after A's method returned
  EXPECT_FALSE(qz::QZ_CASMETHOD());
}

// A method that calls itself through a dotted expression without end stops in the run-time's
// depth error; unwound, the server is out of any method, on the object called, as after a call
// that returned, and the next method call runs as before.
TEST_F(DottedMethodsTest, MethodCallingItselfWithoutEndEndsInTheDepthError) {
  qz::QZ_NOBJECT("A", "VSL3");
  on_call("SYS_C1\\B1\\STARTUP", [] { return qz::QZ_OOP2("A.STARTUP()"); });
  try {
    qz::QZ_OOP2("A.STARTUP()");
    ADD_FAILURE() << "the calls ended";
  } catch (const rt::ErrorThrown& e) {
    EXPECT_EQ(e.error.gen_code, rt::kErrCallDepth);
  }
  EXPECT_EQ(calls.size(), rt::kMaxCallDepth);
  EXPECT_FALSE(qz::QZ_CASMETHOD());
  EXPECT_EQ(s().QZ_SERVERS[0].self_object_name, "A");
  EXPECT_EQ(rt::stack_depth(), 0u);
  calls.clear();
  EXPECT_EQ(qz::QZ_OOP2("VSL3.LISTEN()").text(), "SYS_C1\\B1\\LISTEN");
  EXPECT_EQ(methods_called(), Lines{"SYS_C1\\B1\\LISTEN@VSL3"});
}

TEST_F(DottedMethodsTest, DefaultObjectStandsBeforeALeadingPoint) {
  qz::QZ_WITHOBJ(" VSL3 ");
  qz::QZ_OOP2(".STARTUP()");
  EXPECT_EQ(methods_called(), Lines{"SYS_C1\\B1\\STARTUP@VSL3"});
  qz::QZ_EWITHOBJECT();
  EXPECT_FALSE(read_goes_on(".STARTUP()"));
  EXPECT_EQ(rt::console_lines(), Lines{kObjectNotFound});
  rt::console_reset();
  qz::QZ_WITHOBJ("NOBODY");  // stored with id 0; the read finds no object of that name
  EXPECT_EQ(s().QZ_SERVERS[0].default_object_id, 0);
  EXPECT_FALSE(read_goes_on(".STARTUP()"));
  EXPECT_EQ(rt::console_lines(), Lines{kObjectNotFound});
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DottedMethodsTest, ExpressionOfOnePartReadsNilAndAssignsNothing) {
  for (const char* expression : {"VSL3", "", "STARTUP()", "NOBODY"}) {
    EXPECT_TRUE(qz::QZ_OOP2(expression).is_nil()) << expression;
    qz::QZ_OOP1(expression, 1);
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(rt::console_lines().empty());
  EXPECT_TRUE(qz::object_tables().QZ_OBJECTS[0].attributes.empty());
}

TEST_F(DottedMethodsTest, NamesHoldingPointsOrParenthesesNeverCrash) {
  qz::QZ_NCLASS("K(", "", "", "SYS_C1\\B1");  // its class object's CLASSINIT is passed over
  qz::QZ_OOP2("K(.LISTEN()");
  EXPECT_EQ(methods_called(), Lines{"SYS_C1\\B1\\LISTEN@K("});
  // "K.X.CLASSINIT()": no object K.
  EXPECT_FALSE(run([] { qz::QZ_NCLASS("K.X", "", "", "SYS_C1\\B1"); }).finished);
  EXPECT_EQ(rt::console_lines(), Lines{kObjectNotFound});
}

// The class chain: C's parent P stands after it, P's parent G before both.
class ClassChainTest : public DottedMethodsTest {
 protected:
  void SetUp() override {
    DottedMethodsTest::SetUp();
    define_methods("GC", "B", {"M", "G_ONLY", "P_AND_G"});
    define_methods("CC", "B", {"M", "INIT"});
    define_methods("PC", "B", {"M", "P_ONLY", "P_AND_G"});
    add_class_record("G", "", "", "GC\\B");
    add_class_record("C", " p ", "", "CC\\B");
    add_class_record("P", "G", "", "PC\\B");
    calls.clear();
    qz::QZ_NOBJECT("X", "C");
  }
};

TEST_F(ClassChainTest, MethodsAreTakenFromTheFirstClassOfTheChainThatHasThem) {
  EXPECT_EQ(methods_called(), Lines{"CC\\B\\INIT@X"});
  calls.clear();
  for (const char* expression : {"X.M()", "X.P_ONLY()", "X.G_ONLY()", "X.P_AND_G()"})
    qz::QZ_OOP2(expression);
  EXPECT_EQ(methods_called(),
            (Lines{"CC\\B\\M@X", "PC\\B\\P_ONLY@X", "GC\\B\\G_ONLY@X", "PC\\B\\P_AND_G@X"}));
}

TEST_F(ClassChainTest, ParentCallPassesOverTheFirstMatch) {
  on_call("CC\\B\\M", [] { return qz::QZ_OOP2("MYSUPER.M()"); });
  calls.clear();
  EXPECT_EQ(qz::QZ_OOP2("X.M()").text(), "PC\\B\\M");
  EXPECT_EQ(methods_called(), (Lines{"CC\\B\\M@X", "PC\\B\\M@X"}));
  // Always the second match of the object's chain, whichever class's method asks.
  on_call("PC\\B\\P_ONLY", [] { return qz::QZ_OOP2(" mysuper .m()"); });
  on_call("CC\\B\\M", {});
  calls.clear();
  qz::QZ_OOP2("X.P_ONLY()");
  EXPECT_EQ(methods_called(), (Lines{"PC\\B\\P_ONLY@X", "PC\\B\\M@X"}));
  calls.clear();
  qz::QZ_OOP2("MYSUPER.P_AND_G()");  // outside any method: on the self object, X
  EXPECT_EQ(methods_called(), Lines{"GC\\B\\P_AND_G@X"});
  calls.clear();
  EXPECT_TRUE(read_goes_on("MYSUPER.INIT()"));  // no ancestor has INIT: nothing happens
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(rt::console_lines().empty());
  EXPECT_FALSE(read_goes_on("MYSUPER.P_ONLY()"));  // only one class has it
  EXPECT_EQ(rt::console_lines(), Lines{"Error : Method P_ONLY() Not Found"});
}

TEST_F(ClassChainTest, ParentCallOnAClassWithoutParentPassesOverItsOwnMethod) {
  qz::QZ_OOP2("VSL3.STARTUP()");
  calls.clear();
  EXPECT_FALSE(read_goes_on("MYSUPER.STARTUP()"));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(rt::console_lines(), Lines{"Error : Method STARTUP() Not Found"});
}

// A class that is its own ancestor, or classes that are each other's, end the chain, but not
// before a later class bearing a parent's name: X's parent W names X as its parent, and a later
// class also named W has no parent and holds M, which the first scan, from W, takes.
TEST_F(ClassChainTest, AncestorCyclesEndTheChainAfterEveryClassOfTheirNames) {
  define_methods("AC", "B", {"A_M"});
  define_methods("BC", "B", {"B_M"});
  define_methods("WC", "B", {"W_ONLY"});
  define_methods("XC", "B", {"X_ONLY"});
  define_methods("W2C", "B", {"M"});
  add_class_record("SELF", "self", "", "AC\\B");
  add_class_record("A", "B", "", "AC\\B");
  add_class_record("B", "A", "", "BC\\B");
  add_class_record("W", "X", "", "WC\\B");
  add_class_record("X", "W", "", "XC\\B");
  add_class_record("W", "", "", "W2C\\B");
  qz::QZ_NOBJECT("S", "SELF");
  qz::QZ_NOBJECT("Y", "A");
  qz::QZ_NOBJECT("O", "X");
  calls.clear();
  for (const char* expression : {"S.A_M()", "Y.B_M()", "O.M()", "O.W_ONLY()", "O.X_ONLY()"})
    qz::QZ_OOP2(expression);
  EXPECT_EQ(methods_called(), (Lines{"AC\\B\\A_M@S", "BC\\B\\B_M@Y", "W2C\\B\\M@O",
                                     "WC\\B\\W_ONLY@O", "XC\\B\\X_ONLY@O"}));
  for (const std::string object : {"Y", "O"}) {
    rt::console_reset();
    EXPECT_FALSE(read_goes_on(object + ".NONE()")) << object;  // the complete chain has no NONE
    EXPECT_EQ(rt::console_lines(), Lines{"Error : Method NONE() Not Found"}) << object;
  }
}

TEST_F(ClassChainTest, ObjectWhoseClassWasRemovedHasNoMembers) {
  qz::QZ_DELCLASS("C");
  EXPECT_TRUE(read_goes_on("X.INIT()"));
  EXPECT_TRUE(rt::console_lines().empty());
  EXPECT_FALSE(read_goes_on("X.M()"));
  EXPECT_EQ(rt::console_lines(), Lines{"Error : Method M() Not Found"});
}

// Every failure writes its lines, ends the program at once through the quit request with exit
// code 0, and the end work closes the open tables.
TEST_F(ClassChainTest, FailuresWriteTheirLinesAndEndTheProgramWithCodeZero) {
  // The class object's CLASSINIT already walks the chain.
  EXPECT_FALSE(run([] { qz::QZ_NCLASS("ORPHAN", "LOST", "", "CC\\B"); }).finished);
  EXPECT_EQ(rt::console_lines(),
            (Lines{" Error Mother Class not found ! ", " Mother Class Name :- LOST"}));
  struct Case {
    const char* what;
    std::function<void()> body;
    Lines lines;
  };
  const Case cases[] = {
      {"object", [] { qz::QZ_OOP2("NOBODY.M()"); }, {kObjectNotFound}},
      {"object in an assignment", [] { qz::QZ_OOP1("NOBODY.M", 1); }, {kObjectNotFound}},
      {"parent",
       [] { qz::QZ_OOP2("ORPHAN.M()"); },
       {" Error Mother Class not found ! ", " Mother Class Name :- LOST"}},
      {"parent in an assignment",
       [] { qz::QZ_OOP1("ORPHAN.A", 1); },
       {" Error Mother Class not found ! ", " Mother Class Name :- LOST"}},
      {"method", [] { qz::QZ_OOP2("X.NONE( 1 )"); }, {"Error : Method NONE( 1 ) Not Found"}},
      {"attribute", [] { qz::QZ_OOP1("X. M ", 1); }, {"Error : Attribute  M  Not Found"}},
      {"class", [] { qz::QZ_NOBJECT("Z", "NOCLASS"); }, {"Error : class not found"}},
      {"by call text", [] { rt::eval("QZ_OOP2('X.NONE')"); }, {"Error : Method NONE Not Found"}},
  };
  const test::TempFolder dir("objects");
  const std::string table = (dir / "t.dbf").string();
  ASSERT_TRUE(dbf::Table::create(table, {{.name = "F", .type = 'C', .length = 5}}));
  dbf::install();
  for (const Case& c : cases) {
    rt::console_reset();
    calls.clear();
    ASSERT_TRUE(dbf::use(table, "T"));
    const qz_test::RunEnd end = run(c.body);
    EXPECT_EQ(end.exit_code, 0) << c.what;
    EXPECT_FALSE(end.finished) << c.what;
    EXPECT_EQ(rt::console_lines(), c.lines) << c.what;
    EXPECT_TRUE(calls.empty()) << c.what;
    EXPECT_EQ(dbf::area_of("T"), 0) << c.what;  // closed by the end work
  }
}

}  // namespace
