/*
 * Checks objects built from a class reference: each instance holds its own member values, a method
 * receives its instance as self, a copied value refers to the same object, and an unknown member
 * or message raises kErrNoMethod.
 */
#include "platform/runtime/object.h"

#include <memory>

#include "runtime_fixture.h"

namespace {

using rt_test::describe;
using rt_test::error_code_of;
using ObjectTest = rt_test::RuntimeTest;

// Builds a class with two members and one method, BUMP, which adds its first argument to COUNT;
// member names match without regard to case.
rt::ClassRef worker_class() {
  auto cls = std::make_shared<rt::Class>();
  cls->name = "AFRAD";
  cls->members = {"VISIBLE", "COUNT"};
  cls->methods.emplace_back("BUMP", [](const rt::Value& self, std::span<const rt::Value> args) {
    rt::set_member(self, "count", rt::get_member(self, "COUNT").number() + args[0].number());
    return rt::Value(0);
  });
  return cls;
}

TEST_F(ObjectTest, EachInstanceHasItsOwnMembersAndMethodsSeeTheirInstance) {
  const rt::ClassRef cls = worker_class();
  rt::Value a = rt::new_object(cls);
  rt::Value b = rt::new_object(cls);
  EXPECT_EQ(describe(rt::get_member(a, "visible")), "U");  // nil at start
  rt::set_member(a, "COUNT", 1);
  rt::set_member(b, "COUNT", 10);
  const rt::Value two[] = {2};
  // a's COUNT goes from 1 to 1 + 2 = 3, while b's stays 10.
  EXPECT_EQ(describe(rt::send(a, "bump", two)), "N:0");
  EXPECT_EQ(describe(rt::get_member(a, "COUNT")), "N:3");
  EXPECT_EQ(describe(rt::get_member(b, "COUNT")), "N:10");
  rt::Value holder = a;  // an object is held by reference
  rt::set_member(holder, "VISIBLE", true);
  EXPECT_EQ(describe(rt::get_member(a, "VISIBLE")), "L:T");
  EXPECT_EQ(a.type_code(), 'O');
}

TEST_F(ObjectTest, UnknownMemberOrMessageRaisesTheRunTimeError) {
  rt::Value a = rt::new_object(worker_class());
  EXPECT_EQ(error_code_of([&] { rt::get_member(a, "NOSUCH"); }), rt::kErrNoMethod);
  EXPECT_EQ(error_code_of([&] { rt::set_member(a, "NOSUCH", 1); }), rt::kErrNoMethod);
  EXPECT_EQ(error_code_of([&] { rt::send(a, "NOSUCH"); }), rt::kErrNoMethod);
  // A plain number has no methods, so sending to it fails with the same code.
  EXPECT_EQ(error_code_of([] { rt::send(rt::Value(1), "BUMP"); }), rt::kErrNoMethod);
}

}  // namespace
