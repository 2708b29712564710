// FrameworkTest starts every test from the state QZ_ON leaves: fresh public variables, every
// table empty, no hooks, an empty console, and the run-time's and framework's routines registered.
#pragma once

#include <gtest/gtest.h>

#include "framework/core/circuits.h"
#include "framework/core/register.h"
#include "framework/core/seams.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "platform/runtime/builtins.h"
#include "platform/runtime/console.h"
#include "platform/runtime/error.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/variables.h"

namespace qz_test {

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::reset_publics();
    rt::reset_settings();
    rt::set_error_block(nullptr);
    rt::register_builtins();
    qz::register_routines();
    qz::reset_seams();
    qz::QZ_ON();
    rt::console_reset();
  }
  void TearDown() override { qz::reset_seams(); }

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
