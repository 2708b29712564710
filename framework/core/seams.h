// Seams are the calls a lower framework layer makes into a higher one: a fill that the vetoes
// define, the entry of a server in the shared folder's registry. The layer that offers seams
// declares them as one struct in its own header (the core's are CoreSeams below); the layer above
// installs them when it registers its routines. Unlike the State they outlive QZ_ON, since
// registration happens once per process; reset_seams() empties the seams of every layer at once.
#pragma once

#include <functional>
#include <string_view>

#include "framework/core/part_store.h"

namespace qz {

struct ServerRecord;

// The seams of the layer that declares `Seams`, empty until the layer above installs them.
PartStore& seam_store();
template <typename Seams>
Seams& seams() {
  return seam_store().get<Seams>();
}
void reset_seams();

// In veto mode QZ_NEWCIRCUIT, QZ_NEWBRANCH, QZ_MRESIS and QZ_NRESIS fill the target of the
// current veto instead.
enum class VetoFill { Circuit, Branch, MainResistance, Resistance };

struct CoreSeams {
  // The fill of the current veto; until the vetoes install it, veto mode changes nothing in the
  // circuits.
  std::function<void(VetoFill what, std::string_view name)> veto_fill;
  // The entry of a new server in the shared server registry, made at server location 2; until
  // the shared-folder transport installs it there is nothing to enter it in.
  std::function<void(const ServerRecord& server)> server_registry;
};

}  // namespace qz
