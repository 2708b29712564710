// The eight methods of THEDAY, each the routine THEDAY_ plus the method name: called with the
// instance as their one argument, they take no other, and every one returns 0. Their working
// values are privates of their own routine.
#pragma once

#include "platform/runtime/value.h"

namespace app::daysheet {

rt::Value THEDAY_WINDOW(const rt::Value& self);       // opens the day list unless it is open
rt::Value THEDAY_CLOSEWINDOW(const rt::Value& self);  // closes it
rt::Value THEDAY_OPENDAY(const rt::Value& self);      // opens (or makes) the picked date's sheet
rt::Value THEDAY_SETDAYDATA(const rt::Value& self);   // shows theday's current sheet
rt::Value THEDAY_CLOSEWINSET(const rt::Value& self);  // closes the sheet form
rt::Value THEDAY_SAVEGROUPS(const rt::Value& self);   // writes the three group boxes
rt::Value THEDAY_UPDATE(const rt::Value& self);    // writes the four boxes into the selected item
rt::Value THEDAY_SETSELAH(const rt::Value& self);  // the surveillance rotation

}  // namespace app::daysheet
