/*
 * Registers the firing loop's and run control's operations in the routine registry. Three names
 * the interface offers, QZ_MEFIREON, QZ_REPSTART and QZ_REPEND, are bound to one routine that
 * ignores its arguments and returns nil, so calls to them succeed and have no effect.
 */
#include "framework/run/register.h"

#include <span>

#include "framework/run/firing_loop.h"
#include "framework/run/run_control.h"
#include "platform/runtime/routines.h"

namespace qz {

namespace {

// Operations the interface offers that do nothing.
rt::Value does_nothing(std::span<const rt::Value>) {
  // A default-made rt::Value is nil, the same value the getters give without a work branch.
  return {};
}

}  // namespace

void register_run_routines() {
  using rt::routine;
  // Each operation is adapted by the routine template, which passes a call's arguments on as the
  // function's parameters; QZ_SLEEPT, QZ_WCIRCUIT, QZ_WBRANCH, QZ_SMRES and QZ_SPARALLEL take one.
  rt::define_routines({
      {"QZ_FIREON", routine<QZ_FIREON>},
      {"QZ_DOEVENTS", routine<QZ_DOEVENTS>},
      {"QZ_SLEEPT", routine<QZ_SLEEPT>},
      {"QZ_SHUTDOWN", routine<QZ_SHUTDOWN>},
      {"QZ_RESTART", routine<QZ_RESTART>},
      {"QZ_SDDOWN", routine<QZ_SDDOWN>},
      {"QZ_SDUP", routine<QZ_SDUP>},
      {"QZ_SDDU", routine<QZ_SDDU>},
      {"QZ_SDUD", routine<QZ_SDUD>},
      {"QZ_WCIRCUIT", routine<QZ_WCIRCUIT>},
      {"QZ_EWCIRCUIT", routine<QZ_EWCIRCUIT>},
      {"QZ_SMRES", routine<QZ_SMRES>},
      {"QZ_SMSON", routine<QZ_SMSON>},
      {"QZ_SMSOFF", routine<QZ_SMSOFF>},
      {"QZ_WBRANCH", routine<QZ_WBRANCH>},
      {"QZ_EWBRANCH", routine<QZ_EWBRANCH>},
      {"QZ_SSON", routine<QZ_SSON>},
      {"QZ_SSOFF", routine<QZ_SSOFF>},
      {"QZ_SPARALLEL", routine<QZ_SPARALLEL>},
      {"QZ_GBSS", routine<QZ_GBSS>},
      {"QZ_GPARALLEL", routine<QZ_GPARALLEL>},
      {"QZ_GACIRCUIT", routine<QZ_GACIRCUIT>},
      {"QZ_GABRANCH", routine<QZ_GABRANCH>},
      {"QZ_GARES", routine<QZ_GARES>},
      {"QZ_MEFIREON", does_nothing},
      {"QZ_REPSTART", does_nothing},
      {"QZ_REPEND", does_nothing},
  });
}

}  // namespace qz
