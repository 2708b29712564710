// Server types and the start-up work of each: a server's type keyword (server record slot 2)
// gives its type number, the position of the keyword in kServerTypeKeywords (0 for none). The
// start functions of a network server (system memory slots 34 to 37) are consumed: each is
// emptied before it is called, so it runs once.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

inline constexpr std::array<std::string_view, 13> kServerTypeKeywords = {
    "PROCEDURE", "CLASS", "SLAVE",      "MASTER",     "NETWORK",    "CONNECTION", "DATA",
    "CODE",      "VETO",  "SUPER DATA", "SUPER CODE", "SUPER VETO", "VORNEX"};

enum ServerType : int {
  kNoServerType = 0,
  kProcedureServer = 1,
  kMasterServer = 4,
  kNetworkServer = 5,
  kConnectionServer = 6,
  kDataServer = 7,
  kCodeServer = 8,
  kVetoServer = 9,
  kSuperDataServer = 10,
  kSuperCodeServer = 11,
  kSuperVetoServer = 12,
  kVornexServer = 13,
};

// The type number of a keyword: leading blanks, tabs, CR and LF and trailing blanks removed,
// upper-cased, then compared exactly with the keywords.
int server_type_number(std::string_view type_keyword);

// The active server's type number, its name trimmed and upper-cased, its eigenvalue as stored;
// 0, "" and "" when no server is active.
int QZ_SERTYPE();
std::string QZ_SERNAME();
std::string QZ_SEREIGEN();

// The start-up work of the active server; false tells the firing loop not to fire.
bool QZ_SYSWORK();

void QZ_SETDS(std::string_view routine);
void QZ_SETCS(std::string_view routine);
void QZ_SETVS(std::string_view routine);
void QZ_SETQZ(std::string_view routine);

}  // namespace qz
