// The worker form: the new-worker form "winafrad" and the edit form "winafradedt" are one layout
// of 36 controls (the same order, positions, fonts and colours) that differ only in the few
// captions, sizes and actions a WorkerFormVariant names.
#pragma once

#include <string>

#include "platform/gui/kit_types.h"

namespace app {

struct WorkerFormVariant {
  std::string name;     // "winafrad" or "winafradedt"
  std::string title;    // Windows-1256
  gui::Action on_init;  // none on the new-worker form
  gui::Action save;     // menu item "حفظ"
  gui::Action close;    // menu item "إغلاق", also a close through the window system
  std::string check1;   // captions that differ, Windows-1256
  std::string check4;
  std::string check6;
  std::string check13;
  std::string lblh;
  int lblselah_width = 0;
  int list5_x = 0;
  int list5_width = 0;
};

const WorkerFormVariant& new_worker_variant();
const WorkerFormVariant& edit_variant();

// Defines the form: window, menu, centring, then the controls in creation order. The caller
// applies the right-to-left switch and activates it.
void define_worker_form(const WorkerFormVariant& variant);

}  // namespace app
