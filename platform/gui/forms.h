// Forms of the GUI kit: named top-level windows defined in order (window, controls, menu, status
// bar, end of definition), shown by activate(), which runs a nested event loop until the form is
// destroyed. Names are compared without regard to case; each name is defined at most once at a
// time (defining a form that exists is a fatal kit error). A released form stays readable until
// the event loop runs again.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/kit_types.h"

namespace gui {

enum class WindowKind {
  Main,   // the application's main window; releasing it releases every other form
  Child,  // a window of its own, owned by `parent` and released with it
};

// One window definition; the fields follow the columns of the form tables.
struct WindowDef {
  std::string name;
  std::string title;  // Windows-1256
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool no_minimize = false;
  bool no_maximize = false;
  bool no_size = false;     // fixed size, no sizing border
  bool no_sysmenu = false;  // no system menu, and so no close box
  bool topmost = false;
  Colour back;  // background colour
  WindowKind kind = WindowKind::Child;
  std::string parent = "win1";  // the owner of a child form
  std::string icon;             // icon resource name ("ZELDICON"); the kit's own icon when empty
  bool no_icon = false;         // an empty icon in the title bar (not the owner's, nor a stock one)
  Action on_init;               // run once by activate(), after the form is shown, before its loop
  Action on_release;            // run when the form is destroyed, whoever released it
  // What a close through the window system (caption button, Alt+F4) does: the form's own close
  // item. Without one the form is simply released (and on_release runs).
  Action on_close;
};

// Starts the definition of a form; controls, the main menu and the status bar defined until
// end_window() belong to it. A name already defined is a fatal kit error.
void define_window(const WindowDef& def);
// Ends the definition started by define_window(); on-change actions may fire from now on. The
// labels, check boxes, buttons and list boxes of the form that share a kind and a tabled font
// (name without regard to case, and size) show from now on at one size: the largest at which
// every one of them fits.
void end_window();

// Shows the forms and runs a nested event loop that returns when all of them have been
// destroyed. The on-init action of each form runs once, after it is shown, before the loop. An
// exception thrown out of any action while the loop runs ends every running loop and is thrown
// again here. An unknown form is a fatal kit error.
void activate(std::initializer_list<std::string_view> forms);
void activate(const std::vector<std::string>& forms);
inline void activate(std::string_view form) {
  activate({form});
}

// Whether a form of that name exists (defined and not yet destroyed; a released form exists
// until the event loop has run again).
bool form_exists(std::string_view form);
// The form's window handle, 0 for an unknown form.
Handle form_handle(std::string_view form);
// Names of the existing forms in the order of their definition.
std::vector<std::string> form_names();

// The extended window style of a form by handle (GetWindowLong with index -20); 0 for an unknown
// handle. set_ex_style replaces it and returns the previous style (0 and nothing changed for an
// unknown handle). kExStyleLayoutRtl lays the form out right to left: its reading order, its
// menu bar and its status bar run from the right, while the positions of its controls stay as
// given. kExStyleNoInheritLayout keeps the controls from inheriting that layout (a grid's columns
// then stay in their defined order from the left).
std::uint32_t ex_style(Handle handle);
std::uint32_t set_ex_style(Handle handle, std::uint32_t style);

// Lets the kit handle every pending window event and returns.
void process_messages();

}  // namespace gui
