/*
 * Sets up each objects test and supplies helpers that define methods, class records and program
 * runs. SetUp registers the element and object routines, swaps the exit function for one that
 * ignores its code, and makes Server1. TearDown puts the earlier exit function back. Each method
 * from define_methods is a resistance bound to a generated routine that appends a MethodCall to
 * `calls` and returns the result of any step registered with on_call. run wraps a body in the
 * process entry and reports how it ended.
 */
#include "tests/framework/objects/objects_fixture.h"

#include <algorithm>

#include "framework/core/circuits.h"
#include "framework/core/servers.h"
#include "framework/elements/register_elements.h"
#include "platform/runtime/variables.h"

namespace qz_test {

namespace {

// Texts go in as they are, numbers by their integer, and any other kind as "?". For example ("a",
// 3, false) gives "a,3,?".
std::string describe_args(std::span<const rt::Value> args) {
  std::string out;
  for (const rt::Value& a : args) {
    // A comma goes only between arguments, so no arguments give "".
    if (!out.empty()) out += ",";
    out += a.is_text() ? a.text() : a.is_number() ? std::to_string(a.integer()) : "?";
  }
  return out;
}

}  // namespace

void ObjectsTest::SetUp() {
  FrameworkTest::SetUp();
  qz::register_element_routines();
  qz::register_object_routines();
  // The routine kept here is the one TearDown restores.
  previous_exit_ = rt::set_exit_function([](int) {});
  // Made only after the routines are registered.
  qz::QZ_NEWSERVER("Server1", "Slave", "000");
}

void ObjectsTest::TearDown() {
  // Undone in the reverse order of SetUp, before the base fixture's teardown.
  rt::set_exit_function(previous_exit_);
  FrameworkTest::TearDown();
}

void ObjectsTest::define_methods(const std::string& circuit, const std::string& branch,
                                 const std::vector<std::string>& methods,
                                 const std::vector<std::string>& unbound) {
  // Code mode comes before the circuit is defined, as in the other framework tests.
  code_mode();
  qz::QZ_NEWCIRCUIT(circuit);
  qz::QZ_NEWBRANCH(branch);
  for (const std::string& method : methods) {
    qz::QZ_NRESIS(method);
    // An unbound method keeps its resistance but gets no routine, no binding and no routine
    // number.
    if (std::find(unbound.begin(), unbound.end(), method) != unbound.end()) continue;
    // The counter lives on the fixture, so names stay unique across calls; the third bound method
    // of a test gets OBJECTS_TEST_METHOD3.
    const std::string routine = "OBJECTS_TEST_METHOD" + std::to_string(++routines_);
    const std::string what = circuit + "\\" + branch + "\\" + method;
    // `this` is captured so that `calls` and `steps_` are read when the method is called; a step
    // added by on_call after define_methods therefore still takes effect.
    rt::define_routine(routine, [this, what](std::span<const rt::Value> args) -> rt::Value {
      const qz::ServerRecord* server = qz::framework_state().active_server();
      calls.push_back({what, describe_args(args), server->inside_method, server->self_object_name});
      auto step = steps_.find(what);
      // With no step, or with an empty one, the method returns its own "circuit\branch\method"
      // text.
      return step == steps_.end() || !step->second ? rt::Value(what) : step->second();
    });
    qz::QZ_NEWR(routine + "()", "Circuits\\" + what);
  }
}

void ObjectsTest::add_class_record(const std::string& name, const std::string& parent,
                                   const std::string& attribute_location,
                                   const std::string& method_location) {
  // The record takes the active index and the active server's class counter, raised before use, so
  // a server's first record gets 1.
  qz::State& st = s();
  qz::ServerRecord* server = st.active_server();
  qz::object_tables().QZ_CLASSES.push_back(qz::ClassRecord{st.active_index(),
                                                           ++server->class_counter, name, parent,
                                                           attribute_location, method_location});
}

void ObjectsTest::on_call(const std::string& method, std::function<rt::Value()> step) {
  // A later step for the same method replaces the earlier one.
  steps_[method] = std::move(step);
}

RunEnd ObjectsTest::run(const std::function<void()>& body) {
  RunEnd end;
  // `finished` is set only when the body returns normally. The exit code is whatever the process
  // entry returns.
  end.exit_code = rt::process_entry([&] {
    body();
    end.finished = true;
  });
  return end;
}

}  // namespace qz_test
