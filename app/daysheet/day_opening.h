// Opening a day sheet by its day key: theday's first record whose key begins with the given key,
// or a new sheet made from the task template (one item per template record, in record order,
// worker fields blank). A sheet once made is found again and never made twice.
#pragma once

#include <string>

namespace app::daysheet {

// Leaves theday on the sheet of `day_key`, creating it first when there is none; returns true when
// it was created. The working values are privates of the running routine; the current work area
// is theday when a sheet was found and thelist when one was made.
bool find_or_create_day(const std::string& day_key);

}  // namespace app::daysheet
