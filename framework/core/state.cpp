#include "framework/core/state.h"

#include <cmath>

#include "framework/core/reset_for_tests.h"
#include "framework/core/seams.h"
#include "platform/runtime/variables.h"

namespace qz {

namespace {
constexpr int64_t kNoServer = -1;  // matches no server and no record

double as_number(const rt::Value* v) {
  return v ? v->number() : 0;
}

void bind(FrameworkVars& v) {
  v.QZ_VISIBLE = &rt::public_var("QZ_VISIBLE");
  v.QZ_AS = &rt::public_var("QZ_AS");
  v.QZ_FLAG = &rt::public_var("QZ_FLAG");
  v.QZ_FLAG2 = &rt::public_var("QZ_FLAG2");
  v.QZ_FLAG3 = &rt::public_var("QZ_FLAG3");
  v.generation = rt::publics_generation();
}

State& the_state() {
  static State s;
  return s;
}
bool started = false;  // reset_state has run once
}  // namespace

FrameworkVars& State::vars() const {
  if (!vars_.QZ_AS || vars_.generation != rt::publics_generation()) bind(vars_);
  return vars_;
}

int64_t State::active_index() const {
  const double n = as_number(vars().QZ_AS);
  // Beyond 2^53 a double holds no odd numbers; no table grows that far, and the cast stays defined.
  constexpr double kLargestIndex = 9007199254740992.0;
  if (n != std::trunc(n) || std::fabs(n) > kLargestIndex) return kNoServer;
  return static_cast<int64_t>(n);
}

double State::active_number() const {
  return as_number(vars().QZ_AS);
}

ServerRecord* State::active_server() {
  const int64_t i = active_index();
  if (i < 1 || static_cast<size_t>(i) > QZ_SERVERS.size()) return nullptr;
  return &QZ_SERVERS[static_cast<size_t>(i) - 1];
}

bool State::visible() const {
  return vars().QZ_VISIBLE->is_true();
}
double State::flag() const {
  return as_number(vars().QZ_FLAG);
}
double State::flag2() const {
  return as_number(vars().QZ_FLAG2);
}
double State::flag3() const {
  return as_number(vars().QZ_FLAG3);
}

void reset_state() {
  State& s = the_state();
  s = State{};
  // In the order QZ_ON creates them, each declared public, then given its initial value.
  FrameworkVars& v = s.vars();
  *v.QZ_VISIBLE = false;
  *v.QZ_AS = 0;
  *v.QZ_FLAG = 0;
  *v.QZ_FLAG2 = 0;
  *v.QZ_FLAG3 = 0;
  s.QZ_QZSYS.resize(kSystemEventCount);
  started = true;
}

State& framework_state() {
  if (!started) reset_state();
  return the_state();
}

void reset_for_tests() {
  the_state() = State{};
  started = false;
  reset_seams();
}

}  // namespace qz
