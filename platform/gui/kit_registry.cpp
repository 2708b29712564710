#include "platform/gui/kit_registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <algorithm>

#include "platform/gui/kit_state.h"
#include "platform/gui/runtime_folder.h"
#include "platform/runtime/text.h"

namespace gui::detail {
namespace {

// Handles start well above 0 and step by 4, as window handles do, and are never reused.
constexpr Handle kFirstHandle = 0x1000;
constexpr Handle kHandleStep = 4;

struct Registry {
  std::vector<std::unique_ptr<Form>> forms;
  std::vector<std::unique_ptr<Form>> closed;  // closed, their objects waiting for their holds
  Form* defining = nullptr;
  Handle next_handle = kFirstHandle;
  std::exception_ptr pending;
  std::vector<Activation*> activations;
};

Registry& registry() {
  static Registry r;
  return r;
}

// The words of the original platform's Arabic window system where Qt's catalogue says it
// otherwise: its OK button reads "موافق" (Qt's Arabic has "حسنًا").
class SystemWords : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    (void)disambiguation;
    (void)n;
    if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(source, "OK") == 0) {
      return QString::fromUtf8(u8"موافق");
    }
    return {};
  }
};

bool same_name(std::string_view a, std::string_view b) {
  return rt::upper(rt::trim(a)) == rt::upper(rt::trim(b));
}

// A form open or closed but not freed yet, by handle.
Form* any_form(Handle handle) {
  if (Form* f = form_by_handle(handle)) return f;
  for (auto& f : registry().closed) {
    if (f->handle == handle) return f.get();
  }
  return nullptr;
}

bool window_within(const QWidget* inner, const QWidget* outer) {
  for (const QWidget* w = inner; w != nullptr; w = w->parentWidget()) {
    if (w == outer) return true;
  }
  return false;
}

// Whether the form's window must stay: a handler of it runs, or one of a closed form whose window
// it owns (freeing the owner would free that window too).
bool still_held(const Form& form) {
  if (form.holds > 0) return true;
  for (auto& other : registry().closed) {
    if (other.get() != &form && other->holds > 0 && form.window != nullptr &&
        window_within(other->window, form.window)) {
      return true;
    }
  }
  return false;
}

// Frees the closed forms no handler holds. The windows go from the event loop: the handler whose
// hold ended last is still returning through Qt's code of its menu, button or editor.
void free_unheld() {
  auto& closed = registry().closed;
  std::vector<std::unique_ptr<Form>> freed;
  for (auto it = closed.begin(); it != closed.end();) {
    if (still_held(**it)) {
      ++it;
      continue;
    }
    freed.push_back(std::move(*it));
    it = closed.erase(it);
  }
  for (auto& f : freed) {
    if (f->window != nullptr) f->window->deleteLater();
  }
}

}  // namespace

const char* kind_name(ControlKind kind) {
  switch (kind) {
    case ControlKind::Picture:
      return "PICTURE";
    case ControlKind::Label:
      return "LABEL";
    case ControlKind::TextBox:
      return "TEXTBOX";
    case ControlKind::ListBox:
      return "LISTBOX";
    case ControlKind::CheckBox:
      return "CHECKBOX";
    case ControlKind::DatePicker:
      return "DATEPICKER";
    case ControlKind::Button:
      return "BUTTON";
    case ControlKind::Browse:
      return "BROWSE";
  }
  return "";
}

void ensure_application() {
  if (QApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "hotel";
  static char* argv[] = {name, nullptr};
  prepare_runtime_folder();
  auto* app = new QApplication(argc, argv);  // lives for the process
  QApplication::setStyle("Fusion");  // the kit's colours are honoured by this style everywhere
  QApplication::setQuitOnLastWindowClosed(false);  // the kit's own loops decide when to end
  // Qt's own texts (the buttons of message boxes, the calendar) in the program's language, as
  // the window system of the original platform gave them.
  auto* translator = new QTranslator(app);
  if (translator->load(QStringLiteral("qtbase_ar"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
  QApplication::installTranslator(new SystemWords(app));  // asked before Qt's catalogue
}

FormWindow::FormWindow(Form* form, QWidget* owner)
    : QMainWindow(owner), form_(form), stays_shown_(form->def.no_minimize) {}

void FormWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !stays_shown_ || !isMinimized()) return;
  // Restored from the event loop: the window system is still busy minimising it now.
  QTimer::singleShot(0, this, [this] {
    if (!isMinimized()) return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
  });
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  // A close through the window system acts as the form's own close item, run from the event loop
  // like every other action.
  event->ignore();
  Handle handle = form_->handle;
  QTimer::singleShot(0, [handle] {
    Form* form = form_by_handle(handle);
    if (form == nullptr || form->released) return;
    if (form->def.on_close) {
      run_handler(handle, form->def.on_close);
    } else {
      queue_release(*form);
    }
  });
}

FormHold::FormHold(Handle form) : form_(any_form(form)) {
  if (form_ != nullptr) ++form_->holds;
}

FormHold::~FormHold() {
  if (form_ != nullptr && --form_->holds == 0) free_unheld();
}

bool Activation::all_gone() const {
  return std::none_of(forms.begin(), forms.end(),
                      [](Handle h) { return form_by_handle(h) != nullptr; });
}

Form* find_form(std::string_view name) {
  for (auto& f : registry().forms) {
    if (same_name(f->name, name)) return f.get();
  }
  return nullptr;
}

Form* form_by_handle(Handle handle) {
  if (handle == 0) return nullptr;
  for (auto& f : registry().forms) {
    if (f->handle == handle) return f.get();
  }
  return nullptr;
}

Form& form_or_die(std::string_view name) {
  Form* f = find_form(name);
  if (f == nullptr) kit_error("Window: " + std::string(name) + " is not defined.");
  return *f;
}

Control* find_control(Form& form, std::string_view name) {
  for (auto& c : form.controls) {
    if (same_name(c->name, name)) return c.get();
  }
  return nullptr;
}

Control& control_or_die(Form& form, std::string_view name) {
  Control* c = find_control(form, name);
  if (c == nullptr) {
    kit_error("Control: " + std::string(name) + " Of " + form.name + " Not defined.");
  }
  return *c;
}

Form* current_definition() {
  return registry().defining;
}

Form& defining_form(std::string_view name) {
  Form& f = form_or_die(name);
  if (!f.defining) kit_error("Window: " + f.name + " is not being defined.");
  return f;
}

Form& add_form(const WindowDef& def) {
  auto form = std::make_unique<Form>();
  form->name = def.name;
  form->def = def;
  form->handle = registry().next_handle;
  registry().next_handle += kHandleStep;
  Form& f = *form;
  registry().forms.push_back(std::move(form));
  registry().defining = &f;
  return f;
}

Control& add_control(Form& form, std::string name, ControlKind kind, QWidget* widget) {
  if (find_control(form, name) != nullptr) {
    kit_error("Control: " + name + " Of " + form.name + " Already defined.");
  }
  auto c = std::make_unique<Control>();
  c->name = std::move(name);
  c->kind = kind;
  c->widget = widget;
  c->style_at_creation = form.ex_style;
  apply_control_layout(form, widget);
  Control& ref = *c;
  form.controls.push_back(std::move(c));
  return ref;
}

std::vector<Form*> all_forms() {
  std::vector<Form*> out;
  for (auto& f : registry().forms) out.push_back(f.get());
  return out;
}

void queue_release(Form& form) {
  if (form.def.kind == WindowKind::Main) {
    for (Form* other : all_forms()) other->released = true;
  }
  if (form.released && form.def.kind != WindowKind::Main) return;
  form.released = true;
  Handle handle = form.handle;
  // The form and its controls stay readable until the event loop runs again.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [handle] {
        if (Form* f = form_by_handle(handle)) close_form(*f);
      },
      Qt::QueuedConnection);
}

void close_form(Form& form) {
  Handle handle = form.handle;
  std::string name = form.name;
  // Owned forms go first: every form with the main window, the children of a form with it. By
  // handle: closing one may close (or free) others.
  std::vector<Handle> owned;
  for (Form* other : all_forms()) {
    if (other == &form) continue;
    if (form.def.kind == WindowKind::Main ||
        (other->def.kind == WindowKind::Child && same_name(other->def.parent, name))) {
      owned.push_back(other->handle);
    }
  }
  for (Handle h : owned) {
    if (Form* other = form_by_handle(h)) close_form(*other);
  }
  Form* self = form_by_handle(handle);
  if (self == nullptr) return;  // gone meanwhile
  self->released = true;
  run_handler(handle, self->def.on_release);
  self = form_by_handle(handle);
  if (self == nullptr) return;
  if (self->clock_timer != nullptr) self->clock_timer->stop();
  if (registry().defining == self) registry().defining = nullptr;
  auto& forms = registry().forms;
  auto it = std::find_if(forms.begin(), forms.end(),
                         [&](const std::unique_ptr<Form>& f) { return f.get() == self; });
  registry().closed.push_back(std::move(*it));
  forms.erase(it);
  if (self->window != nullptr) {
    self->window->allow_close();
    self->window->hide();
  }
  for (Activation* a : registry().activations) {
    if (a->all_gone()) a->loop.quit();
  }
  free_unheld();
}

void close_all_forms() {
  while (!registry().forms.empty()) close_form(*registry().forms.front());
}

std::size_t closed_forms_waiting() {
  return registry().closed.size();
}

void run_action(Action action) {
  if (!action || exception_pending()) return;
  try {
    action();
  } catch (...) {
    keep_exception(std::current_exception());
    end_all_loops();
  }
}

void run_handler(Handle form, Action action) {
  if (!action || form_by_handle(form) == nullptr) return;
  FormHold hold(form);
  run_action(std::move(action));
}

bool events_enabled(const Form& form) {
  return !form.defining && !exception_pending();
}

void fire_change(const Form& form, const Control& control) {
  if (!events_enabled(form)) return;
  run_handler(form.handle, control.on_change);
}

bool exception_pending() {
  return static_cast<bool>(registry().pending);
}

std::exception_ptr take_exception() {
  std::exception_ptr e = registry().pending;
  registry().pending = nullptr;
  return e;
}

void keep_exception(std::exception_ptr e) {
  if (!registry().pending) registry().pending = std::move(e);
}

std::vector<Activation*>& activations() {
  return registry().activations;
}

void end_all_loops() {
  for (Activation* a : registry().activations) a->loop.quit();
}

void apply_layout(Form& form) {
  if (form.window == nullptr) return;
  bool rtl = (form.ex_style & kExStyleLayoutRtl) != 0;
  // The form itself: title, menu bar and status bar run from the right.
  form.window->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  for (auto& c : form.controls) {
    if (c->widget) apply_control_layout(form, c->widget);
  }
  // The status bar is a child window like the controls; the menu bar belongs to the window.
  if (form.status != nullptr) apply_control_layout(form, form.status);
  for (QMenu* menu : form.window->findChildren<QMenu*>()) apply_menu_layout(form, menu);
}

void apply_menu_layout(Form& form, QMenu* menu) {
  bool rtl = (form.ex_style & kExStyleLayoutRtl) != 0;
  menu->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

void apply_control_layout(Form& form, QWidget* widget) {
  if (widget == nullptr) return;
  bool rtl = (form.ex_style & kExStyleLayoutRtl) != 0;
  bool inherit = (form.ex_style & kExStyleNoInheritLayout) == 0;
  // Positions are never mirrored; a control only takes the form's direction for its own
  // contents when the form lets its children inherit it.
  widget->setLayoutDirection(rtl && inherit ? Qt::RightToLeft : Qt::LeftToRight);
}

}  // namespace gui::detail
