// The kit's registry of forms: every defined form with its window, its controls in creation
// order, its menu and status bar; the closed forms whose objects still wait for their running
// handlers; the running activations; the exception an action threw. Form and control names are
// kept as defined and looked up without regard to case. A form's window, menus and controls are
// never freed while one of its handlers (or one of a form its window owns) is still running.
#pragma once

#include <QEventLoop>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/kit_types.h"

class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;

namespace gui::detail {

class BrowseGrid;
struct Form;

enum class ControlKind { Picture, Label, TextBox, ListBox, CheckBox, DatePicker, Button, Browse };
const char* kind_name(ControlKind kind);

struct Control {
  std::string name;
  ControlKind kind = ControlKind::Label;
  QPointer<QWidget> widget;
  int x = 0, y = 0, width = 0, height = 0;
  std::string caption;
  std::string font_name;
  int font_size = 0;
  Colour back, fore;
  std::uint32_t style_at_creation = 0;
  // Text boxes.
  bool numeric = false;
  std::string bound_alias, bound_field;
  // Actions.
  Action on_change;
  Action action;
  // Browse grids.
  BrowseGrid* grid = nullptr;
};

// The top-level window of a form. A close through the window system becomes the form's own
// close item; only the kit itself really closes it. A form without a minimise box that the window
// system minimised all the same (one that draws the box whatever the form asks) is shown again at
// once, so it never vanishes out of the operator's reach.
class FormWindow : public QMainWindow {
 public:
  FormWindow(Form* form, QWidget* owner);
  void allow_close() { closing_ = true; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  Form* form_;
  bool closing_ = false;
  bool stays_shown_ = false;  // no minimise box
};

struct Form {
  std::string name;
  WindowDef def;
  Handle handle = 0;
  std::uint32_t ex_style = 0;
  FormWindow* window = nullptr;  // owned by Qt; deleted later when the form is destroyed
  QWidget* client = nullptr;     // the central widget the controls sit on
  std::vector<std::unique_ptr<Control>> controls;
  QStatusBar* status = nullptr;
  std::vector<std::pair<std::string, QLabel*>> status_items;
  QTimer* clock_timer = nullptr;
  bool defining = true;   // between define_window and end_window: no on-change
  bool released = false;  // the close is queued
  int holds = 0;          // handlers of this form running now (FormHold)
};

// Keeps a form's objects (window, menus, controls) alive while one of its handlers runs: a form
// closed meanwhile is hidden and gone by name at once, and freed only once its last hold ends,
// from the event loop, whatever loops the handler ran in between. A handle of no form holds
// nothing.
class FormHold {
 public:
  explicit FormHold(Handle form);
  ~FormHold();
  FormHold(const FormHold&) = delete;
  FormHold& operator=(const FormHold&) = delete;

 private:
  Form* form_;
};

// One running activation: its nested event loop ends when every one of its forms is gone.
struct Activation {
  QEventLoop loop;
  std::vector<Handle> forms;
  bool all_gone() const;
};

// The Qt application, made on first use (offscreen tests and the program alike).
void ensure_application();

Form* find_form(std::string_view name);
Form* form_by_handle(Handle handle);
// The form, or a fatal kit error "Window: <name> is not defined.".
Form& form_or_die(std::string_view name);
Control* find_control(Form& form, std::string_view name);
Control& control_or_die(Form& form, std::string_view name);
// The form being defined (the last define_window without end_window); a fatal kit error without.
Form& defining_form(std::string_view name);
Form* current_definition();

Form& add_form(const WindowDef& def);
Control& add_control(Form& form, std::string name, ControlKind kind, QWidget* widget);
std::vector<Form*> all_forms();  // in definition order

// Queues the close of a form (and with the main window, of every form).
void queue_release(Form& form);
// Closes a form now: its owned forms first, its release action; then it is hidden, gone by name
// and handle, and its waiting loops end. Its objects are freed once no handler holds them.
void close_form(Form& form);
void close_all_forms();
// Closed forms whose objects are not freed yet (their handlers still run).
std::size_t closed_forms_waiting();

// Runs an action the way every event does: whatever it throws is kept and ends every running
// activation, so no exception crosses Qt's event loop. The action is taken by value: the form
// that holds it may be closed while it runs.
void run_action(Action action);
// Runs a handler of a form: the form is held while it runs (FormHold). An unknown handle (a form
// closed before its event came) runs nothing.
void run_handler(Handle form, Action action);
// Whether on-change actions may run for this form now.
bool events_enabled(const Form& form);
void fire_change(const Form& form, const Control& control);

// The exception kept from an action, taken (and cleared) by the activation that rethrows it.
bool exception_pending();
std::exception_ptr take_exception();
void keep_exception(std::exception_ptr e);
// Activations running now, innermost last.
std::vector<Activation*>& activations();
void end_all_loops();

// Applies the form's layout direction from its extended style to the form and its controls.
void apply_layout(Form& form);
void apply_control_layout(Form& form, QWidget* widget);
// A popup menu of the form runs in the direction of the menu bar that opens it: a popup is a
// window of its own and would not take it from the form.
void apply_menu_layout(Form& form, QMenu* menu);
// Centres a form on its screen ("Center").
void center_form(Form& form);

}  // namespace gui::detail
