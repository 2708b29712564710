// Qt's per-user runtime folder. Without XDG_RUNTIME_DIR Qt makes one of its own and says so on
// standard error at every start; the kit makes that same private folder itself (mode 0700, in the
// system's temporary folder) and names it in XDG_RUNTIME_DIR before Qt starts, so a normal start
// prints nothing. A name already given is kept.
#pragma once

namespace gui {

void prepare_runtime_folder();

}  // namespace gui
