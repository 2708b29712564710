// The day the open sheet form "winset" shows, by its record number in theday. The sheet form is
// bound to it as long as it is open: its group boxes write into that record, its grid lists that
// day's items and its rotation reads that day's group, wherever theday's current record has been
// moved meanwhile. Nothing in the program deletes or packs a theday record, so the number stays
// the day's.
#pragma once

#include <functional>
#include <string_view>

#include "platform/runtime/value.h"

namespace app::daysheet {

// theday's current record becomes the day shown (none when theday is at its end).
void show_current_day();
void forget_shown_day();
bool day_shown();
// A field of the shown day's record, read without moving any record or the current work area;
// a blank value when no day is shown. Raises the engine's alias or field error when either is
// unknown.
rt::Value shown_day_field(std::string_view field);
// The filter that keeps the items of the shown day in thedetails: an item's F_DAYDATE begins with
// the shown day's F_DAYDATE, read at every test so that a key edited in the day list is followed.
rt::Value shown_day_filter();
// Runs `work` with theday standing on the shown day's record (its end when none), then puts
// theday back on the record it stood on; the current work area is what `work` leaves.
void on_shown_day(const std::function<void()>& work);

}  // namespace app::daysheet
