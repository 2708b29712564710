// The class function AFRAD: one class, built once, and a new instance with closed forms at every
// call; the twelve methods answer by message name in any case.
#include "app/workers/afrad_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workers/register.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/variables.h"
#include "tests/app/every_layer_reset.h"

namespace {

TEST(AfradClass, EveryCallGivesANewInstanceOfTheOneClassWithItsFormsClosed) {
  test::EveryLayerReset reset;
  rt::RoutineScope routines;
  // A public variable FALSE is set before the routines are registered.
  rt::public_var("FALSE") = false;
  app::register_workers_routines();
  // Once register_workers_routines has run, calling "AFRAD" by name reaches the same function as
  // app::AFRAD.
  rt::Value a = rt::call("AFRAD");
  rt::Value b = app::AFRAD();
  ASSERT_TRUE(a.is_object());
  ASSERT_TRUE(b.is_object());
  // The two calls give distinct instances that share one class object.
  EXPECT_FALSE(rt::same(a, b));
  EXPECT_EQ(a.object()->cls, b.object()->cls);
  EXPECT_EQ(a.object()->cls->name, "afrad");
  EXPECT_EQ(a.object()->cls->members,
            (std::vector<std::string>{"VISIBLE", "VISIBLE2", "VISIBLE3"}));
  // Member names match in any letter case, and every flag starts as logical false.
  for (const char* flag : {"visible", "VISIBLE2", "Visible3"}) {
    rt::Value v = rt::get_member(b, flag);
    EXPECT_TRUE(v.is_logical() && !v.logical()) << flag;
  }
  // Flags belong to their instance.
  rt::set_member(a, "visible", true);
  // Setting the flag on a leaves b's flag false.
  EXPECT_FALSE(rt::get_member(b, "visible").logical());
}

TEST(AfradClass, HasTheTwelveMethodsInOrder) {
  test::EveryLayerReset reset;
  rt::Value a = app::AFRAD();
  std::vector<std::string> messages;
  // The methods are iterated in the order the class stores them, so the comparison also checks
  // their order.
  for (const auto& [name, method] : a.object()->cls->methods) messages.push_back(name);
  EXPECT_EQ(messages, (std::vector<std::string>{"WINDOW", "CLOSEWINDOW", "SAVENEW", "BROWSE",
                                                "CLOSEWINBROWSE", "FIND", "FINDCONT", "RECEDIT",
                                                "DELETE", "CLOSEWINDOWEDT", "SAVEEDT", "RECLOAD"}));
  // A mixed-case message name still finds RECLOAD.
  EXPECT_NE(a.object()->cls->method("recLoad"), nullptr);
}

}  // namespace
