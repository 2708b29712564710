#include "framework/core/state.h"

namespace qz {

namespace {
int64_t as_number(const rt::Value* v) {
  return v ? v->integer() : 0;
}
}  // namespace

int64_t State::active_index() const {
  return as_number(vars.QZ_AS);
}

ServerRecord* State::active_server() {
  const int64_t i = active_index();
  if (i < 1 || static_cast<size_t>(i) > QZ_SERVERS.size()) return nullptr;
  return &QZ_SERVERS[static_cast<size_t>(i) - 1];
}

bool State::visible() const {
  return vars.QZ_VISIBLE && vars.QZ_VISIBLE->is_true();
}
int64_t State::flag() const {
  return as_number(vars.QZ_FLAG);
}
int64_t State::flag2() const {
  return as_number(vars.QZ_FLAG2);
}
int64_t State::flag3() const {
  return as_number(vars.QZ_FLAG3);
}

State& state() {
  static State s;
  return s;
}

}  // namespace qz
