// The class THEDAY reached by name: built once, a new instance per call, both flags false, and
// the eight methods in their order.
#include "app/daysheet/theday_class.h"

#include <gtest/gtest.h>

#include "app/daysheet/register.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/variables.h"
#include "tests/app/every_layer_reset.h"

namespace {

TEST(ThedayClass, BuiltOnceAndEveryCallGivesANewInstanceWithClosedForms) {
  test::EveryLayerReset reset;
  rt::RoutineScope routines;
  app::register_daysheet_routines();
  rt::public_var("FALSE") = false;
  rt::Value first = rt::call("THEDAY");
  rt::Value second = rt::call("theday");
  ASSERT_TRUE(first.is_object());
  ASSERT_TRUE(second.is_object());
  EXPECT_NE(first.object(), second.object());
  EXPECT_EQ(first.object()->cls, second.object()->cls);
  EXPECT_EQ(first.object()->cls->name, "theday");
  for (const char* flag : {"visible", "VISIBLE2"}) {
    EXPECT_TRUE(rt::get_member(first, flag).is_logical()) << flag;
    EXPECT_FALSE(rt::get_member(first, flag).logical()) << flag;
  }
  // A flag of one instance is its own.
  rt::set_member(first, "visible", true);
  EXPECT_FALSE(rt::get_member(second, "visible").logical());

  std::vector<std::string> methods;
  for (const auto& [name, method] : first.object()->cls->methods) methods.push_back(name);
  EXPECT_EQ(methods, (std::vector<std::string>{"WINDOW", "CLOSEWINDOW", "OPENDAY", "SETDAYDATA",
                                               "CLOSEWINSET", "SAVEGROUPS", "UPDATE", "SETSELAH"}));
  for (const auto& [name, method] : first.object()->cls->methods)
    EXPECT_TRUE(rt::routine_exists("THEDAY_" + name)) << name;
}

}  // namespace
