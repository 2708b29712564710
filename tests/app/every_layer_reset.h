// The resets for tests of every layer the application runs on, bottom up: what a fixture of the
// application calls before and after each test, so that no test sees another's leftovers.
#pragma once

#include "app/reset_for_tests.h"
#include "errors/reset_for_tests.h"
#include "framework/core/reset_for_tests.h"
#include "platform/dbf/reset_for_tests.h"
#include "platform/gui/reset_for_tests.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/reset_for_tests.h"
#include "platform/win32/reset_for_tests.h"

namespace test {

inline void reset_every_layer() {
  rt::reset_for_tests();
  dbf::reset_for_tests();
  gui::reset_for_tests();
  gui::test::reset_for_tests();
  win32::reset_for_tests();
  qz::reset_for_tests();
  errsys::reset_for_tests();
  app::reset_for_tests();
}

// For a fixture whose members need the layers fresh: declared before them, it resets every layer
// when the fixture is made and again once the members that come after it have gone.
struct EveryLayerReset {
  EveryLayerReset() { reset_every_layer(); }
  ~EveryLayerReset() { reset_every_layer(); }
  EveryLayerReset(const EveryLayerReset&) = delete;
  EveryLayerReset& operator=(const EveryLayerReset&) = delete;
};

}  // namespace test
