/*
 * Declares TRUE and FALSE, creates the framework server and the main circuit, branch and
 * resistance by name, then binds the message pump and the main procedure and calls the procedure's
 * address.
 */
#include "app/shell/start_routine.h"

#include <string>

#include "platform/runtime/routines.h"
#include "platform/runtime/variables.h"

namespace app {

namespace {
// Definition modes: plain element mode first, then code mode for circuits, branches and
// resistances, then the binding of call texts.
constexpr int kElementMode = 1;
constexpr int kCodeModeFlag = 4;
constexpr int kCodeModeFlag2 = 3;
constexpr int kCodeModeFlag3 = 2;
constexpr int kBindingModeFlag3 = 3;
}  // namespace

void MAIN(std::span<const rt::Value> words) {
  rt::declare_public("TRUE");
  rt::declare_public("FALSE");
  rt::public_var("TRUE") = true;
  rt::public_var("FALSE") = false;

  rt::call("QZ_NEWSERVER", {"Server1", "Slave", "000"});

  // All eight SP variables are always declared; words beyond those given stay empty, and words
  // past the eighth are dropped.
  for (size_t i = 0; i < kMaxCommandWords; ++i) {
    rt::declare_private("SP" + std::to_string(i + 1), i < words.size() ? words[i] : rt::Value());
  }

  // Each flag passes through element mode and then takes its code-mode value before the circuit,
  // branch and resistance are created.
  rt::public_var("QZ_FLAG3") = kElementMode;
  rt::public_var("QZ_FLAG") = kElementMode;
  rt::public_var("QZ_FLAG2") = kElementMode;
  rt::public_var("QZ_FLAG") = kCodeModeFlag;
  rt::public_var("QZ_FLAG2") = kCodeModeFlag2;
  rt::public_var("QZ_FLAG3") = kCodeModeFlag3;

  rt::call("QZ_NEWCIRCUIT", {"Main"});
  rt::call("QZ_NEWBRANCH", {"Main"});
  rt::call("QZ_NRESIS", {"Main"});

  // Only QZ_FLAG3 changes for the binding; QZ_FLAG and QZ_FLAG2 keep their code-mode values.
  rt::public_var("QZ_FLAG3") = kBindingModeFlag3;

  rt::call("QZ_NEWR", {"WIN32EVENTS()", "WIN32EVENTS"});
  rt::call("QZ_ADDRES", {"WIN32EVENTS"});
  rt::call("QZ_NEWR", {"R8555908324_1()", kMainAddress});
  rt::call("QZ_CALLR", {kMainAddress});
}

}  // namespace app
