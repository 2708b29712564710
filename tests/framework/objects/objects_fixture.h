// ObjectsTest starts every test from the state QZ_ON leaves with the objects' routines
// registered and one server, Server1, active. Methods are resistances bound to recording
// routines: every call notes the method, its arguments, the inside-method flag and the self
// object at the time, and may run a step of the test's own. The program's end goes through an
// exit function that records the code.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/core/call_by_address.h"
#include "framework/objects/classes.h"
#include "framework/objects/dotted_expressions.h"
#include "framework/objects/register.h"
#include "platform/runtime/routines.h"
#include "tests/framework/framework_fixture.h"

namespace qz_test {

struct MethodCall {
  std::string method;  // "circuit\branch\resistance" of the binding called
  std::string args;    // the arguments' texts and numbers, joined by ","
  bool inside = false;
  std::string self;
  friend bool operator==(const MethodCall&, const MethodCall&) = default;
};

// How a program run ended: its exit code, and whether its body ran to its end.
struct RunEnd {
  int exit_code = -1;
  bool finished = false;
};

class ObjectsTest : public FrameworkTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Defines the circuit, its branch and the methods there in code mode, each method bound to
  // a recording routine under "Circuits\circuit\branch\method", except those also named in
  // `unbound`, which are resistances without a binding.
  void define_methods(const std::string& circuit, const std::string& branch,
                      const std::vector<std::string>& methods,
                      const std::vector<std::string>& unbound = {});
  // A class record as QZ_NCLASS appends it, but without its class object, so that a class may
  // name a parent that is defined after it.
  void add_class_record(const std::string& name, const std::string& parent,
                        const std::string& attribute_location, const std::string& method_location);
  // A step that the method at "circuit\branch\method" runs when called; its value is returned.
  void on_call(const std::string& method, std::function<rt::Value()> step);

  // Runs `body` as the program does, through the process entry.
  RunEnd run(const std::function<void()>& body);

  std::vector<MethodCall> calls;

 private:
  std::map<std::string, std::function<rt::Value()>> steps_;
  rt::ExitFunction previous_exit_;
  int routines_ = 0;
};

}  // namespace qz_test
