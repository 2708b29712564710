#include "framework/comm/register.h"

#include <span>
#include <string>

#include "framework/comm/channels.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/comm/delivery.h"
#include "framework/comm/nets.h"
#include "framework/comm/server_types.h"
#include "framework/comm/system_events.h"
#include "framework/core/circuits.h"
#include "platform/runtime/routines.h"

namespace qz {

namespace {

using Args = std::span<const rt::Value>;

const std::string& text(Args args, size_t i) {
  return rt::arg(args, i).text();
}
double number(Args args, size_t i) {
  return rt::arg(args, i).number();
}

// Adapters from the registry's form to operations of no argument or one argument.
template <void (*Op)()>
rt::Value nothing(Args) {
  Op();
  return {};
}
template <void (*Op)(std::string_view)>
rt::Value with_text(Args a) {
  Op(text(a, 0));
  return {};
}
template <void (*Op)(const rt::Value&)>
rt::Value with_value(Args a) {
  Op(rt::arg(a, 0));
  return {};
}
template <typename R, R (*Op)()>
rt::Value result_of(Args) {
  return Op();
}

// The operations the interface offers that do nothing.
rt::Value does_nothing(Args) {
  return {};
}

struct NamedRoutine {
  const char* name;
  rt::Routine routine;
};

}  // namespace

void register_comm_routines() {
  set_veto_fill_hook(fill_current_veto);
  set_element_fill_hook(fill_current_element);
  const NamedRoutine routines[] = {
      // Vetoes, channels and connections.
      {"QZ_NEWVETO", with_text<QZ_NEWVETO>},
      {"QZ_VTYPE", with_value<QZ_VTYPE>},
      {"QZ_NEWCHANNEL", with_text<QZ_NEWCHANNEL>},
      {"QZ_CHTYPE", with_value<QZ_CHTYPE>},
      {"QZ_NEWCONNECTION", with_text<QZ_NEWCONNECTION>},
      {"QZ_CONTYPE", with_value<QZ_CONTYPE>},
      {"QZ_CONSET",
       [](Args a) -> rt::Value {
         QZ_CONSET(rt::arg(a, 0), rt::arg(a, 1));
         return {};
       }},
      {"QZ_CONSERVER", with_text<QZ_CONSERVER>},
      {"QZ_SCC",
       [](Args a) -> rt::Value { return QZ_SCC(text(a, 0), text(a, 1), text(a, 2), text(a, 3)); }},
      {"QZ_OPCH", [](Args a) -> rt::Value { return QZ_OPCH(text(a, 0)); }},
      {"QZ_CLOSECH", nothing<QZ_CLOSECH>},
      {"QZ_CLEARCH", nothing<QZ_CLEARCH>},
      {"QZ_SICH", with_text<QZ_SICH>},
      {"QZ_RECVETO", with_text<QZ_RECVETO>},
      {"QZ_SENVETO", with_text<QZ_SENVETO>},
      {"QZ_RTCON", result_of<bool, QZ_RTCON>},
      {"QZ_RTSD", result_of<bool, QZ_RTSD>},
      {"QZ_RTSV", result_of<bool, QZ_RTSV>},
      {"QZ_RVNAME", result_of<std::string, QZ_RVNAME>},
      {"QZ_GSSNAME", result_of<std::string, QZ_GSSNAME>},
      {"QZ_GSSTYPE", result_of<std::string, QZ_GSSTYPE>},
      {"QZ_GSSEV", result_of<std::string, QZ_GSSEV>},
      {"QZ_SIC", does_nothing},
      {"QZ_CBT", does_nothing},
      {"QZ_CET", does_nothing},
      {"QZ_CSIC", does_nothing},
      {"QZ_CSOC", does_nothing},
      {"QZ_CCPF", does_nothing},
      {"QZ_CCGF", does_nothing},
      {"QZ_GVDEC", does_nothing},
      // Connect, send and disconnect.
      {"QZ_CCONNECT", nothing<QZ_CCONNECT>},
      {"QZ_CSV", [](Args a) { return QZ_CSV(text(a, 0)); }},
      {"QZ_CSD", [](Args a) { return QZ_CSD(rt::arg(a, 0)); }},
      {"QZ_CDISCONNECT", nothing<QZ_CDISCONNECT>},
      {"QZ_ACCCON", nothing<QZ_ACCCON>},
      {"QZ_REFCON", nothing<QZ_REFCON>},
      {"QZ_CONACC", result_of<bool, QZ_CONACC>},
      // Server types, start-up work, nets and system events.
      {"QZ_SERTYPE", result_of<int, QZ_SERTYPE>},
      {"QZ_SERNAME", result_of<std::string, QZ_SERNAME>},
      {"QZ_SEREIGEN", result_of<std::string, QZ_SEREIGEN>},
      {"QZ_SYSWORK", result_of<bool, QZ_SYSWORK>},
      {"QZ_SETDS", with_text<QZ_SETDS>},
      {"QZ_SETCS", with_text<QZ_SETCS>},
      {"QZ_SETVS", with_text<QZ_SETVS>},
      {"QZ_SETQZ", with_text<QZ_SETQZ>},
      {"QZ_SNEWNET", nothing<QZ_SNEWNET>},
      {"QZ_SASER",
       [](Args a) -> rt::Value {
         QZ_SASER(text(a, 0), number(a, 1), rt::arg(a, 2));
         return {};
       }},
      {"QZ_GETNETNAME", result_of<std::string, QZ_GETNETNAME>},
      {"QZ_GETNETTYPE", result_of<rt::Value, QZ_GETNETTYPE>},
      {"QZ_SRDATA", nothing<QZ_SRDATA>},
      {"QZ_SRCODE", nothing<QZ_SRCODE>},
      {"QZ_SRVETO", nothing<QZ_SRVETO>},
      {"QZ_SYSON", nothing<QZ_SYSON>},
      {"QZ_SYSOFF", nothing<QZ_SYSOFF>},
      {"QZ_SYSSTATUS", result_of<bool, QZ_SYSSTATUS>},
      {"QZ_SYSADD",
       [](Args a) -> rt::Value {
         QZ_SYSADD(rt::arg(a, 0), text(a, 1), number(a, 2), text(a, 3));
         return {};
       }},
      {"QZ_SYSDEL",
       [](Args a) -> rt::Value {
         QZ_SYSDEL(rt::arg(a, 0), text(a, 1), number(a, 2), text(a, 3));
         return {};
       }},
      {"QZ_SYSRUN", [](Args a) -> rt::Value { return QZ_SYSRUN(rt::arg(a, 0)); }},
      {"QZ_SFON", nothing<QZ_SFON>},
      {"QZ_SFOFF", nothing<QZ_SFOFF>},
  };
  for (const NamedRoutine& r : routines) rt::define_routine(r.name, r.routine);
}

}  // namespace qz
