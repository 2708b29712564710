/*
 * Tests the system event registry. QZ_SYSADD appends an entry for the active server to one of 23
 * lists in QZ_QZSYS, and QZ_SYSDEL takes entries out again. QZ_SYSRUN walks one list and calls
 * each handler whose net matches the raising server's net, making that handler's server active and
 * restoring the raiser afterwards. The switch set by QZ_SYSON and QZ_SYSOFF gates every raise, and
 * a handler answers through the feedback flag that QZ_SFON and QZ_SFOFF set.
 */
#include "framework/comm/system_events.h"

#include <string>
#include <vector>

#include "comm_fixture.h"
#include "framework/comm/nets.h"
#include "framework/comm/server_types.h"
#include "platform/runtime/eval.h"

namespace {

// The event every handler registers for; its list is QZ_QZSYS[4].
constexpr int kEvent = 5;

// Server 1 founds the net HUB; servers 2 and 3 are in it, server 4 belongs to no net.
class SystemEventsTest : public qz_test::CommTest {
 protected:
  void SetUp() override {
    CommTest::SetUp();
    // Hub's start-up work founds the net, so each SLAVE whose QZ_SYSWORK runs afterwards joins
    // HUB.
    qz::QZ_NEWSERVER("Hub", "NETWORK", "");
    qz::QZ_SYSWORK();
    qz::QZ_NEWSERVER("One", "SLAVE", "");
    qz::QZ_SYSWORK();
    qz::QZ_NEWSERVER("Two", "SLAVE", "");
    qz::QZ_SYSWORK();
    // Loner gets no QZ_SYSWORK call, so it joins no net; QZ_SYSON turns the switch on so that
    // raises call handlers.
    qz::QZ_NEWSERVER("Loner", "SLAVE", "");
    qz::QZ_SYSON();
  }

  // Binds `name` for `server` and registers it for kEvent and `net`.
  void add_handler(int64_t server, const std::string& name, std::string_view net,
                   std::function<void()> then = {}) {
    make_active(server);
    const std::string address = "Circuits\\Events\\" + name;
    bind(name, address, std::move(then));
    // The 3 is stored as the entry's server type, which QZ_SYSDEL matches on.
    qz::QZ_SYSADD(kEvent, address, 3, net);
  }
  const std::vector<qz::SystemEventEntry>& entries() const { return s().QZ_QZSYS[kEvent - 1]; }
};

TEST_F(SystemEventsTest, HandlersOfTheRaisingServersNetRunEachWithItsOwnServerActive) {
  add_handler(2, "H2", "hub ");
  add_handler(3, "H3", "HUB");
  add_handler(4, "OTHERNET", "ELSEWHERE");
  add_handler(4, "NONET", "");
  // The raising server is 3; the net given as "hub " still matched HUB, and handlers run in
  // registration order.
  make_active(3);
  EXPECT_TRUE(rt::eval("QZ_SYSRUN(5)").is_true());
  EXPECT_EQ(calls, (std::vector<std::string>{"H2@2", "H3@3"}));
  EXPECT_EQ(s().active_index(), 3);

  // A server of no net reaches only the handlers registered with an empty or blank net name.
  calls.clear();
  add_handler(2, "BLANKNET", "   ");
  make_active(4);
  qz::QZ_SYSRUN(kEvent);
  // NONET comes first because it was registered before BLANKNET.
  EXPECT_EQ(calls, (std::vector<std::string>{"NONET@4", "BLANKNET@2"}));
  EXPECT_EQ(s().active_index(), 4);
}

TEST_F(SystemEventsTest, WithTheSwitchOffNothingIsCalledAndTheResultIsTrue) {
  add_handler(2, "H", "HUB", [] { qz::QZ_SFOFF(); });
  rt::eval("QZ_SYSOFF()");
  EXPECT_FALSE(rt::eval("QZ_SYSSTATUS()").logical());
  make_active(2);
  EXPECT_TRUE(qz::QZ_SYSRUN(kEvent));
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(entries().size(), 1u);  // still registered
  rt::eval("QZ_SYSON()");
  EXPECT_TRUE(qz::QZ_SYSSTATUS());
  // With the switch on, H runs and calls QZ_SFOFF, so the raise answers false.
  EXPECT_FALSE(qz::QZ_SYSRUN(kEvent));
}

struct FeedbackCase {
  bool first_refuses;
  bool second_refuses;
  bool result;
};

// The result is the feedback of the last handler called; the flag is true again after each.
TEST_F(SystemEventsTest, ResultIsTheFeedbackOfTheLastHandler) {
  const FeedbackCase cases[] = {
      {true, false, true}, {false, true, false}, {true, true, false}, {false, false, true}};
  for (const FeedbackCase& c : cases) {
    rt::RoutineScope handlers;  // each case defines its two handlers anew
    // Clears the type-3 entries of every server left over from the previous case.
    qz::QZ_SYSDEL(kEvent, "", 3, "");
    const auto answer = [](bool refuse) {
      return [refuse] { rt::eval(refuse ? "QZ_SFOFF()" : "QZ_SFON()"); };
    };
    add_handler(2, "FIRST", "HUB", c.first_refuses ? answer(true) : std::function<void()>());
    add_handler(3, "SECOND", "HUB", c.second_refuses ? answer(true) : std::function<void()>());
    make_active(2);
    EXPECT_EQ(qz::QZ_SYSRUN(kEvent), c.result) << c.first_refuses << c.second_refuses;
    EXPECT_TRUE(s().QZ_SYSMEM.event_feedback);
  }
}

TEST_F(SystemEventsTest, AnUnboundHandlerLeavesTheFeedbackFlagAsItIs) {
  make_active(2);
  qz::QZ_SYSADD(kEvent, "Circuits\\Nowhere", 3, "HUB");
  qz::QZ_SFOFF();
  // No routine is bound to Circuits\Nowhere, so the false set just before is what the raise
  // returns.
  EXPECT_FALSE(qz::QZ_SYSRUN(kEvent));
}

TEST_F(SystemEventsTest, EntriesAddedDuringTheWalkAreVisitedInTheSameWalk) {
  make_active(2);
  bind("LATE", "Circuits\\Events\\LATE");
  // The entry it adds is made with its own server, 2, active.
  add_handler(2, "ADDER", "HUB", [] { qz::QZ_SYSADD(kEvent, "Circuits\\Events\\LATE", 3, "HUB"); });
  make_active(3);
  qz::QZ_SYSRUN(kEvent);
  // LATE was appended to the list while it was being walked, so the same walk reached it.
  EXPECT_EQ(calls, (std::vector<std::string>{"ADDER@2", "LATE@2"}));
  EXPECT_EQ(entries().size(), 2u);
}

TEST_F(SystemEventsTest, AHandlerThatRemovesTheRestEndsTheWalkAtTheListsEnd) {
  add_handler(2, "REMOVER", "HUB", [] { qz::QZ_SYSDEL(kEvent, "", 3, ""); });
  add_handler(3, "NEVER", "HUB");
  add_handler(3, "NEVER2", "HUB");
  make_active(2);
  // True because no handler after REMOVER was called to refuse.
  EXPECT_TRUE(qz::QZ_SYSRUN(kEvent));
  EXPECT_EQ(calls, (std::vector<std::string>{"REMOVER@2"}));
  EXPECT_TRUE(entries().empty());
}

TEST_F(SystemEventsTest, NestedRaisesRestoreTheirOwnRaisingServer) {
  add_handler(2, "OUTER", "HUB", [] { qz::QZ_SYSRUN(6); });
  make_active(3);
  const std::string address = "Circuits\\Events\\INNER";
  bind("INNER", address, [] { qz::QZ_SFOFF(); });
  qz::QZ_SYSADD(6, address, 3, "HUB");
  make_active(1);
  // OUTER's own feedback is true, since INNER's QZ_SFOFF answered only the nested raise of event
  // 6.
  EXPECT_TRUE(qz::QZ_SYSRUN(kEvent));  // the inner refusal is the inner raise's answer
  EXPECT_EQ(calls, (std::vector<std::string>{"OUTER@2", "INNER@3"}));
  EXPECT_EQ(s().active_index(), 1);
}

TEST_F(SystemEventsTest, RemovalTakesAdjacentEntriesOfEveryServerWithTheTypeNumber) {
  make_active(2);
  qz::QZ_SYSADD(kEvent, "Circuits\\A", 3, "HUB");
  make_active(3);
  qz::QZ_SYSADD(kEvent, "Circuits\\B", 3, "OTHER");
  qz::QZ_SYSADD(kEvent, "Circuits\\C", 4, "HUB");
  make_active(4);
  qz::QZ_SYSADD(kEvent, "Circuits\\D", 3, "");
  qz::QZ_SYSADD(kEvent, "Circuits\\E", 3, "HUB");
  qz::QZ_SYSADD(kEvent + 1, "Circuits\\F", 3, "HUB");  // another event keeps its entries

  rt::eval("QZ_SYSDEL(5, 'circuits', 3, '')");  // case-sensitive: removes nothing
  EXPECT_EQ(entries().size(), 5u);
  rt::eval("QZ_SYSDEL(5, 'Circuits\\B', 3, 'O')");
  EXPECT_EQ(entries().size(), 4u);
  // An empty address and an empty net remove every type-3 entry; only C, of type 4, is left.
  rt::eval("QZ_SYSDEL(5, '', 3, '')");
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(entries()[0].handler_address, "Circuits\\C");
  EXPECT_EQ(s().QZ_QZSYS[kEvent].size(), 1u);
}

TEST_F(SystemEventsTest, EventNumbersOutsideOneToTwentyThreeNameNoList) {
  make_active(2);
  // Zero, out of range, fractional, text and NIL values each name no list, and the raise answers
  // true even with the feedback flag off.
  for (const char* n : {"0", "24", "-1", "1.5", "'3'", "NIL"}) {
    rt::eval(std::string("QZ_SYSADD(") + n + ", 'Circuits\\A', 3, 'HUB')");
    rt::eval(std::string("QZ_SYSDEL(") + n + ", '', 3, '')");
    qz::QZ_SFOFF();
    EXPECT_TRUE(rt::eval(std::string("QZ_SYSRUN(") + n + ")").is_true()) << n;
    qz::QZ_SFON();
  }
  for (const auto& list : s().QZ_QZSYS) EXPECT_TRUE(list.empty());
  rt::eval("QZ_SYSADD(23, 'Circuits\\A', 3, 'HUB')");
  EXPECT_EQ(s().QZ_QZSYS[22].size(), 1u);
}

TEST_F(SystemEventsTest, RegistrationKeepsTheActiveServerAndIsNotIdempotent) {
  make_active(3);
  rt::eval("QZ_SYSADD(1, 'Circuits\\A', 9, 'HUB')");
  // The second identical call adds a second entry instead of being ignored.
  rt::eval("QZ_SYSADD(1, 'Circuits\\A', 9, 'HUB')");
  ASSERT_EQ(s().QZ_QZSYS[0].size(), 2u);
  const qz::SystemEventEntry& e = s().QZ_QZSYS[0][0];
  EXPECT_EQ(e.handler_address, "Circuits\\A");
  EXPECT_EQ(e.server_type, 9);
  EXPECT_EQ(e.net_name, "HUB");
  EXPECT_EQ(e.server, 3);
}

}  // namespace
