// Framework start-up and servers: QZ_ON makes every table empty and the public variables with
// their initial values; QZ_NEWSERVER appends a server and makes it the active one. A server's
// index (its position in QZ_SERVERS) stays valid until the process ends.
#pragma once

#include <string_view>

#include "framework/core/state.h"

namespace qz {

void QZ_ON();
void QZ_NEWSERVER(std::string_view name, std::string_view type_keyword,
                  std::string_view eigenvalue);

// The entry of a new server in the shared server registry, made at server location 2 through
// the core's seam (see seams.h).
void enter_in_server_registry(const ServerRecord& server);

}  // namespace qz
