// Run control of the active server's firing loop: shutdown and restart flags, the firing
// direction, the work circuit and work branch (positions in QZ_CIRCUITS and QZ_BRANCHES chosen by
// name, 0 for none) with their switches, main resistance and parallel value, and the getters of
// the firing position. A setter of the work circuit or branch does nothing while none is chosen.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

void QZ_SHUTDOWN();
void QZ_RESTART();
void QZ_SDDOWN();  // direction 1: forward
void QZ_SDUP();    // 2: backward
void QZ_SDDU();    // 3: forward, then backward
void QZ_SDUD();    // 4: backward

void QZ_WCIRCUIT(std::string_view name);
void QZ_EWCIRCUIT();
void QZ_SMRES(std::string_view address);
void QZ_SMSON();
void QZ_SMSOFF();
void QZ_WBRANCH(std::string_view name);
void QZ_EWBRANCH();
void QZ_SSON();
void QZ_SSOFF();
void QZ_SPARALLEL(const rt::Value& value);

rt::Value QZ_GBSS();       // the work branch's switch text; nil without a work branch
rt::Value QZ_GPARALLEL();  // its parallel value; nil without a work branch
rt::Value QZ_GACIRCUIT();  // the firing position: circuit, branch and resistance names (0
rt::Value QZ_GABRANCH();   // before the first firing)
rt::Value QZ_GARES();

}  // namespace qz
