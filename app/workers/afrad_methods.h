// The twelve methods of class AFRAD, as the routines they are bound to. Each takes the instance
// it was sent to, works on that instance's open flags and the work area afrad, and answers 0.
#pragma once

#include "platform/runtime/value.h"

namespace app {

// The new-worker form "winafrad".
rt::Value AFRAD_WINDOW(const rt::Value& self);
rt::Value AFRAD_CLOSEWINDOW(const rt::Value& self);
rt::Value AFRAD_SAVENEW(const rt::Value& self);

// The search form "winbrowse".
rt::Value AFRAD_BROWSE(const rt::Value& self);
rt::Value AFRAD_CLOSEWINBROWSE(const rt::Value& self);
rt::Value AFRAD_FIND(const rt::Value& self);
rt::Value AFRAD_FINDCONT(const rt::Value& self);
rt::Value AFRAD_DELETE(const rt::Value& self);

// The edit form "winafradedt".
rt::Value AFRAD_RECEDIT(const rt::Value& self);
rt::Value AFRAD_CLOSEWINDOWEDT(const rt::Value& self);
rt::Value AFRAD_SAVEEDT(const rt::Value& self);
rt::Value AFRAD_RECLOAD(const rt::Value& self);

}  // namespace app
