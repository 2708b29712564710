// The exchange between a worker form's controls and the current record of the work area afrad:
// which control fills which field, in the order the saves write them, and the lookup texts kept
// beside their indexes. A text field keeps its former text when its index is 0.
#pragma once

#include <string_view>

namespace app {

// F_NAME, F_DARAGA, F_GROUP, F_VACATION, F_BRANCH, F_CHECK1 to F_CHECK15, F_TAMAM, F_TAMAMN and
// F_OVER from their controls.
void store_worker_controls(std::string_view form);
// F_OVERN from textover2.
void store_over_notes(std::string_view form);
// F_DARAGAT, F_VACT and F_BRANCHT from the indexes just written.
void store_index_texts();
// F_LASTS and F_LASTH from list4 and list5, then F_LASTST and F_LASTHT from them.
void store_last_task(std::string_view form);

// Sets the 26 controls from the current record, in the load order.
void load_worker_controls(std::string_view form);

}  // namespace app
