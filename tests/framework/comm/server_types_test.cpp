#include "framework/comm/server_types.h"

#include <string>
#include <vector>

#include "comm_fixture.h"
#include "framework/comm/comm_tables.h"
#include "framework/comm/nets.h"
#include "framework/comm/system_events.h"
#include "platform/runtime/eval.h"

namespace {

using ServerTypesTest = qz_test::CommTest;

struct KeywordCase {
  const char* keyword;
  int type;
};

TEST_F(ServerTypesTest, TypeKeywordGivesItsPositionInTheTable) {
  const KeywordCase cases[] = {
      {"PROCEDURE", 1},     {"class", 2},
      {"Slave", 3},         {"  SLAVE  ", 3},
      {"\t\r\n Slave ", 3},  // leading tabs and line breaks go
      {"SLAVE\t", 0},        // a trailing tab stays
      {"SLAVE\r\n", 0},     {"SLAVEX", 0},
      {"MASTER", 4},        {"network", 5},
      {"CONNECTION", 6},    {"DATA", 7},
      {"CODE", 8},          {"VETO", 9},
      {"super data", 10},   {"SUPER  DATA", 0},
      {"SUPER CODE", 11},   {"SUPER VETO", 12},
      {"Vornex", 13},       {"", 0},
  };
  for (const KeywordCase& c : cases) {
    qz::QZ_NEWSERVER("S", c.keyword, "000");
    EXPECT_EQ(rt::eval("QZ_SERTYPE()").number(), c.type) << '"' << c.keyword << '"';
  }
}

TEST_F(ServerTypesTest, NameIsTrimmedAndUpperCasedAndEigenvalueKeptAsStored) {
  qz::QZ_NEWSERVER("  Server1 ", "Slave", " 000 ");
  EXPECT_EQ(rt::eval("QZ_SERNAME()").text(), "SERVER1");
  EXPECT_EQ(rt::eval("QZ_SEREIGEN()").text(), " 000 ");
}

TEST_F(ServerTypesTest, WithoutAnActiveServerTheGettersGiveEmptyValues) {
  EXPECT_EQ(qz::QZ_SERTYPE(), 0);
  EXPECT_EQ(qz::QZ_SERNAME(), "");
  EXPECT_TRUE(qz::QZ_SYSWORK());  // type 0: no start-up work
}

TEST_F(ServerTypesTest, MembersJoinTheCurrentNetAndNetworkServersFoundOne) {
  qz::QZ_NEWSERVER("Early", "SLAVE", "1");
  EXPECT_TRUE(qz::QZ_SYSWORK());  // no net yet: it stays in none
  EXPECT_EQ(qz::QZ_GETNETNAME(), "");
  EXPECT_TRUE(qz::QZ_GETNETTYPE().is_nil());

  qz::QZ_NEWSERVER("net1 ", "Network", "N");
  EXPECT_TRUE(rt::eval("QZ_SYSWORK()").is_true());
  EXPECT_EQ(s().QZ_SYSMEM.net_name, "NET1");

  qz::QZ_NEWSERVER(" Member ", "class", "E7");
  EXPECT_TRUE(qz::QZ_SYSWORK());
  ASSERT_EQ(qz::comm_tables().QZ_NETS.size(), 1u);
  const qz::NetRecord& net = qz::comm_tables().QZ_NETS[0];
  EXPECT_EQ(net.name, "NET1");
  ASSERT_EQ(net.members.size(), 2u);
  EXPECT_EQ(net.members[0].name, "NET1");
  EXPECT_EQ(net.members[0].type, 5);
  EXPECT_EQ(net.members[0].eigenvalue.text(), "N");
  EXPECT_EQ(net.members[1].name, "MEMBER");
  EXPECT_EQ(net.members[1].type, 2);
  EXPECT_EQ(net.members[1].eigenvalue.text(), "E7");
  EXPECT_EQ(rt::eval("QZ_GETNETNAME()").text(), "NET1");
  EXPECT_TRUE(rt::eval("QZ_GETNETTYPE()").is_number());
  EXPECT_EQ(rt::eval("QZ_GETNETTYPE()").number(), 0);

  make_active(1);  // the server that started before any net is still in none
  EXPECT_EQ(qz::QZ_GETNETNAME(), "");
}

TEST_F(ServerTypesTest, ServersOfNoTypeOrConnectionTypeFireWithoutStartUpWork) {
  qz::QZ_NEWSERVER("Net", "NETWORK", "");
  qz::QZ_SYSWORK();
  for (const char* keyword : {"SLAVEX", "CONNECTION"}) {
    qz::QZ_NEWSERVER("Other", keyword, "");
    EXPECT_TRUE(qz::QZ_SYSWORK()) << keyword;
  }
  EXPECT_EQ(qz::comm_tables().QZ_NETS[0].members.size(), 1u);
  for (const auto& events : s().QZ_QZSYS) EXPECT_TRUE(events.empty());
}

struct EventServerCase {
  const char* keyword;
  int first;  // the events it registers, first to last
  int last;
};

TEST_F(ServerTypesTest, EventServersRegisterTheirGroupForTheCurrentNetAndDoNotFire) {
  const EventServerCase cases[] = {
      {"DATA", 1, 14},        {"CODE", 15, 20},       {"VETO", 21, 23}, {"SUPER DATA", 1, 14},
      {"SUPER CODE", 15, 20}, {"SUPER VETO", 21, 23}, {"VORNEX", 1, 23}};
  for (const EventServerCase& c : cases) {
    qz::QZ_ON();
    qz::QZ_NEWSERVER("Hub", "NETWORK", "");
    qz::QZ_SYSWORK();
    qz::QZ_NEWSERVER("Events", c.keyword, "");
    EXPECT_FALSE(qz::QZ_SYSWORK()) << c.keyword;
    for (int n = 1; n <= 23; ++n) {
      const std::vector<qz::SystemEventEntry>& list = s().QZ_QZSYS[static_cast<size_t>(n) - 1];
      if (n < c.first || n > c.last) {
        EXPECT_TRUE(list.empty()) << c.keyword << " event " << n;
        continue;
      }
      ASSERT_EQ(list.size(), 1u) << c.keyword << " event " << n;
      EXPECT_EQ(list[0].handler_address, qz::kSystemEventAddresses[static_cast<size_t>(n) - 1]);
      EXPECT_EQ(list[0].server_type, qz::QZ_SERTYPE());
      EXPECT_EQ(list[0].net_name, "HUB");
      EXPECT_EQ(list[0].server, 2);
    }
  }
  EXPECT_EQ(qz::kSystemEventAddresses[12],
            "Circuits\\networks_data_events\\Reactions_Events\\Reaction_open");
  EXPECT_EQ(qz::kSystemEventAddresses[20],
            "Circuits\\networks_veto_events\\Veto_Events\\Veto_request");
}

// The start functions of a network server run once each, in slot order, with the network server
// active at each call; a start function that restarts the same work does not run itself again.
TEST_F(ServerTypesTest, StartFunctionsAreConsumedOnceWithTheNetworkServerActiveForEach) {
  handler("STARTDATA", [] {
    qz::QZ_NEWSERVER("DataServer", "DATA", "");  // makes the new server active
    rt::public_var("QZ_AS") = 1;
    qz::QZ_SYSWORK();  // the network server's work again, from inside its first start function
  });
  handler("STARTVETO");
  rt::eval("QZ_SETDS('StartData')");
  rt::eval("QZ_SETVS(' startveto ')");
  rt::eval("QZ_SETCS('   ')");
  qz::QZ_NEWSERVER("Hub", "NETWORK", "");

  EXPECT_TRUE(qz::QZ_SYSWORK());
  // The nested work found the data slot empty and ran the veto slot's function; the outer one
  // then found that slot empty as well.
  EXPECT_EQ(calls, (std::vector<std::string>{"STARTDATA@1", "STARTVETO@1"}));
  EXPECT_EQ(s().active_index(), 1);
  const qz::SystemMemoryRecord& m = s().QZ_SYSMEM;
  for (const std::string* slot :
       {&m.start_data_server, &m.start_code_server, &m.start_veto_server, &m.start_fourth_server})
    EXPECT_EQ(*slot, "");
  EXPECT_EQ(qz::comm_tables().QZ_NETS.size(), 2u);  // founded by each of the two runs

  qz::QZ_NEWSERVER("Second", "NETWORK", "");
  qz::QZ_SYSWORK();
  EXPECT_EQ(calls.size(), 2u);  // a later network server finds the slots empty
}

TEST_F(ServerTypesTest, StartFunctionsRunInSlotOrderAndTheNetworkServerIsActiveBetween) {
  handler("FIRST", [] { qz::QZ_NEWSERVER("Made", "SLAVE", ""); });
  handler("SECOND");
  handler("THIRD");
  handler("FOURTH");
  qz::QZ_SETQZ("FOURTH");
  qz::QZ_SETVS("THIRD");
  qz::QZ_SETCS("SECOND");
  qz::QZ_SETDS("FIRST");
  qz::QZ_NEWSERVER("Hub", "NETWORK", "");
  qz::QZ_SYSWORK();
  EXPECT_EQ(calls, (std::vector<std::string>{"FIRST@1", "SECOND@1", "THIRD@1", "FOURTH@1"}));
  EXPECT_EQ(s().QZ_SERVERS.size(), 2u);
}

TEST_F(ServerTypesTest, AStartFunctionNameIsCalledByNameAndNeverEvaluated) {
  // An argument list is no part of a routine name: the call fails as a call of an unknown
  // routine instead of running the text.
  qz::QZ_SETDS("QZ_SYSON()");
  qz::QZ_NEWSERVER("Hub", "NETWORK", "");
  EXPECT_THROW(qz::QZ_SYSWORK(), rt::ErrorThrown);
  EXPECT_FALSE(qz::QZ_SYSSTATUS());
  EXPECT_EQ(s().QZ_SYSMEM.start_data_server, "");
  EXPECT_EQ(s().active_index(), 1);
}

}  // namespace
