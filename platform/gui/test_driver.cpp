#include "platform/gui/test_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <stdexcept>

#include "platform/gui/browse_grid.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/kit_registry.h"
#include "platform/gui/message_hook.h"
#include "platform/gui/text_edge.h"
#include "platform/runtime/dates.h"

namespace gui::test {
namespace {

// Steps wait this long between them, so the queued work of one step (a release, a repaint) is
// done before the next one starts.
constexpr int kStepGapMs = 2;
constexpr int kWatchdogTickMs = 100;
constexpr std::chrono::milliseconds kDefaultWatchdog{20000};

struct StepFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

QString q(const UserText& t) {
  return QString::fromUtf8(t.utf8.data(), t.utf8.size());
}

detail::Form& form_of(const std::string& name) {
  detail::Form* f = detail::find_form(name);
  if (f == nullptr) throw StepFailure("form " + name + " not found");
  return *f;
}

template <typename W>
W* widget_of(const std::string& form, const std::string& control) {
  detail::Form& f = form_of(form);
  detail::Control* c = detail::find_control(f, control);
  if (c == nullptr || c->widget.isNull()) {
    throw StepFailure("control " + control + " of " + form + " not found");
  }
  W* w = qobject_cast<W*>(c->widget.data());
  if (w == nullptr)
    throw StepFailure("control " + control + " of " + form + " is not of that kind");
  return w;
}

void send_key(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
}

// Types key by key, so the widget's own rules (validator, length, read-only) apply.
void type_into(QLineEdit* edit, const QString& text, bool clear) {
  edit->setFocus(Qt::OtherFocusReason);
  if (clear) {
    edit->selectAll();
    send_key(edit, Qt::Key_Delete);
  }
  for (char32_t cp : text.toUcs4()) send_key(edit, 0, QString::fromUcs4(&cp, 1));
}

void mouse(QWidget* target, QEvent::Type type, QPoint at) {
  QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

}  // namespace

struct Scenario::Impl {
  struct Step {
    std::string what;
    bool is_answer = false;
    Answer answer = Answer::Ok;
    std::function<void()> run;
  };
  struct Running {
    size_t loops_at_start;
  };

  std::vector<Step> steps;
  size_t next = 0;
  size_t done = 0;
  bool aborted = false;
  std::vector<std::string> failures;
  std::vector<MessageRecord> messages;
  std::vector<Running> running;
  std::chrono::milliseconds watchdog_limit = kDefaultWatchdog;
  QElapsedTimer since_progress;
  std::uint64_t generation = 0;

  void add(std::string what, std::function<void()> run) {
    steps.push_back({std::move(what), false, Answer::Ok, std::move(run)});
  }

  std::string step_name(size_t index) const {
    return "step " + std::to_string(index + 1) + " (" + steps[index].what + ")";
  }

  void schedule();
  void tick();
  void fail(const std::string& why);
  void watchdog();
  Answer on_message(const std::string& kind, const std::string& title, const std::string& text);
};

namespace {

Scenario::Impl* g_active = nullptr;
std::uint64_t g_generation = 0;

}  // namespace

void Scenario::Impl::schedule() {
  std::uint64_t gen = generation;
  QTimer::singleShot(kStepGapMs, [gen] {
    if (g_active != nullptr && g_active->generation == gen) g_active->tick();
  });
}

void Scenario::Impl::tick() {
  if (aborted || next >= steps.size()) return;
  // The queued work of the last step (a release) is done first, and the innermost activation,
  // once its forms are all gone, returns before another step runs.
  QCoreApplication::sendPostedEvents();
  if (!detail::activations().empty() && detail::activations().back()->all_gone()) {
    schedule();
    return;
  }
  // Inside a step that has not opened a form of its own (it processes events, or a box is up),
  // the next step waits for it to finish.
  if (!running.empty() && detail::activations().size() <= running.back().loops_at_start) {
    schedule();
    return;
  }
  size_t index = next++;
  since_progress.restart();
  schedule();  // before the step runs, so the next one runs inside a loop this one starts
  if (steps[index].is_answer) {
    fail(step_name(index) + ": no message box was open");
    return;
  }
  running.push_back({detail::activations().size()});
  try {
    steps[index].run();
  } catch (const StepFailure& e) {
    fail(step_name(index) + ": " + e.what());
  } catch (...) {
    // What the program throws travels on as it would from an action: every loop ends and the
    // exception comes out of the scenario's run().
    detail::keep_exception(std::current_exception());
    detail::end_all_loops();
  }
  running.pop_back();
  ++done;
  since_progress.restart();
}

void Scenario::Impl::fail(const std::string& why) {
  failures.push_back(why);
  if (aborted) return;
  aborted = true;
  // End the scenario cleanly: every form goes, so every activation returns.
  QTimer::singleShot(0, [] {
    for (detail::Form* f : detail::all_forms()) detail::queue_release(*f);
  });
}

void Scenario::Impl::watchdog() {
  if (since_progress.elapsed() < watchdog_limit.count()) return;
  since_progress.restart();
  if (aborted) {
    // Released forms did not end the run: take them down directly.
    detail::destroy_all_forms();
    detail::end_all_loops();
    return;
  }
  if (next < steps.size()) {
    fail("watchdog: no progress before " + step_name(next));
  } else {
    fail("watchdog: the program did not end after the last step");
  }
}

Answer Scenario::Impl::on_message(const std::string& kind, const std::string& title,
                                  const std::string& text) {
  Answer fallback = kind == "MSGYESNO" ? Answer::No : Answer::Ok;
  if (!aborted && next < steps.size() && steps[next].is_answer) {
    Answer answer = steps[next].answer;
    if (kind != "MSGYESNO" && answer != Answer::Ok) answer = Answer::Ok;
    ++next;
    ++done;
    since_progress.restart();
    messages.push_back({kind, title, text, answer});
    return answer;
  }
  messages.push_back({kind, title, text, fallback});
  fail("message box without an answer step: " + kind + " \"" + detail::to_q(title).toStdString() +
       "\" \"" + detail::to_q(text).toStdString() + "\"");
  return fallback;
}

Scenario::Scenario() : impl_(std::make_unique<Impl>()) {}
Scenario::~Scenario() {
  if (g_active == impl_.get()) g_active = nullptr;
}

Scenario& Scenario::choose_menu(std::string form, std::vector<UserText> path) {
  std::string what = "menu";
  for (const UserText& p : path) what += " > " + p.utf8;
  impl_->add(what, [form, path] {
    detail::Form& f = form_of(form);
    QList<QAction*> actions = f.window->menuBar()->actions();
    for (size_t i = 0; i < path.size(); ++i) {
      QAction* found = nullptr;
      for (QAction* a : actions) {
        if (!a->isSeparator() && a->text() == q(path[i])) {
          found = a;
          break;
        }
      }
      if (found == nullptr) throw StepFailure("menu caption not found: " + path[i].utf8);
      if (!found->isEnabled()) throw StepFailure("menu entry disabled: " + path[i].utf8);
      bool last = i + 1 == path.size();
      if (!last) {
        if (found->menu() == nullptr) throw StepFailure("not a popup: " + path[i].utf8);
        actions = found->menu()->actions();
      } else {
        if (found->menu() != nullptr) throw StepFailure("a popup, not an item: " + path[i].utf8);
        found->trigger();
      }
    }
  });
  return *this;
}

Scenario& Scenario::type(std::string form, std::string control, UserText text, bool clear) {
  impl_->add("type into " + control, [form, control, text, clear] {
    type_into(widget_of<QLineEdit>(form, control), q(text), clear);
  });
  return *this;
}

Scenario& Scenario::tick(std::string form, std::string control, bool on) {
  impl_->add("tick " + control, [form, control, on] {
    QCheckBox* box = widget_of<QCheckBox>(form, control);
    if (box->isChecked() != on) box->click();
  });
  return *this;
}

Scenario& Scenario::pick(std::string form, std::string control, int index) {
  impl_->add("pick item " + std::to_string(index) + " of " + control, [form, control, index] {
    QListWidget* list = widget_of<QListWidget>(form, control);
    if (index < 1 || index > list->count()) {
      throw StepFailure("no item " + std::to_string(index) + " in " + control);
    }
    list->setFocus(Qt::OtherFocusReason);
    list->setCurrentRow(index - 1, QItemSelectionModel::ClearAndSelect);
  });
  return *this;
}

Scenario& Scenario::pick_date(std::string form, std::string control, rt::Date date) {
  impl_->add("pick a date in " + control, [form, control, date] {
    int y = 0, m = 0, d = 0;
    rt::split_date(date, y, m, d);
    widget_of<QDateEdit>(form, control)->setDate(QDate(y, m, d));
  });
  return *this;
}

Scenario& Scenario::click(std::string form, std::string control) {
  impl_->add("click " + control, [form, control] {
    QPushButton* button = widget_of<QPushButton>(form, control);
    if (!button->isEnabled()) throw StepFailure("button " + control + " is disabled");
    button->click();
  });
  return *this;
}

Scenario& Scenario::select_row(std::string form, std::string control, int row) {
  impl_->add("select row " + std::to_string(row) + " of " + control, [form, control, row] {
    QTableView* view = widget_of<QTableView>(form, control);
    if (row < 1 || row > view->model()->rowCount()) {
      throw StepFailure("no row " + std::to_string(row) + " in " + control);
    }
    QModelIndex index = view->model()->index(row - 1, 0);
    view->scrollTo(index);
    QPoint at = view->visualRect(index).center();
    mouse(view->viewport(), QEvent::MouseButtonPress, at);
    mouse(view->viewport(), QEvent::MouseButtonRelease, at);
  });
  return *this;
}

Scenario& Scenario::edit_cell(std::string form, std::string control, int row, int column,
                              UserText text, bool confirm) {
  std::string what =
      "edit cell " + std::to_string(row) + "," + std::to_string(column) + " of " + control;
  impl_->add(what, [form, control, row, column, text, confirm] {
    QTableView* view = widget_of<QTableView>(form, control);
    QAbstractItemModel* model = view->model();
    if (row < 1 || row > model->rowCount() || column < 1 || column > model->columnCount()) {
      throw StepFailure("no cell " + std::to_string(row) + "," + std::to_string(column));
    }
    QModelIndex index = model->index(row - 1, column - 1);
    view->scrollTo(index);
    QPoint at = view->visualRect(index).center();
    QWidget* port = view->viewport();
    mouse(port, QEvent::MouseButtonPress, at);
    mouse(port, QEvent::MouseButtonRelease, at);
    mouse(port, QEvent::MouseButtonDblClick, at);
    mouse(port, QEvent::MouseButtonRelease, at);
    auto* grid = dynamic_cast<detail::GridView*>(view);
    if (grid == nullptr || !grid->editing()) {
      throw StepFailure("the cell did not open an editor");
    }
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : port->findChildren<QLineEdit*>()) {
      if (e->isVisible()) editor = e;
    }
    if (editor == nullptr) throw StepFailure("no cell editor found");
    type_into(editor, q(text), true);
    send_key(editor, confirm ? Qt::Key_Return : Qt::Key_Escape);
  });
  return *this;
}

Scenario& Scenario::answer(Answer answer) {
  const char* names[] = {"Ok", "Yes", "No"};
  impl_->steps.push_back(
      {std::string("answer ") + names[static_cast<int>(answer)], true, answer, nullptr});
  return *this;
}

Scenario& Scenario::close_window(std::string form) {
  impl_->add("close " + form + " through the window system",
             [form] { form_of(form).window->close(); });
  return *this;
}

Scenario& Scenario::save_picture(std::string form, std::string path) {
  impl_->add("save a picture of " + form, [form, path] {
    form_of(form);
    if (!save_png(form, path)) throw StepFailure("cannot write " + path);
  });
  return *this;
}

Scenario& Scenario::check(std::function<void()> fn, std::string what) {
  impl_->add(std::move(what), std::move(fn));
  return *this;
}

void Scenario::run(const std::function<void()>& entry) {
  detail::ensure_application();
  Impl* impl = impl_.get();
  Impl* previous = g_active;
  g_active = impl;
  impl->generation = ++g_generation;
  impl->since_progress.start();
  detail::set_message_hook(
      [impl](const std::string& kind, const std::string& title, const std::string& text) {
        return impl->on_message(kind, title, text);
      });
  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [impl] { impl->watchdog(); });
  watchdog.start(kWatchdogTickMs);
  impl->schedule();
  std::exception_ptr thrown;
  try {
    entry();
  } catch (...) {
    thrown = std::current_exception();
  }
  watchdog.stop();
  detail::set_message_hook(nullptr);
  g_active = previous;
  if (!impl->aborted && impl->next < impl->steps.size()) {
    impl->failures.push_back("the program ended before " + impl->step_name(impl->next));
  }
  if (thrown) std::rethrow_exception(thrown);
}

void Scenario::set_watchdog(std::chrono::milliseconds limit) {
  impl_->watchdog_limit = limit;
}
bool Scenario::ok() const {
  return impl_->failures.empty();
}
const std::vector<std::string>& Scenario::failures() const {
  return impl_->failures;
}
const std::vector<MessageRecord>& Scenario::messages() const {
  return impl_->messages;
}
std::size_t Scenario::steps_done() const {
  return impl_->done;
}
std::size_t Scenario::steps_total() const {
  return impl_->steps.size();
}

FormInfo form_info(std::string_view name) {
  FormInfo info;
  detail::Form* f = detail::find_form(name);
  if (f == nullptr) return info;
  const WindowDef& d = f->def;
  info.title = d.title;
  info.x = f->window->x();
  info.y = f->window->y();
  info.width = f->window->width();
  info.height = f->window->height();
  info.back = d.back;
  info.no_minimize = d.no_minimize;
  info.no_maximize = d.no_maximize;
  info.no_size = d.no_size;
  info.no_sysmenu = d.no_sysmenu;
  info.topmost = d.topmost;
  info.main = d.kind == WindowKind::Main;
  info.parent = d.kind == WindowKind::Child ? d.parent : std::string();
  info.icon = d.icon;
  info.visible = f->window->isVisible();
  info.right_to_left = f->window->layoutDirection() == Qt::RightToLeft;
  return info;
}

std::vector<MenuEntry> menu_entries(std::string_view name) {
  detail::Form* f = detail::find_form(name);
  return f == nullptr ? std::vector<MenuEntry>() : f->menu;
}

namespace {

ControlInfo info_of(const detail::Control& c) {
  ControlInfo info;
  info.name = c.name;
  info.kind = detail::kind_name(c.kind);
  info.x = c.x;
  info.y = c.y;
  info.width = c.width;
  info.height = c.height;
  info.caption = c.caption;
  info.font_name = c.font_name;
  info.font_size = c.font_size;
  info.back = c.back;
  info.fore = c.fore;
  info.style_at_creation = c.style_at_creation;
  info.right_to_left = c.widget && c.widget->layoutDirection() == Qt::RightToLeft;
  return info;
}

detail::Control* control_of(std::string_view form, std::string_view control) {
  detail::Form* f = detail::find_form(form);
  return f == nullptr ? nullptr : detail::find_control(*f, control);
}

}  // namespace

std::vector<ControlInfo> controls(std::string_view name) {
  std::vector<ControlInfo> out;
  if (detail::Form* f = detail::find_form(name)) {
    for (auto& c : f->controls) out.push_back(info_of(*c));
  }
  return out;
}

ControlInfo control_info(std::string_view form, std::string_view control) {
  detail::Control* c = control_of(form, control);
  return c == nullptr ? ControlInfo() : info_of(*c);
}

std::vector<std::vector<std::string>> grid_rows(std::string_view form, std::string_view control) {
  detail::Control* c = control_of(form, control);
  if (c == nullptr || c->grid == nullptr) return {};
  return c->grid->model()->all_cells();
}

std::vector<std::string> grid_headers(std::string_view form, std::string_view control) {
  detail::Control* c = control_of(form, control);
  std::vector<std::string> out;
  if (c == nullptr || c->grid == nullptr) return out;
  for (const BrowseColumn& col : c->grid->model()->columns()) out.push_back(col.header);
  return out;
}

std::vector<std::string> list_items(std::string_view form, std::string_view control) {
  detail::Control* c = control_of(form, control);
  std::vector<std::string> out;
  auto* list = c == nullptr ? nullptr : qobject_cast<QListWidget*>(c->widget.data());
  if (list == nullptr) return out;
  for (int i = 0; i < list->count(); ++i) out.push_back(detail::from_q(list->item(i)->text()));
  return out;
}

std::string shown_text_utf8(std::string_view form, std::string_view control) {
  detail::Control* c = control_of(form, control);
  auto* edit = c == nullptr ? nullptr : qobject_cast<QLineEdit*>(c->widget.data());
  return edit == nullptr ? std::string() : edit->text().toStdString();
}

bool save_png(std::string_view form, const std::string& path) {
  detail::Form* f = detail::find_form(form);
  if (f == nullptr) return false;
  return f->window->grab().save(QString::fromStdString(path), "PNG");
}

QWidget* form_widget(std::string_view form) {
  detail::Form* f = detail::find_form(form);
  return f == nullptr ? nullptr : f->window;
}

QWidget* control_widget(std::string_view form, std::string_view control) {
  detail::Control* c = control_of(form, control);
  return c == nullptr ? nullptr : c->widget.data();
}

void reset_kit() {
  detail::ensure_application();
  detail::destroy_all_forms();
  detail::end_all_loops();
  detail::take_exception();
  detail::erase_all_fonts();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace gui::test
