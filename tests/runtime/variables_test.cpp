/*
 * Checks how names resolve in the run-time: private variables tied to the routine that made them,
 * public variables, and fields of the current work area, which come before variables when reading.
 * Lists are shared by reference through all of them. Each test runs in the RuntimeTest fixture, so
 * the routines and variables it defines do not reach the next test. FakeFields answers field
 * lookups from a map and is put in force with set_field_resolver.
 */
#include <map>

#include "platform/runtime/call_stack.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"
#include "runtime_fixture.h"

namespace {

using rt_test::describe;
using rt_test::error_code_of;
using VariablesTest = rt_test::RuntimeTest;

// The fields of a current work area, as the table engine would give them.
class FakeFields : public rt::FieldResolver {
 public:
  // Names are stored in upper case, and each lookup upper-cases the name asked for, so a field
  // matches in any case.
  std::map<std::string, rt::Value, std::less<>> fields;
  bool current_field(std::string_view name, rt::Value& out) override {
    auto it = fields.find(rt::upper(name));
    if (it == fields.end()) return false;
    out = it->second;
    return true;
  }
  // Only the alias AFRAD is known. Any other alias fails with kErrNoAlias, and a field missing
  // under it fails with kErrNoVar.
  rt::Value alias_field(std::string_view alias, std::string_view field) override {
    if (rt::upper(alias) != "AFRAD") rt::fail(rt::kErrNoAlias, 1002, "Alias does not exist");
    rt::Value out;
    if (!current_field(field, out)) rt::fail(rt::kErrNoVar, 1003, "Variable does not exist");
    return out;
  }
};

// INNER, called by OUTER, sees OUTER's private X, and its assignment changes that X. Assigning a
// name found nowhere makes a private of INNER, which ends when INNER returns. Once OUTER returns,
// X no longer exists, and reading it fails with kErrNoVar.
TEST_F(VariablesTest, PrivateIsSeenByCalleesAndGoneAfterReturn) {
  std::string seen_by_inner;
  rt::define_routine("INNER", [&](std::span<const rt::Value>) -> rt::Value {
    seen_by_inner = describe(rt::read_name("x"));
    rt::assign("X", 2);           // the caller's private takes it
    rt::assign("ONLY_INNER", 1);  // a new private of INNER
    return {};
  });
  std::string after_inner;
  bool inner_private_visible = true;
  rt::define_routine("OUTER", [&](std::span<const rt::Value>) -> rt::Value {
    rt::set_private("X", 1);
    rt::call("INNER");
    after_inner = describe(rt::read_name("X"));
    inner_private_visible = rt::find_var("ONLY_INNER") != nullptr;
    return {};
  });
  rt::call("OUTER");
  EXPECT_EQ(seen_by_inner, "N:1");
  EXPECT_EQ(after_inner, "N:2");
  EXPECT_FALSE(inner_private_visible);
  EXPECT_EQ(rt::find_var("X"), nullptr);
  EXPECT_EQ(error_code_of([] { rt::read_name("X"); }), rt::kErrNoVar);
}

// declare_private makes a new COUNT for HIDE even though a public COUNT exists. So the assignment
// goes to the private, and the public still holds 5 after the return.
TEST_F(VariablesTest, DeclaredPrivateHidesTheOuterVariableUntilReturn) {
  rt::public_var("COUNT") = 5;
  rt::define_routine("HIDE", [](std::span<const rt::Value>) -> rt::Value {
    rt::declare_private("COUNT", 1);
    rt::assign("COUNT", 9);
    return rt::read_name("COUNT");
  });
  EXPECT_EQ(describe(rt::call("HIDE")), "N:9");
  EXPECT_EQ(describe(rt::public_var("count")), "N:5");
}

// public_var of an unknown name creates it holding false. Names match with case ignored, and
// read_name also trims the blanks around the name.
TEST_F(VariablesTest, NewPublicHoldsFalseAndNamesIgnoreCase) {
  EXPECT_FALSE(rt::public_exists("Flag"));
  EXPECT_EQ(describe(rt::public_var("Flag")), "L:F");
  rt::public_var("FLAG") = "on";
  EXPECT_EQ(describe(rt::public_var("flag")), "C:on");
  rt::declare_public("flag");  // keeps the one that exists
  EXPECT_EQ(describe(rt::read_name(" Flag ")), "C:on");
}

// When a field and a public share a name, reading gives the field, while assign writes the
// variable and never the field. "M->" names the variable, and an alias names the field.
TEST_F(VariablesTest, ReadsResolveTheFieldFirstAndAssignmentsGoToTheVariable) {
  FakeFields fields;
  fields.fields["F_NAME"] = "field value";
  rt::set_field_resolver(&fields);
  rt::public_var("F_NAME") = "variable";

  EXPECT_EQ(describe(rt::read_name("f_name")), "C:field value");
  EXPECT_EQ(describe(rt::eval("F_NAME")), "C:field value");
  rt::assign("F_NAME", "assigned");
  EXPECT_EQ(describe(fields.fields["F_NAME"]), "C:field value");
  EXPECT_EQ(describe(*rt::find_var("F_NAME")), "C:assigned");
  EXPECT_EQ(describe(rt::eval("M->F_NAME")), "C:assigned");
  EXPECT_EQ(describe(rt::eval("afrad->f_name")), "C:field value");
  EXPECT_EQ(error_code_of([] { rt::eval("other->f_name"); }), rt::kErrNoAlias);

  fields.fields.erase("F_NAME");  // no such field in the current area: the variable
  EXPECT_EQ(describe(rt::read_name("F_NAME")), "C:assigned");
}

// A list passed as an argument arrives as the same list. ADDONE appends to it and returns it, so
// the public, the record holding it and the returned value all see one element and are one object.
TEST_F(VariablesTest, ListIsSharedThroughVariablesArgumentsAndRecords) {
  rt::define_routine("ADDONE", [](std::span<const rt::Value> args) -> rt::Value {
    rt::append(rt::arg(args, 0), "added");
    return args[0];
  });
  rt::public_var("LIST") = rt::make_list();
  rt::Value record = rt::make_list({rt::public_var("LIST")});
  rt::Value returned = rt::eval("ADDONE(LIST)");
  EXPECT_EQ(rt::length(rt::public_var("LIST")), 1u);
  EXPECT_EQ(rt::length(rt::slot(record, 1)), 1u);
  EXPECT_TRUE(rt::same(returned, rt::public_var("LIST")));
  // A new list is a new identity, even with the same contents.
  EXPECT_FALSE(rt::same(rt::make_list({"added"}), rt::public_var("LIST")));
}

}  // namespace
