// Dotted reads and assignments of attributes: the attribute names from the element store, the
// values in the object's own record, object references between objects, and QZ_HOOP2.
#include <limits>
#include <string>
#include <vector>

#include "framework/core/servers.h"
#include "framework/objects/classes.h"
#include "framework/objects/dotted_expressions.h"
#include "framework/objects/member_names.h"
#include "platform/runtime/console.h"
#include "platform/runtime/eval.h"
#include "tests/framework/objects/objects_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;
using qz_test::MethodCall;

constexpr const char* kObjectNotFound = " ERROR : OBJECT NOT FOUND ";
const Names kVsl3Attributes = {"Socket_Address", "Socket_Port", "DATASTR", "Feedback", "MultiSend"};

class DottedAttributesTest : public qz_test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    define_subshell("DATA", "L", "S", kVsl3Attributes);
    rt::eval("QZ_NEWVAR('BLOCK', 2)");  // a data block: no attribute
    define_methods("SYS_C1", "B1",
                   {"CONNECT", "SENDDATA", "DATAARRIVAL", "CLOSE", "STARTUP", "SENDVETO",
                    "NEW_CONNECTION", "LISTEN"},
                   {"STARTUP"});
    rt::define_routine("KEBSLC5", [this](std::span<const rt::Value> args) -> rt::Value {
      const qz::ServerRecord& server = s().QZ_SERVERS[0];
      calls.push_back(
          {"KEBSLC5", std::to_string(args.size()), server.inside_method, server.self_object_name});
      return "started";
    });
    qz::QZ_NEWR("kebSLC5()", "Circuits\\SYS_C1\\B1\\STARTUP");
    qz::QZ_NCLASS("VSL3", "", "DATA:L:S", "SYS_C1\\B1");
  }

  // Defines the atom, shell and subshell in data mode, with a variable electron per name.
  static void define_subshell(const std::string& atom, const std::string& shell,
                              const std::string& subshell, const Names& variables) {
    data_mode();
    rt::eval("QZ_NEWATOM('" + atom + "')");
    rt::eval("QZ_NEWSHELL('" + shell + "')");
    rt::eval("QZ_NEWSUBSHELL('" + subshell + "')");
    for (const std::string& name : variables) rt::eval("QZ_NEWVAR('" + name + "', 1)");
  }
  static void data_mode() {
    rt::public_var("QZ_FLAG") = 1;
    rt::public_var("QZ_FLAG2") = 1;
    rt::public_var("QZ_FLAG3") = 0;
  }

  qz::ObjectRecord& object(size_t i) { return qz::object_tables().QZ_OBJECTS[i]; }
  // Runs `body` as the program; true when the program went on after it.
  bool goes_on(const std::function<void()>& body) { return run(body).finished; }
};

TEST_F(DottedAttributesTest, WorkedReadOfStartup) {
  EXPECT_EQ(qz::QZ_HOOP2("DATA:L:S"), kVsl3Attributes);
  EXPECT_EQ(qz::QZ_HOOP3("SYS_C1\\B1")[4], "STARTUP");
  calls.clear();
  EXPECT_EQ(qz::QZ_OOP2("VSL3.STARTUP()").text(), "started");
  EXPECT_EQ(calls, (std::vector<MethodCall>{{"KEBSLC5", "0", true, "VSL3"}}));
  EXPECT_FALSE(qz::QZ_CASMETHOD());
  EXPECT_EQ(s().QZ_SERVERS[0].self_object_name, "VSL3");
  EXPECT_TRUE(object(0).attributes.empty());  // a read changes no attribute value
}

TEST_F(DottedAttributesTest, FeedbackIsTakenAsAMethodUntilItHasAValue) {
  EXPECT_FALSE(goes_on([] { qz::QZ_OOP2("VSL3.FEEDBACK"); }));
  EXPECT_EQ(rt::console_lines(), Lines{"Error : Method FEEDBACK Not Found"});

  qz::QZ_OOP1("VSL3.FEEDBACK", false);
  ASSERT_EQ(object(0).attributes.size(), 1u);
  const qz::AttributeValueEntry& entry = object(0).attributes[0];
  EXPECT_EQ(entry.name, "FEEDBACK");  // as written, though the electron is "Feedback"
  EXPECT_EQ(entry.value_type, "L");
  EXPECT_EQ(entry.fixed, 50);
  EXPECT_TRUE(entry.value.is_logical() && !entry.value.logical());
  const rt::Value read = rt::eval("QZ_OOP2('VSL3.FEEDBACK')");
  EXPECT_TRUE(read.is_logical() && !read.logical());

  // Assigning again updates the one entry, whatever case and blanks the expression uses.
  rt::eval("QZ_OOP1(' vsl3 . feedback ', 'yes')");
  ASSERT_EQ(object(0).attributes.size(), 1u);
  EXPECT_EQ(object(0).attributes[0].name, "FEEDBACK");
  EXPECT_EQ(object(0).attributes[0].value_type, "C");
  EXPECT_EQ(qz::QZ_OOP2("VSL3.Feedback").text(), "yes");
  qz::QZ_OOP1("VSL3.DATASTR", 7);
  EXPECT_EQ(object(0).attributes[1].name, "DATASTR");
  EXPECT_EQ(object(0).attributes[1].value_type, "N");
  EXPECT_TRUE(calls.empty());
}

TEST_F(DottedAttributesTest, MethodOfAnAttributesNameIsCalledUntilTheAttributeHasAValue) {
  define_methods("SYS_C2", "B1", {"FEEDBACK", "DATASTR"});
  qz::QZ_NCLASS("K2", "", "DATA:L:S", "SYS_C2\\B1");
  EXPECT_EQ(qz::QZ_OOP2("K2.FEEDBACK").text(), "SYS_C2\\B1\\FEEDBACK");
  qz::QZ_OOP1("K2.DATASTR", "held");
  calls.clear();
  EXPECT_EQ(qz::QZ_OOP2("K2.DATASTR").text(), "held");  // the value wins over the method
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(qz::QZ_OOP2("K2.DATASTR()").text(), "SYS_C2\\B1\\DATASTR");  // no attribute's name
}

TEST_F(DottedAttributesTest, AssignmentNeedsAnAttributeOfTheChain) {
  for (const char* expression : {"VSL3.STARTUP", "VSL3.BLOCK", "VSL3.DATASTR()"}) {
    rt::console_reset();
    EXPECT_FALSE(goes_on([&] { qz::QZ_OOP1(expression, 1); })) << expression;
    EXPECT_EQ(rt::console_lines(),
              Lines{"Error : Attribute " + std::string(expression).substr(5) + " Not Found"});
  }
  EXPECT_TRUE(object(0).attributes.empty());
  // MYSUPER is no keyword in an assignment: it is looked up as an object name.
  qz::QZ_OOP2("VSL3.LISTEN()");
  rt::console_reset();
  EXPECT_FALSE(goes_on([] { qz::QZ_OOP1("MYSUPER.DATASTR", 1); }));
  EXPECT_EQ(rt::console_lines(), Lines{kObjectNotFound});
  qz::QZ_NOBJECT("mysuper", "VSL3");
  qz::QZ_OOP1("MySuper.DATASTR", 2);
  EXPECT_EQ(qz::object_tables().QZ_OBJECTS.back().attributes.size(), 1u);
  qz::QZ_OOP1("THIS.DATASTR", 3);  // THIS is one: the self object, VSL3
  EXPECT_EQ(object(0).attributes.size(), 1u);
}

TEST_F(DottedAttributesTest, ChainGathersTheAttributesOfEveryClass) {
  define_subshell("PARENT", "P", "S", {"P_ATTR"});
  add_class_record("KC", "KP", "DATA:L:S", "");
  add_class_record("KN", "KP", "", "");  // no attribute location: no names of its own
  add_class_record("KP", "", "PARENT:P:S", "");
  qz::QZ_NOBJECT("C", "KC");
  qz::QZ_NOBJECT("N", "KN");
  qz::QZ_OOP1("C.P_ATTR", 1);
  qz::QZ_OOP1("C.MultiSend", 2);
  qz::QZ_OOP1("N.P_ATTR", 3);
  EXPECT_EQ(qz::QZ_OOP2("C.P_ATTR").number(), 1);
  EXPECT_EQ(qz::QZ_OOP2("C.MULTISEND").number(), 2);
  EXPECT_EQ(qz::QZ_OOP2("N.P_ATTR").number(), 3);
  EXPECT_FALSE(goes_on([] { qz::QZ_OOP1("N.DATASTR", 4); }));
  EXPECT_EQ(rt::console_lines(), Lines{"Error : Attribute DATASTR Not Found"});
}

// A, of class KA, has the attributes L and X; the objects it refers to are of class KA too.
TEST_F(DottedAttributesTest, MiddlePartsFollowObjectReferencesByTheirObjName) {
  define_subshell("REF", "L", "S", {"L", "X"});
  qz::QZ_NCLASS("KA", "", "REF:L:S", "");
  qz::QZ_NOBJECT("A", "KA");
  const rt::Value unnamed = qz::QZ_NOBJECT("", "KA");  // OBJ_4
  const rt::Value named = qz::QZ_NOBJECT("NAMED", "KA");
  ASSERT_EQ(object(3).name, "OBJ_4");
  qz::QZ_OOP1("OBJ_4.X", "x of OBJ_4");
  qz::QZ_OOP1("NAMED.X", "x of NAMED");
  qz::QZ_OOP1("A.X", "x of A");

  qz::QZ_OOP1("A.L", unnamed);
  EXPECT_EQ(object(2).attributes[1].value_type, "OBJECT");
  EXPECT_EQ(qz::QZ_OOP2("A.L.X").text(), "x of OBJ_4");
  qz::QZ_OOP1("A.L.X", "set through A");  // an assignment walks the same way
  EXPECT_EQ(qz::QZ_OOP2("OBJ_4.X").text(), "set through A");
  EXPECT_EQ(qz::QZ_OOP2("A.NOATTR.X").text(), "x of A");        // no attribute: stays on A
  EXPECT_EQ(qz::QZ_OOP2("A. L .L.X").text(), "set through A");  // OBJ_4's L has no value

  // Values that are no reference leave the walk on A.
  for (const rt::Value& value :
       {rt::Value(4), rt::Value("OBJECT"), rt::make_list({"OBJECT"}), rt::make_list({"OBJ", 4}),
        rt::make_list({"OBJECT", "4"}), rt::make_list({"OBJECT", 4.5})}) {
    qz::QZ_OOP1("A.L", value);
    EXPECT_EQ(qz::QZ_OOP2("A.L.X").text(), "x of A") << rt::length(value);
  }
  // Any text that begins with "OBJECT" marks a reference.
  qz::QZ_OOP1("A.L", rt::make_list({"OBJECTS", 4}));
  EXPECT_EQ(object(2).attributes[1].value_type, "OBJECT");
  EXPECT_EQ(qz::QZ_OOP2("A.L.X").text(), "set through A");

  // The reference of an object with a name of its own resolves by "OBJ_" and the id.
  qz::QZ_OOP1("A.L", named);
  EXPECT_FALSE(goes_on([] { qz::QZ_OOP2("A.L.X"); }));
  EXPECT_EQ(rt::console_lines(), Lines{kObjectNotFound});
  EXPECT_EQ(qz::QZ_OOP2("A.X").text(), "x of A");
}

// A reference's id is written with all its decimal digits, however large: {"OBJECT", 1e300} leads
// to the object named "OBJ_" and the 301 digits of 1e300, never to the wrapped
// "OBJ_-9223372036854775808"; an id that is no whole number (an infinity) leads nowhere.
TEST_F(DottedAttributesTest, AReferenceIdBeyondAnyWholeTypeIsWrittenWithItsDigits) {
  define_subshell("REF", "L", "S", {"L", "X"});
  qz::QZ_NCLASS("KA", "", "REF:L:S", "");
  qz::QZ_NOBJECT("A", "KA");
  const std::string digits = rt::whole_digits(1e300);
  ASSERT_EQ(digits.size(), 301u);
  qz::QZ_NOBJECT("OBJ_" + digits, "KA");
  qz::QZ_NOBJECT("OBJ_-9223372036854775808", "KA");
  qz::QZ_NOBJECT("OBJ_9223372036854775807", "KA");
  qz::QZ_OOP1("A.X", "x of A");
  qz::QZ_OOP1("OBJ_" + digits + ".X", "x of the large id");
  qz::QZ_OOP1("OBJ_-9223372036854775808.X", "wrapped");
  qz::QZ_OOP1("OBJ_9223372036854775807.X", "held to long long");

  qz::QZ_OOP1("A.L", rt::make_list({"OBJECT", 1e300}));
  EXPECT_EQ(qz::QZ_OOP2("A.L.X").text(), "x of the large id");
  qz::QZ_OOP1("A.L", rt::make_list({"OBJECT", -1e300}));
  EXPECT_FALSE(goes_on([] { qz::QZ_OOP2("A.L.X"); }));  // no object bears that id
  EXPECT_EQ(rt::console_lines(), Lines{kObjectNotFound});
  for (double no_whole :
       {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    qz::QZ_OOP1("A.L", rt::make_list({"OBJECT", no_whole}));
    EXPECT_EQ(qz::QZ_OOP2("A.L.X").text(), "x of A") << no_whole;
  }
}

TEST_F(DottedAttributesTest, Hoop2FindsEachLevelByItsTrimmedUpperCasedBeginning) {
  data_mode();
  rt::eval("QZ_NEWSUBSHELL('SX')");  // in DATA:L, after S: "S" finds S first
  rt::eval("QZ_NEWVAR('IN_SX', 1)");
  define_subshell("DATA2", "K", "SX", {"K_SX"});
  define_subshell("DATA2", "K", "S", {"K_S"});  // SX before S: "S" finds SX
  struct Case {
    const char* location;
    Names names;
  };
  const Case cases[] = {
      {"DATA:L:S", kVsl3Attributes},
      {" data : l : s ", kVsl3Attributes},
      {"DA:L:S", kVsl3Attributes},  // the first atom that begins with DA
      {"DATA:L:SX", {"IN_SX"}},
      {"DATA2:K:S", {"K_SX"}},
      {"DATA2:K:S ", {"K_SX"}},
      {"::", kVsl3Attributes},  // empty names: the first of each level
      {"NONE:L:S", {}},
      {"DATA:NONE:S", {}},
      {"DATA:L:NONE", {}},
      {"DATA2:L:S", {}},  // the shell L belongs to DATA
      {"DATA:L", {}},     // fewer than three parts
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(qz::QZ_HOOP2(c.location), c.names) << c.location;
  rt::Value names = rt::eval("QZ_HOOP2('DATA:L:SX')");
  ASSERT_EQ(rt::length(names), 1u);
  EXPECT_EQ(rt::slot(names, 1).text(), "IN_SX");
}

TEST_F(DottedAttributesTest, Hoop2ListsOnlyTheActiveServersVariables) {
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  EXPECT_EQ(qz::QZ_HOOP2("DATA:L:S"), Names{});
  define_subshell("DATA", "L", "S", {"OWN"});
  EXPECT_EQ(qz::QZ_HOOP2("DATA:L:S"), Names{"OWN"});
  rt::public_var("QZ_AS") = 1;
  EXPECT_EQ(qz::QZ_HOOP2("DATA:L:S"), kVsl3Attributes);
}

TEST_F(DottedAttributesTest, DefinitionsMadeMeanwhileCountAtOnce) {
  EXPECT_FALSE(goes_on([] { qz::QZ_OOP1("VSL3.LATE", 1); }));
  data_mode();
  rt::eval("QZ_NEWVAR('Late', 1)");  // the current subshell is still DATA:L:S
  qz::QZ_OOP1("VSL3.LATE", 1);
  EXPECT_EQ(qz::QZ_OOP2("VSL3.LATE").number(), 1);
  // A method may define what the rest of its expression's caller reads.
  on_call("SYS_C1\\B1\\LISTEN", [] {
    rt::eval("QZ_NEWVAR('Later', 1)");
    qz::QZ_OOP1("THIS.LATER", "from the method");
    return qz::QZ_OOP2("VSL3.LATER");
  });
  EXPECT_EQ(qz::QZ_OOP2("VSL3.LISTEN()").text(), "from the method");
}

}  // namespace
