// A server's communication state: the setters store their argument unchanged into the active
// server's record, the getters read the last delivery's veto reason and veto text there and the
// peer server in the system memory. With no active server the setters do nothing and the getters
// give false or "".
#pragma once

#include <string>
#include <string_view>

namespace qz {

enum VetoReason : int {
  kNoDelivery = 0,
  kConnectionRequest = 1,
  kDataArrived = 2,
  kVetoArrived = 3,
};

void QZ_SICH(std::string_view channel);  // input channel, server record slot 21
void QZ_RECVETO(std::string_view veto);  // receive veto, slot 23
void QZ_SENVETO(std::string_view veto);  // send veto, slot 24; read by nothing
bool QZ_RTCON();                         // slot 25 = 1
bool QZ_RTSD();                          // slot 25 = 2
bool QZ_RTSV();                          // slot 25 = 3
std::string QZ_RVNAME();                 // slot 26
std::string QZ_GSSNAME();                // system memory slot 25
std::string QZ_GSSTYPE();                // slot 26
std::string QZ_GSSEV();                  // slot 27

}  // namespace qz
