#include "framework/comm/server_types.h"

#include "framework/comm/active_server_scope.h"
#include "framework/comm/name_match.h"
#include "framework/comm/nets.h"
#include "framework/comm/system_events.h"
#include "framework/core/state.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

// Calls the start function a slot names, once: the slot is emptied before the call, so a start
// function that starts another server's work cannot run itself again. The routine is called by
// its trimmed name, never by evaluating the text, with the network server made active again
// afterwards.
void consume_start_function(std::string SystemMemoryRecord::*slot) {
  std::string& text = framework_state().QZ_SYSMEM.*slot;
  const std::string name = rt::trim(text);
  text.clear();
  if (name.empty()) return;
  ActiveServerScope keep;
  rt::call(name);
}

}  // namespace

int server_type_number(std::string_view type_keyword) {
  const std::string keyword = rt::upper(trim_read_name(type_keyword));
  for (size_t i = 0; i < kServerTypeKeywords.size(); ++i)
    if (keyword == kServerTypeKeywords[i]) return static_cast<int>(i + 1);
  return kNoServerType;
}

int QZ_SERTYPE() {
  const ServerRecord* server = framework_state().active_server();
  return server ? server_type_number(server->type_keyword) : kNoServerType;
}

std::string QZ_SERNAME() {
  const ServerRecord* server = framework_state().active_server();
  return server ? rt::upper(rt::trim(server->name)) : std::string();
}

std::string QZ_SEREIGEN() {
  const ServerRecord* server = framework_state().active_server();
  return server ? server->eigenvalue : std::string();
}

bool QZ_SYSWORK() {
  const int type = QZ_SERTYPE();
  if (type >= kProcedureServer && type <= kMasterServer) {
    QZ_SASER(QZ_SERNAME(), type, QZ_SEREIGEN());
    return true;
  }
  if (type == kNetworkServer) {
    QZ_SNEWNET();
    for (auto slot :
         {&SystemMemoryRecord::start_data_server, &SystemMemoryRecord::start_code_server,
          &SystemMemoryRecord::start_veto_server, &SystemMemoryRecord::start_fourth_server})
      consume_start_function(slot);
    return true;
  }
  if (type < kDataServer) return true;  // a connection server, or no keyword: no start-up work
  const bool data = type == kDataServer || type == kSuperDataServer || type == kVornexServer;
  const bool code = type == kCodeServer || type == kSuperCodeServer || type == kVornexServer;
  const bool veto = type == kVetoServer || type == kSuperVetoServer || type == kVornexServer;
  if (data) QZ_SRDATA();
  if (code) QZ_SRCODE();
  if (veto) QZ_SRVETO();
  return false;
}

void QZ_SETDS(std::string_view routine) {
  framework_state().QZ_SYSMEM.start_data_server = std::string(routine);
}
void QZ_SETCS(std::string_view routine) {
  framework_state().QZ_SYSMEM.start_code_server = std::string(routine);
}
void QZ_SETVS(std::string_view routine) {
  framework_state().QZ_SYSMEM.start_veto_server = std::string(routine);
}
void QZ_SETQZ(std::string_view routine) {
  framework_state().QZ_SYSMEM.start_fourth_server = std::string(routine);
}

}  // namespace qz
