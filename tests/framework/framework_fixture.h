// FrameworkTest starts every test from a fresh run-time, table engine and framework (their resets
// for tests), then the state QZ_ON leaves with an empty console and the run-time's and
// framework's routines registered. It resets them again after the test.
#pragma once

#include <gtest/gtest.h>

#include "framework/core/circuits.h"
#include "framework/core/register.h"
#include "framework/core/reset_for_tests.h"
#include "framework/core/seams.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "platform/dbf/reset_for_tests.h"
#include "platform/runtime/builtins.h"
#include "platform/runtime/console.h"
#include "platform/runtime/error.h"
#include "platform/runtime/reset_for_tests.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/variables.h"

namespace qz_test {

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_layers();
    rt::register_builtins();
    qz::register_routines();
    qz::QZ_ON();
    rt::console_reset();  // QZ_ON clears the screen; a test sees only its own console use
  }
  void TearDown() override { reset_layers(); }
  static void reset_layers() {
    rt::reset_for_tests();
    dbf::reset_for_tests();
    qz::reset_for_tests();
  }

  static qz::State& s() { return qz::framework_state(); }
  // The modes generated programs set before their code definitions.
  static void code_mode() {
    rt::public_var("QZ_FLAG") = 4;
    rt::public_var("QZ_FLAG2") = 3;
    rt::public_var("QZ_FLAG3") = 2;
  }
  static void veto_mode() { rt::public_var("QZ_FLAG3") = 3; }

 private:
  rt::RoutineScope routines_;  // every routine a test defines is gone after it
};

}  // namespace qz_test
