// The 23 system events. Each event number has a list of handlers in QZ_QZSYS, each registered for
// one server and one net; QZ_SYSRUN calls the handlers of the raising server's net, each with its
// own server active, and answers with the feedback of the last handler called. Event numbers
// outside 1 to 23, or not whole, name no list: registering and removing do nothing and raising
// calls nothing.
#pragma once

#include <array>
#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

// The handler address of each event, 1 to 23, as the built-in registrations give it.
extern const std::array<std::string_view, 23> kSystemEventAddresses;
inline constexpr int kFirstDataEvent = 1;
inline constexpr int kLastDataEvent = 14;
inline constexpr int kFirstCodeEvent = 15;
inline constexpr int kLastCodeEvent = 20;
inline constexpr int kFirstVetoEvent = 21;
inline constexpr int kLastVetoEvent = 23;

void QZ_SYSON();
void QZ_SYSOFF();
bool QZ_SYSSTATUS();
void QZ_SYSADD(const rt::Value& event, std::string_view address, double type, std::string_view net);
// Removes every entry of the event, of any server, whose address and net name begin with the
// given ones (case-sensitive, untrimmed) and whose type number equals the given one.
void QZ_SYSDEL(const rt::Value& event, std::string_view address, double type, std::string_view net);
bool QZ_SYSRUN(const rt::Value& event);
void QZ_SFON();
void QZ_SFOFF();

// The built-in registrations for the current net under the active server's type number.
void QZ_SRDATA();
void QZ_SRCODE();
void QZ_SRVETO();

}  // namespace qz
