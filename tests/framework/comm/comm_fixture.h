// CommTest starts from the state QZ_ON leaves with messaging's routines registered, and gives
// handlers that record each call with the server active at the time.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../framework_fixture.h"
#include "framework/comm/comm_tables.h"
#include "framework/comm/definitions.h"
#include "framework/comm/delivery.h"
#include "framework/comm/register.h"
#include "framework/core/call_by_address.h"
#include "framework/elements/atoms.h"
#include "framework/elements/register_elements.h"
#include "mailbox_servers.h"
#include "platform/runtime/routines.h"

namespace qz_test {

class CommTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    qz::register_element_routines();
    qz::register_comm_routines();
  }
  // Defines the routine `name`: each call records "name@<active server>", then runs `then`.
  void handler(const std::string& name, std::function<void()> then = {}) {
    rt::define_routine(name, [this, name, then](std::span<const rt::Value>) -> rt::Value {
      calls.push_back(name + "@" + std::to_string(s().active_index()));
      if (then) then();
      return {};
    });
  }
  // Defines the routine `name` as above and binds it to `address` for the active server.
  void bind(const std::string& name, std::string_view address, std::function<void()> then = {}) {
    handler(name, std::move(then));
    qz::QZ_NEWR(name + "()", address);
  }
  static void make_active(int64_t server) { rt::public_var("QZ_AS") = server; }
  // Selects a new connection of the active server to `targets`; the mode is 0 afterwards.
  static void connection(const std::vector<std::string>& targets) {
    ASSERT_TRUE(qz_mailbox::select_connection(targets));
  }

  std::vector<std::string> calls;
};

}  // namespace qz_test
