// The whole GUI kit in one include: forms, controls, menus, status bar, access by name, message
// boxes and the kit state the error handler uses.
#pragma once

#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/kit_types.h"
#include "platform/gui/menus.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/properties.h"
#include "platform/gui/register.h"
#include "platform/gui/status_bar.h"
