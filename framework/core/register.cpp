/*
 * Enters the core's operations into the run-time's routine table under their own names, each
 * wrapped by rt::routine, so that an evaluated call text, such as the ones QZ_CALLR builds,
 * reaches the typed function. Registering twice in one process is not needed.
 */
#include "framework/core/register.h"

#include "framework/core/call_by_address.h"
#include "framework/core/circuits.h"
#include "framework/core/servers.h"
#include "platform/runtime/routines.h"

namespace qz {

void register_routines() {
  using rt::routine;
  // A name left out of this list cannot be reached from a call text.
  rt::define_routines({
      {"QZ_ON", routine<QZ_ON>},
      {"QZ_NEWSERVER", routine<QZ_NEWSERVER>},
      {"QZ_NEWR", routine<QZ_NEWR>},
      {"QZ_CALLR", routine<QZ_CALLR>},
      {"QZ_GRFUNC", routine<QZ_GRFUNC>},
      {"QZ_ADDRES", routine<QZ_ADDRES>},
      {"QZ_SMSR", routine<QZ_SMSR>},
      {"QZ_NEWCIRCUIT", routine<QZ_NEWCIRCUIT>},
      {"QZ_MRESIS", routine<QZ_MRESIS>},
      {"QZ_MSWITCH", routine<QZ_MSWITCH>},
      {"QZ_NEWBRANCH", routine<QZ_NEWBRANCH>},
      {"QZ_BPATO", routine<QZ_BPATO>},
      {"QZ_BSWITCH", routine<QZ_BSWITCH>},
      {"QZ_NRESIS", routine<QZ_NRESIS>},
  });
}

}  // namespace qz
