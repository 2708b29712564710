/*
 * Tests how classes and objects are made and removed. QZ_NCLASS adds a class record with a
 * per-server id, along with a class object of the same name. QZ_NOBJECT adds an object and calls
 * its constructor method, which the fixture records in `calls`. Deletions and QZ_WITHOBJ find
 * records on the active server by a trimmed, case-sensitive begins-with match. Each test reads the
 * object tables directly and compares object names and the recorded call lists.
 */
#include "framework/objects/classes.h"

#include <string>
#include <vector>

#include "framework/core/servers.h"
#include "platform/runtime/console.h"
#include "platform/runtime/eval.h"
#include "tests/framework/objects/objects_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class ClassesTest : public qz_test::ObjectsTest {
 protected:
  // Returns the table itself, so later QZ_NCLASS or QZ_NOBJECT calls show up through the same
  // reference.
  const std::vector<qz::ClassRecord>& classes() { return qz::object_tables().QZ_CLASSES; }
  const std::vector<qz::ObjectRecord>& objects() { return qz::object_tables().QZ_OBJECTS; }
  std::vector<std::string> object_names() {
    std::vector<std::string> names;
    for (const qz::ObjectRecord& o : objects()) names.push_back(o.name);
    return names;
  }
  std::vector<std::string> methods_called() {
    std::vector<std::string> names;
    // Joining method and self as "method@self" lets one vector comparison check, in order, which
    // method ran and on which object name.
    for (const qz_test::MethodCall& c : calls) names.push_back(c.method + "@" + c.self);
    return names;
  }
};

TEST_F(ClassesTest, NclassAppendsTheClassAndMakesItsClassObjectWithClassinit) {
  define_methods("SYS_C1", "B1", {"STARTUP"});
  // With the counters set to 4 and 2, the new class takes id 5 and its class object id 3, so each
  // id is the counter plus one.
  s().QZ_SERVERS[0].class_counter = 4;
  s().QZ_SERVERS[0].object_counter = 2;
  rt::public_var("QZ_VISIBLE") = true;
  rt::console_reset();
  qz::QZ_NCLASS("VSL3", "", "DATA:L:S", "SYS_C1\\B1");
  EXPECT_EQ(rt::console_touches(), 0u);  // no trace screen, whatever QZ_VISIBLE holds
  ASSERT_EQ(classes().size(), 1u);
  const qz::ClassRecord& c = classes()[0];
  EXPECT_EQ(c.server, 1);
  EXPECT_EQ(c.id, 5);
  EXPECT_EQ(c.name, "VSL3");
  EXPECT_EQ(c.parent_name, "");
  EXPECT_EQ(c.attribute_location, "DATA:L:S");
  EXPECT_EQ(c.method_location, "SYS_C1\\B1");
  ASSERT_EQ(objects().size(), 1u);
  const qz::ObjectRecord& o = objects()[0];
  EXPECT_EQ(o.id, 3);
  EXPECT_EQ(o.name, "VSL3");
  EXPECT_EQ(o.class_name, "VSL3");
  EXPECT_EQ(o.class_id, 5);
  EXPECT_TRUE(o.attributes.empty());
  // No CLASSINIT in SYS_C1\B1: nothing is called and nothing is written.
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(rt::console_lines().empty());
  // After the call no method is reported as still running.
  EXPECT_FALSE(qz::QZ_CASMETHOD());

  // Through the routine, with the parent name left out.
  rt::eval("QZ_NCLASS('K')");
  EXPECT_EQ(classes()[1].parent_name, "");
  EXPECT_EQ(classes()[1].id, 6);
}

TEST_F(ClassesTest, ConstructorIsClassinitForAnObjectNamedLikeItsClassElseInit) {
  define_methods("SYS_C1", "B1", {"INIT", "CLASSINIT"});
  qz::QZ_NCLASS("VSL3", "", "", "SYS_C1\\B1");
  // An object with no name is named OBJ_ plus its id: here 2, because the class object took id 1.
  const rt::Value reference = qz::QZ_NOBJECT("", "VSL3");
  // This name still gets CLASSINIT, so the match against the class name ignores blanks and letter
  // case.
  qz::QZ_NOBJECT(" vsl3 ", "VSL3");  // small letters and blanks
  EXPECT_EQ(object_names(), (Lines{"VSL3", "OBJ_2", " vsl3 "}));
  EXPECT_EQ(methods_called(), (Lines{"SYS_C1\\B1\\CLASSINIT@VSL3", "SYS_C1\\B1\\INIT@OBJ_2",
                                     "SYS_C1\\B1\\CLASSINIT@ vsl3 "}));
  for (const qz_test::MethodCall& c : calls) EXPECT_TRUE(c.inside) << c.method;
  EXPECT_FALSE(qz::QZ_CASMETHOD());
  ASSERT_EQ(rt::length(reference), 2u);
  EXPECT_EQ(rt::slot(reference, 1).text(), "OBJECT");
  EXPECT_EQ(rt::slot(reference, 2).number(), 2);
  // A blank name counts as missing, as an omitted one does.
  qz::QZ_NOBJECT("   ", "VSL3");
  rt::eval("QZ_NOBJECT(, 'VSL3')");
  // The two unnamed objects take ids 4 and 5, and so the names OBJ_4 and OBJ_5.
  EXPECT_EQ(objects()[3].name, "OBJ_4");
  EXPECT_EQ(objects()[4].name, "OBJ_5");
}

TEST_F(ClassesTest, ReferenceCarriesTheNewIdAlsoWhenTheConstructorMadeFurtherObjects) {
  define_methods("SYS_C1", "B1", {"INIT"});
  qz::QZ_NCLASS("K", "", "", "SYS_C1\\B1");
  int depth = 0;
  // Each INIT makes one more object until depth reaches 3. Object 2's constructor makes object 3,
  // whose constructor makes object 4.
  on_call("SYS_C1\\B1\\INIT", [&]() -> rt::Value {
    if (++depth < 3) qz::QZ_NOBJECT("", "K");
    return {};
  });
  const rt::Value reference = qz::QZ_NOBJECT("", "K");
  EXPECT_EQ(rt::slot(reference, 2).number(), 2);
  EXPECT_EQ(object_names(), (Lines{"K", "OBJ_2", "OBJ_3", "OBJ_4"}));
}

TEST_F(ClassesTest, ClassLookupIsTrimmedCaseSensitiveBeginsWithOnTheActiveServer) {
  qz::QZ_NCLASS("AB", "", "", "");
  qz::QZ_NCLASS("A", "", "", "");
  qz::QZ_NOBJECT("x", "A");
  // "A" begins "AB", the first class in the table, so the object joins class 1 yet keeps the class
  // name it was given.
  EXPECT_EQ(objects().back().class_id, 1);  // made as an object of AB
  EXPECT_EQ(objects().back().class_name, "A");
  qz::QZ_NOBJECT("y", "");
  EXPECT_EQ(objects().back().class_id, 1);  // the empty name takes the first class
  qz::QZ_NOBJECT("z", " A ");
  EXPECT_EQ(objects().back().class_id, 1);

  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  qz::QZ_NCLASS("C", "", "", "");
  EXPECT_EQ(classes().back().server, 2);
  // The first class on Server2 gets id 1, and so does its class object, because both counters
  // belong to the server.
  EXPECT_EQ(classes().back().id, 1);  // ids count per server
  EXPECT_EQ(objects().back().id, 1);
}

TEST_F(ClassesTest, ClassNotFoundWritesItsLineAndEndsTheProgram) {
  qz::QZ_NCLASS("VSL3", "", "", "");
  struct Case {
    const char* class_name;
    int server;
  };
  const Case cases[] = {{"vsl3", 1}, {"VSL4", 1}, {"VSL3", 2}};  // case-sensitive; per server
  for (const Case& c : cases) {
    if (c.server == 2) qz::QZ_NEWSERVER("Server2", "Slave", "000");
    rt::console_reset();
    const size_t before = objects().size();
    // The expectations show the program ending with exit code 0 before the lambda returns, and no
    // object being added.
    const qz_test::RunEnd end = run([&] { qz::QZ_NOBJECT("obj", c.class_name); });
    EXPECT_EQ(end.exit_code, 0) << c.class_name;
    EXPECT_FALSE(end.finished) << c.class_name;
    EXPECT_EQ(rt::console_lines(), Lines{"Error : class not found"}) << c.class_name;
    EXPECT_EQ(objects().size(), before) << c.class_name;
  }
  // The class object took id 1, and each of the two failed lookups on server 1 took another id,
  // giving 3. The attempt on server 2 leaves this counter alone.
  EXPECT_EQ(s().QZ_SERVERS[0].object_counter, 3);  // the id was taken before the lookup
}

TEST_F(ClassesTest, DuplicateObjectNameRunsItsConstructorOnTheOlderObject) {
  define_methods("CA", "B", {"INIT"});
  define_methods("CB", "B", {"INIT"});
  qz::QZ_NCLASS("KA", "", "", "CA\\B");
  qz::QZ_NCLASS("KB", "", "", "CB\\B");
  qz::QZ_NOBJECT("O", "KA");
  qz::QZ_NOBJECT("O", "KB");
  EXPECT_EQ(object_names(), (Lines{"KA", "KB", "O", "O"}));
  // Both constructor calls reach the first O, an object of KA.
  EXPECT_EQ(methods_called(), (Lines{"CA\\B\\INIT@O", "CA\\B\\INIT@O"}));
  calls.clear();
  qz::QZ_OOP2("o.init()");
  EXPECT_EQ(methods_called(), Lines{"CA\\B\\INIT@o"});
}

TEST_F(ClassesTest, DeletionsTakeTheFirstTrimmedCaseSensitiveBeginsWithMatch) {
  qz::QZ_NCLASS("K", "", "", "");
  for (const char* name : {"alpha", "beta", "Alpha2", "gamma"}) qz::QZ_NOBJECT(name, "K");
  // " Alpha " is trimmed to "Alpha", which, matched with case, begins "Alpha2" but not "alpha".
  qz::QZ_DELOBJECT(" Alpha ");  // case-sensitive: Alpha2, not alpha
  EXPECT_EQ(object_names(), (Lines{"K", "alpha", "beta", "gamma"}));
  qz::QZ_DELOBJECT("nothing");
  EXPECT_EQ(objects().size(), 4u);
  // An empty name begins every name, so the first object goes: the class object K.
  qz::QZ_DELOBJECT("");  // the active server's first object
  EXPECT_EQ(object_names(), (Lines{"alpha", "beta", "gamma"}));
  qz::QZ_DELOBJECT("gam");                                      // the newest
  // Ids are never reused. The counter stood at 5 after gamma, so the new object gets 6.
  EXPECT_EQ(rt::slot(qz::QZ_NOBJECT("", "K"), 2).number(), 6);  // still a new, higher id
  EXPECT_EQ(object_names(), (Lines{"alpha", "beta", "OBJ_6"}));

  qz::QZ_NCLASS("KX", "", "", "");
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  qz::QZ_NCLASS("K", "", "", "");
  rt::eval("QZ_DELCLASS('K')");
  // Both calls act on Server2: they remove its class K and then its first object, which is that
  // class's class object.
  rt::eval("QZ_DELOBJECT('')");
  ASSERT_EQ(classes().size(), 2u);  // only the active server's records are candidates
  EXPECT_EQ(classes()[0].name, "K");
  EXPECT_EQ(object_names(), (Lines{"alpha", "beta", "OBJ_6", "KX"}));
  // Setting QZ_AS to 1 makes server 1 active for the next call.
  rt::public_var("QZ_AS") = 1;
  qz::QZ_DELCLASS("K");  // the first class of server 1; its objects and subclasses remain
  ASSERT_EQ(classes().size(), 1u);
  EXPECT_EQ(classes()[0].name, "KX");
  EXPECT_EQ(objects().size(), 4u);
}

TEST_F(ClassesTest, WithobjStoresTheNameAndTheIdOfTheFirstBeginsWithMatch) {
  qz::QZ_NCLASS("K", "", "", "");
  qz::QZ_NOBJECT("VSL3", "K");
  rt::eval("QZ_WITHOBJ(' VSL ')");
  const qz::ServerRecord& server = s().QZ_SERVERS[0];
  // The name is stored as given, blanks included, and the id is that of the first object it
  // begins.
  EXPECT_EQ(server.default_object_name, " VSL ");
  EXPECT_EQ(server.default_object_id, 2);
  qz::QZ_WITHOBJ("vsl3");  // case-sensitive: no object, the name is stored all the same
  EXPECT_EQ(server.default_object_name, "vsl3");
  EXPECT_EQ(server.default_object_id, 0);
  // Clears both the stored name and the stored id.
  rt::eval("QZ_EWITHOBJECT()");
  EXPECT_EQ(server.default_object_name, "");
  EXPECT_EQ(server.default_object_id, 0);
}

}  // namespace
