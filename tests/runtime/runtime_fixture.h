// RuntimeTest starts every test from a fresh run-time (rt::reset_for_tests), the built-in
// routines registered, and an exit function that records the code instead of ending the test
// process.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/runtime/builtins.h"
#include "platform/runtime/console.h"
#include "platform/runtime/error.h"
#include "platform/runtime/reset_for_tests.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/value.h"
#include "platform/runtime/variables.h"

namespace rt_test {

// A value as "type:contents", so that a table of cases fails with a readable message.
inline std::string describe(const rt::Value& v) {
  switch (v.type()) {
    case rt::Type::Nil:
      return "U";
    case rt::Type::Logical:
      return v.logical() ? "L:T" : "L:F";
    case rt::Type::Number: {
      std::string n = std::to_string(v.number());
      n.erase(n.find_last_not_of('0') + 1);
      if (!n.empty() && n.back() == '.') n.pop_back();
      return "N:" + n;
    }
    case rt::Type::Text:
      return "C:" + v.text();
    case rt::Type::Date:
      return "D:" + std::to_string(v.date().julian);
    case rt::Type::List:
      return "A:" + std::to_string(rt::length(v));
    case rt::Type::Block:
      return "B";
    case rt::Type::Object:
      return "O";
  }
  return "?";
}

// The general code of the error that `fn` fails with; nullopt when it does not fail.
template <typename Fn>
std::optional<int> error_code_of(Fn fn) {
  try {
    fn();
  } catch (const rt::ErrorThrown& e) {
    return e.error.gen_code;
  }
  return std::nullopt;
}

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::reset_for_tests();
    rt::register_builtins();
    rt::set_exit_function([this](int code) { exit_code_ = code; });
  }
  // What the test leaves must not reach the test code that runs after it outside a fixture.
  void TearDown() override { rt::reset_for_tests(); }

  std::optional<int> exit_code_;

 private:
  rt::RoutineScope routines_;  // every routine a test defines is gone after it
};

}  // namespace rt_test
