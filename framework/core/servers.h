// Framework start-up and servers: QZ_ON makes every table empty and the public variables with
// their initial values; QZ_NEWSERVER appends a server and makes it the active one. A server's
// index (its position in QZ_SERVERS) stays valid until the process ends.
#pragma once

#include <functional>
#include <string_view>

#include "framework/core/state.h"

namespace qz {

void QZ_ON();
void QZ_NEWSERVER(std::string_view name, std::string_view type_keyword,
                  std::string_view eigenvalue);

// The entry of a new server in the shared server registry, made at server location 2. The
// shared-folder transport installs the hook; until then there is nothing to enter it in.
using ServerRegistryHook = std::function<void(const ServerRecord&)>;
void set_server_registry_hook(ServerRegistryHook hook);
void enter_in_server_registry(const ServerRecord& server);

}  // namespace qz
