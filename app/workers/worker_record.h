// The exchange between a worker form's controls and the current record of the work area afrad:
// which control fills which field, in the order the saves write them, and the lookup texts kept
// beside their indexes. A text field keeps its former text when its index is 0. A save writes
// the whole worker or, when the table refuses anything, nothing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/value.h"

namespace app {

// The fields a save writes and their values, in the order it writes them: F_CODE (the code
// given), F_NAME, F_DARAGA, F_GROUP, F_VACATION, F_BRANCH, F_CHECK1 to F_CHECK15, F_TAMAM,
// F_TAMAMN and F_OVER from their controls, F_DARAGAT, F_VACT and F_BRANCHT from the indexes as
// the fields hold them, F_LASTS and F_LASTH from list4 and list5, then F_LASTST and F_LASTHT
// from them, and F_OVERN from textover2. A lookup index outside its list is the lookup's bound
// error, raised here, before anything is written.
using WorkerValues = std::vector<std::pair<std::string, rt::Value>>;
WorkerValues worker_values(std::string_view form, const rt::Value& code);

// Appends the worker as one new record of the current area holding every value from its first
// write; a value a field refuses raises its write error and appends nothing.
void append_worker(const WorkerValues& values);
// Writes the values into the current record; when a field refuses its value (or a write fails),
// the fields written before it get their former values back and the error goes on.
void rewrite_worker(const WorkerValues& values);

// Sets the 26 controls from the current record, in the load order.
void load_worker_controls(std::string_view form);

// The field of afrad that a control of the worker forms fills, as "afrad->field", so that the box
// takes no more than that field holds; empty for a control that fills none.
std::string worker_field_of(std::string_view control);

}  // namespace app
