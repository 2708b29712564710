// ActiveServerScope runs a piece of work on behalf of another server: it makes that server active
// and, when it ends, makes the server that was active before active again, whatever the work did
// with QZ_AS meanwhile. Delivery, system events and start-up work call every handler inside one.
#pragma once

#include "framework/core/state.h"
#include "platform/runtime/value.h"

namespace qz {

class ActiveServerScope {
 public:
  // Keeps the active server as it is now and makes it active again at the end.
  ActiveServerScope() : saved_(*framework_state().vars().QZ_AS) {}
  explicit ActiveServerScope(const rt::Value& server) : saved_(*framework_state().vars().QZ_AS) {
    *framework_state().vars().QZ_AS = server;
  }
  ~ActiveServerScope() { *framework_state().vars().QZ_AS = saved_; }
  ActiveServerScope(const ActiveServerScope&) = delete;
  ActiveServerScope& operator=(const ActiveServerScope&) = delete;

 private:
  rt::Value saved_;
};

}  // namespace qz
