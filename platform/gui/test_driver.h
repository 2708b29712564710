// The test driver: scripted steps that run inside the kit's real event loops (on Qt's offscreen
// platform), one after another whenever the loop is idle, so a step that opens a form (a nested
// loop) is followed by steps that act in that form. Every step that acts does so as an operator
// does, through Qt's event system: mouse clicks on the menu bar's captions, on the items of the
// popup shown and on controls, keys typed into the widget that has the keyboard, the mouse wheel
// to scroll a list, the window system's close. Message boxes are shown for real and answered with
// a key press; each is recorded. A step that fails records the failure and ends the scenario
// cleanly (every form is released); a watchdog ends a scenario that stops making progress. Read
// steps (check, pictures) may read anything, but never stand in for an operator's input.
#pragma once

#include <QtCore/qnamespace.h>

#include <QPoint>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/kit_types.h"
#include "platform/runtime/value.h"

class QMessageBox;
class QWidget;

namespace gui::test {

// Text as the user types or reads it: UTF-8 (u8"..." literals or plain ASCII).
struct UserText {
  std::string utf8;
  UserText(const char* s) : utf8(s) {}
  UserText(std::string s) : utf8(std::move(s)) {}
  UserText(const char8_t* s) : utf8(reinterpret_cast<const char*>(s)) {}
  UserText(std::u8string_view s) : utf8(reinterpret_cast<const char*>(s.data()), s.size()) {}
};

using Answer = BoxAnswer;

// How a menu item is chosen once its popup is shown: a click on it, or the arrow keys and Enter.
enum class MenuInput { Mouse, Keys };

// A message box the program showed while the driver ran.
using MessageRecord = gui::MessageRecord;

class Scenario {
 public:
  Scenario();
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // Chooses a menu item of the form's menu bar by its path of captions, from the bar down: a click
  // on the caption on the bar, then in each popup once it is shown, a click on the entry (or the
  // arrow keys down to it and Enter). Each of these is a step of its own.
  Scenario& choose_menu(std::string form, std::vector<UserText> path,
                        MenuInput input = MenuInput::Mouse);
  // Clicks into a text box and types key by key, after clearing it with Ctrl+A and Backspace (the
  // box's own rules apply: digits only, maximum length, read-only).
  Scenario& type(std::string form, std::string control, UserText text, bool clear = true);
  // Clicks a check box's box when it is not as wanted.
  Scenario& tick(std::string form, std::string control, bool on = true);
  // Clicks a list item by its 1-based index, turning the mouse wheel first until it is shown, with
  // the keys held (Ctrl for a Ctrl+click).
  Scenario& pick(std::string form, std::string control, int index,
                 Qt::KeyboardModifiers held = Qt::NoModifier);
  // Clicks into the date picker's first part, then steps each part (Tab to the next) with the
  // arrow keys to the date.
  Scenario& pick_date(std::string form, std::string control, rt::Date date);
  // Clicks the drop-down button of a date picker, which opens its calendar.
  Scenario& open_calendar(std::string form, std::string control);
  // Presses a key (a Qt::Key) in the open calendar of a date picker: Escape closes it.
  Scenario& press_in_calendar(std::string form, std::string control, int key);
  // Clicks the middle of a control: presses a button, puts the keyboard into a text box.
  Scenario& click(std::string form, std::string control);
  // Presses a key (a Qt::Key) in a control that has the keyboard focus, with the keys held.
  Scenario& press(std::string form, std::string control, int key,
                  Qt::KeyboardModifiers held = Qt::NoModifier);
  // Presses Tab in whatever has the form's keyboard focus until the control has it; fails when a
  // round of the form's controls never reaches it.
  Scenario& tab_to(std::string form, std::string control);
  // Presses the left button at a point of a control (its own pixels), moves the mouse with the
  // button down to another point and releases it there; the events go to the part of the control
  // under the mouse (a list's rows). The same point twice is a click.
  Scenario& drag(std::string form, std::string control, QPoint from, QPoint to);
  // Types into the widget that has the form's keyboard focus (a grid's cell editor, say), after
  // clearing it, then presses `then` (a Qt::Key; 0 for none).
  Scenario& type_focused(std::string form, UserText text, int then = 0);
  // Clicks a grid row (1-based among the rows shown), turning the wheel first until it is shown.
  Scenario& select_row(std::string form, std::string control, int row);
  // Edits a grid cell in place: double click on (row, column), both 1-based, type the text, then
  // Enter (confirm) or Escape.
  Scenario& edit_cell(std::string form, std::string control, int row, int column, UserText text,
                      bool confirm = true);
  // Answers the message box that is up with a key: Enter for Ok and Yes (the default button),
  // Escape for No. `look`, when given, reads the box as it is shown, before the key.
  Scenario& answer(Answer answer, std::function<void(const QMessageBox&)> look = {});
  // Closes a form through the window system (its caption's close button).
  Scenario& close_window(std::string form);
  // Saves a PNG picture of the form.
  Scenario& save_picture(std::string form, std::string path);
  // Runs an arbitrary check (or program code) at this point. What it throws ends every loop and
  // comes out of run(), as an exception out of an action would.
  Scenario& check(std::function<void()> fn, std::string what = "check");

  // Runs `entry` (which blocks in the kit's event loops) with the steps driven inside; returns
  // when `entry` returns. What `entry` throws is thrown again here.
  void run(const std::function<void()>& entry);
  // The watchdog: a scenario whose steps make no progress for this long is ended as a failure.
  void set_watchdog(std::chrono::milliseconds limit);

  bool ok() const;
  const std::vector<std::string>& failures() const;
  const std::vector<MessageRecord>& messages() const;
  std::size_t steps_done() const;
  std::size_t steps_total() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Message boxes shown while no scenario ran (they were answered Ok, or No for a question).
std::vector<MessageRecord> unscripted_messages();

// The driver's reset for tests, called after gui::reset_for_tests: no record of unscripted message
// boxes left. The driver's other statics need none: the scenario running is set only while its
// run() lasts, its watcher of unscripted boxes is installed once for the process, and the
// generation count of scenarios only grows, so a queued step of an ended scenario finds it gone.
void reset_for_tests();

// Reading the kit's state, for tests.
struct FormInfo {
  std::string title;  // Windows-1256
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  Colour back;
  bool no_minimize = false;
  bool no_maximize = false;
  bool no_size = false;
  bool no_sysmenu = false;
  bool topmost = false;
  bool main = false;
  std::string parent;
  std::string icon;
  bool visible = false;
  bool right_to_left = false;  // the form's layout runs from the right
};
FormInfo form_info(std::string_view form);

enum class MenuEntryKind { Popup, Item, Separator };
struct MenuEntry {
  int level = 1;  // 1 on the menu bar
  MenuEntryKind kind = MenuEntryKind::Item;
  std::string caption;  // Windows-1256; empty for a separator
  bool enabled = true;
  bool checked = false;
};
// The form's main menu as its menu bar and popups hold it (what the user sees), in order.
std::vector<MenuEntry> menu_entries(std::string_view form);

struct ControlInfo {
  std::string name;
  std::string kind;  // "PICTURE", "LABEL", "TEXTBOX", "LISTBOX", "CHECKBOX", "DATEPICKER",
                     // "BUTTON", "BROWSE"
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string caption;  // Windows-1256
  std::string font_name;
  int font_size = 0;
  Colour back;
  Colour fore;
  std::uint32_t style_at_creation = 0;  // the form's extended style when the control was made
  bool right_to_left = false;           // the control's own layout runs from the right
};
// The controls of a form in creation order.
std::vector<ControlInfo> controls(std::string_view form);
ControlInfo control_info(std::string_view form, std::string_view control);

// The texts a browse grid shows now (Windows-1256), row by row, and its column headers.
std::vector<std::vector<std::string>> grid_rows(std::string_view form, std::string_view control);
std::vector<std::string> grid_headers(std::string_view form, std::string_view control);
// The items of a list box (Windows-1256).
std::vector<std::string> list_items(std::string_view form, std::string_view control);
// The text a text box shows now, as UTF-8 (what the user sees, replacements included).
std::string shown_text_utf8(std::string_view form, std::string_view control);

// Saves a PNG picture of a form now; false when the form is unknown or the file cannot be written.
bool save_png(std::string_view form, const std::string& path);

// The Qt widgets behind a form and a control (null when unknown), for checks the above lack.
QWidget* form_widget(std::string_view form);
QWidget* control_widget(std::string_view form, std::string_view control);

// Closed forms whose window, menus and controls still wait for a running handler of theirs.
std::size_t closed_forms_waiting();

}  // namespace gui::test
