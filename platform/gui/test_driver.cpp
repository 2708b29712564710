#include "platform/gui/test_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>
#include <stdexcept>

#include "platform/gui/browse_grid.h"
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
// One notch of a mouse wheel, and how many notches scrolling to a row may take at most.
constexpr int kWheelNotch = 120;
constexpr int kMaxWheelNotches = 1000;

struct StepFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The boxes shown while no scenario ran. On a screenless platform the kit closes them unanswered
// and tells the watcher; the driver keeps its watcher installed from the start, so every test
// that links the driver can read them.
std::vector<MessageRecord>& unscripted() {
  static std::vector<MessageRecord> records;
  return records;
}
detail::MessageWatcher unscripted_watcher() {
  return {.unshown = [](const MessageRecord& shown) { unscripted().push_back(shown); }};
}
[[maybe_unused]] const bool unscripted_watched =
    (detail::set_message_watcher(unscripted_watcher()), true);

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

// The keys an operator presses, as the window system delivers them: a shortcut override first,
// then the press and the release, to the widget that has the keyboard.
void press_key(QWidget* target, Qt::Key key, const QString& text = {},
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QPointer<QWidget> guard(target);
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QSpontaneKeyEvent::setSpontaneous(&press);
  if (!qt_sendShortcutOverrideEvent(target, press.timestamp(), key, modifiers, text)) {
    QApplication::sendEvent(target, &press);
  }
  if (guard.isNull()) return;  // the key closed what it was typed into
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QSpontaneKeyEvent::setSpontaneous(&release);
  QApplication::sendEvent(target, &release);
}

// The key of a typed character: letters and digits by their own key, others (Arabic letters) by
// their code point, as the window system reports them.
Qt::Key key_of(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return static_cast<Qt::Key>(Qt::Key_A + (cp - 'a'));
  if (cp < 0x80) return static_cast<Qt::Key>(cp);
  QString upper = QString::fromUcs4(&cp, 1).toUpper();
  return static_cast<Qt::Key>(upper.toUcs4().value(0, cp));
}

void click_at(QWidget* target, QPoint at, Qt::KeyboardModifiers held = Qt::NoModifier) {
  QTest::mouseClick(target, Qt::LeftButton, held, at);
}

// The widget of the window that has the keyboard focus; a click must have given it.
QWidget* keyboard_target(QWidget* expected, const std::string& what) {
  QWidget* focus = expected->window()->focusWidget();
  if (focus != expected && (focus == nullptr || focus->focusProxy() != expected) &&
      expected->focusProxy() != focus) {
    throw StepFailure("the click did not give " + what + " the keyboard focus");
  }
  return focus;
}

// Clicks into a text box and types key by key, so the box's own rules (validator, length,
// read-only) apply; `clear` selects everything typed before (Ctrl+A) and deletes it first.
void type_keys(QWidget* edit, const QString& text, bool clear, const std::string& what) {
  QWidget* target = keyboard_target(edit, what);
  if (clear) {
    press_key(target, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    press_key(target, Qt::Key_Backspace);
  }
  for (char32_t cp : text.toUcs4()) press_key(target, key_of(cp), QString::fromUcs4(&cp, 1));
}

// Turns the mouse wheel over a scrolled view until `visible` holds; false when it never does.
template <typename Visible>
bool wheel_until(QAbstractScrollArea* area, Visible visible) {
  QWidget* port = area->viewport();
  for (int notches = 0; !visible(); ++notches) {
    if (notches == kMaxWheelNotches) return false;
    QScrollBar* bar = area->verticalScrollBar();
    int before = bar->value();
    // Down the list when the wanted row lies below what is shown.
    bool down = visible.below();
    QPoint at = port->rect().center();
    QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(),
                      QPoint(0, down ? -kWheelNotch : kWheelNotch), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(port, &wheel);
    if (bar->value() == before) return visible();
  }
  return true;
}

// Whether a row of an item view is shown from its top to its bottom in the viewport (it may be
// wider), and on which side it lies.
struct RowShown {
  QAbstractItemView* view;
  QModelIndex index;
  bool operator()() const {
    QRect row = view->visualRect(index);
    QRect port = view->viewport()->rect();
    return row.top() >= port.top() && row.bottom() <= port.bottom();
  }
  bool below() const { return view->visualRect(index).top() >= view->viewport()->rect().top(); }
};

// The centre of the shown part of a row's cell in the view's viewport, after scrolling it into
// view with the wheel.
QPoint cell_centre(QAbstractItemView* view, const QModelIndex& index, const std::string& what) {
  if (!wheel_until(view, RowShown{view, index})) {
    throw StepFailure(what + " cannot be scrolled into view");
  }
  QRect shown = view->visualRect(index).intersected(view->viewport()->rect());
  if (shown.isEmpty()) throw StepFailure(what + " is not shown");
  return shown.center();
}

QAction* action_by_caption(const QList<QAction*>& actions, const UserText& caption) {
  for (QAction* a : actions) {
    if (!a->isSeparator() && a->text() == q(caption)) return a;
  }
  throw StepFailure("menu caption not found: " + caption.utf8);
}

// The popup menu a path of captions leads to on a form's menu bar (the bar's own actions for an
// empty path), and the entry a caption names in it.
struct MenuPlace {
  QMenu* menu = nullptr;  // null for the menu bar
  QAction* entry = nullptr;
};

MenuPlace menu_place(const std::string& form, const std::vector<UserText>& path, size_t depth) {
  QMenuBar* bar = form_of(form).window->menuBar();
  MenuPlace place;
  QList<QAction*> actions = bar->actions();
  for (size_t i = 0; i <= depth; ++i) {
    place.entry = action_by_caption(actions, path[i]);
    if (i == depth) break;
    place.menu = place.entry->menu();
    if (place.menu == nullptr) throw StepFailure("not a popup: " + path[i].utf8);
    actions = place.menu->actions();
  }
  if (!place.entry->isEnabled()) throw StepFailure("menu entry disabled: " + path[depth].utf8);
  return place;
}

// menu_place(), and the entry at `depth` must be a popup on the way and an item at the path's end.
MenuPlace checked_menu_place(const std::string& form, const std::vector<UserText>& path,
                             size_t depth) {
  MenuPlace place = menu_place(form, path, depth);
  bool popup = place.entry->menu() != nullptr;
  bool last = depth + 1 == path.size();
  if (last && popup) throw StepFailure("a popup, not an item: " + path[depth].utf8);
  if (!last && !popup) throw StepFailure("not a popup: " + path[depth].utf8);
  return place;
}

// The section of a date picker that holds a part of the date, and that part of a date.
int date_part(QDateTimeEdit::Section section, const QDate& d) {
  switch (section) {
    case QDateTimeEdit::YearSection:
      return d.year();
    case QDateTimeEdit::MonthSection:
      return d.month();
    case QDateTimeEdit::DaySection:
      return d.day();
    default:
      return 0;
  }
}

}  // namespace

struct Scenario::Impl {
  struct Step {
    std::string what;
    bool is_answer = false;
    Answer answer = Answer::Ok;
    std::function<void()> run;
    std::function<bool()> ready;  // the step waits until this holds (what it acts on is shown)
    std::function<void(const QMessageBox&)> look;  // an answer's look at the box before its key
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
  std::vector<size_t> boxes_open;  // indexes into messages, innermost last
  QPointer<QMessageBox> box;       // the innermost box shown now
  std::vector<Running> running;
  std::chrono::milliseconds watchdog_limit = kDefaultWatchdog;
  QElapsedTimer since_progress;
  std::uint64_t generation = 0;

  void add(std::string what, std::function<void()> run, std::function<bool()> ready = {}) {
    steps.push_back({std::move(what), false, Answer::Ok, std::move(run), std::move(ready)});
  }

  std::string step_name(size_t index) const {
    return "step " + std::to_string(index + 1) + " (" + steps[index].what + ")";
  }

  // Loops running now: activations and message boxes.
  size_t loops() const { return detail::activations().size() + boxes_open.size(); }

  void schedule();
  void tick();
  void answer_box(size_t index);
  void fail(const std::string& why);
  void watchdog();
  void box_opened(const MessageRecord& shown, QMessageBox* shown_box);
  void box_closed(Answer answer);
};

namespace {

Scenario::Impl* g_active = nullptr;
std::uint64_t g_generation = 0;

// Closes a box no step answers, as an operator's Escape does.
void dismiss(QMessageBox* box) {
  QPointer<QMessageBox> guard(box);
  QTimer::singleShot(0, box, [guard] {
    if (guard) press_key(guard, Qt::Key_Escape);
  });
}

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
  // once its forms are all gone, returns before another step runs (unless a box is up inside it).
  QCoreApplication::sendPostedEvents();
  if (!box && !detail::activations().empty() && detail::activations().back()->all_gone()) {
    schedule();
    return;
  }
  // Inside a step that has not opened a form or a box of its own (it processes events), the next
  // step waits for it to finish.
  if (!running.empty() && loops() <= running.back().loops_at_start) {
    schedule();
    return;
  }
  size_t index = next;
  if (steps[index].is_answer) {
    ++next;
    schedule();
    answer_box(index);
    return;
  }
  if (box) {
    fail(step_name(index) + ": a message box is open: " + messages[boxes_open.back()].kind);
    dismiss(box);
    return;
  }
  if (steps[index].ready) {
    bool ready = false;
    try {
      ready = steps[index].ready();
    } catch (const StepFailure& e) {
      fail(step_name(index) + ": " + e.what());
      return;
    }
    if (!ready) {
      schedule();  // the watchdog ends a wait that never ends
      return;
    }
  }
  ++next;
  since_progress.restart();
  schedule();  // before the step runs, so the next one runs inside a loop this one starts
  running.push_back({loops()});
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

// Answers the box that is up with the operator's key: Enter for OK and for Yes (the default
// button), Escape for No.
void Scenario::Impl::answer_box(size_t index) {
  if (!box) {
    fail(step_name(index) + ": no message box was open");
    return;
  }
  since_progress.restart();
  QPointer<QMessageBox> shown = box;
  Answer wanted = steps[index].answer;
  bool question = messages[boxes_open.back()].kind == "MSGYESNO";
  Qt::Key key = question && wanted == Answer::No ? Qt::Key_Escape : Qt::Key_Return;
  if (steps[index].look) steps[index].look(*shown);
  if (!shown) {
    fail(step_name(index) + ": the message box went while it was looked at");
    return;
  }
  QWidget* target = shown->focusWidget() != nullptr ? shown->focusWidget() : shown.data();
  press_key(target, key);
  ++done;
  if (shown && shown->isVisible()) {
    fail(step_name(index) + ": the message box did not close on the key");
    dismiss(shown);
  }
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
    if (box) dismiss(box);
    detail::close_all_forms();
    detail::end_all_loops();
    return;
  }
  if (next < steps.size()) {
    fail("watchdog: no progress before " + step_name(next));
  } else {
    fail("watchdog: the program did not end after the last step");
  }
  if (box) dismiss(box);
}

void Scenario::Impl::box_opened(const MessageRecord& shown, QMessageBox* shown_box) {
  messages.push_back(shown);
  boxes_open.push_back(messages.size() - 1);
  box = shown_box;
  since_progress.restart();
  if (!aborted && next < steps.size() && steps[next].is_answer) return;
  fail("message box without an answer step: " + shown.kind + " \"" +
       detail::to_q(shown.title).toStdString() + "\" \"" + detail::to_q(shown.text).toStdString() +
       "\"");
  dismiss(shown_box);
}

void Scenario::Impl::box_closed(Answer answer) {
  if (boxes_open.empty()) return;
  messages[boxes_open.back()].answer = answer;
  boxes_open.pop_back();
  box = nullptr;
  if (!boxes_open.empty()) {
    // An outer box is up again: the innermost QMessageBox alive is the active modal one.
    box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  }
}

Scenario::Scenario() : impl_(std::make_unique<Impl>()) {}
Scenario::~Scenario() {
  if (g_active == impl_.get()) g_active = nullptr;
}

Scenario& Scenario::choose_menu(std::string form, std::vector<UserText> path, MenuInput input) {
  if (path.empty()) return *this;
  std::string shown_path;
  for (const UserText& p : path) shown_path += " > " + p.utf8;
  // The caption on the menu bar is clicked; then each popup on the way is opened and the item
  // chosen, by the mouse or by the arrow keys and Enter, once the popup that holds it is shown.
  impl_->add("menu" + shown_path + ": click " + path[0].utf8 + " on the menu bar", [form, path] {
    QMenuBar* bar = form_of(form).window->menuBar();
    MenuPlace place = checked_menu_place(form, path, 0);
    click_at(bar, bar->actionGeometry(place.entry).center());
  });
  for (size_t depth = 1; depth < path.size(); ++depth) {
    auto shown = [form, path, depth] {
      QMenu* menu = menu_place(form, path, depth - 1).entry->menu();
      return menu != nullptr && menu->isVisible();
    };
    impl_->add(
        "menu" + shown_path + ": " + (input == MenuInput::Keys ? "keys to " : "click ") +
            path[depth].utf8,
        [form, path, depth, input] {
          MenuPlace place = checked_menu_place(form, path, depth);
          QMenu* menu = place.menu;
          if (input == MenuInput::Mouse) {
            click_at(menu, menu->actionGeometry(place.entry).center());
            return;
          }
          // Down from the top until the entry is the active one, then Enter.
          for (int i = 0; menu->activeAction() != place.entry; ++i) {
            if (i > menu->actions().size())
              throw StepFailure("the keys never reach " + path[depth].utf8);
            press_key(menu, Qt::Key_Down);
          }
          press_key(menu, Qt::Key_Return);
        },
        shown);
  }
  return *this;
}

Scenario& Scenario::type(std::string form, std::string control, UserText text, bool clear) {
  impl_->add("type into " + control, [form, control, text, clear] {
    QLineEdit* edit = widget_of<QLineEdit>(form, control);
    click_at(edit, edit->rect().center());
    type_keys(edit, q(text), clear, control);
  });
  return *this;
}

Scenario& Scenario::tick(std::string form, std::string control, bool on) {
  impl_->add("tick " + control, [form, control, on] {
    QCheckBox* box = widget_of<QCheckBox>(form, control);
    if (box->isChecked() == on) return;
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    click_at(box, indicator.center());
    if (box->isChecked() != on) throw StepFailure("the click did not change " + control);
  });
  return *this;
}

Scenario& Scenario::pick(std::string form, std::string control, int index,
                         Qt::KeyboardModifiers held) {
  impl_->add("pick item " + std::to_string(index) + " of " + control, [form, control, index, held] {
    QListWidget* list = widget_of<QListWidget>(form, control);
    if (index < 1 || index > list->count()) {
      throw StepFailure("no item " + std::to_string(index) + " in " + control);
    }
    QModelIndex item = list->model()->index(index - 1, 0);
    click_at(list->viewport(), cell_centre(list, item, "item " + std::to_string(index)), held);
  });
  return *this;
}

Scenario& Scenario::pick_date(std::string form, std::string control, rt::Date date) {
  impl_->add("pick a date in " + control, [form, control, date] {
    int y = 0, m = 0, d = 0;
    rt::split_date(date, y, m, d);
    QDate wanted(y, m, d);
    QDateEdit* picker = widget_of<QDateEdit>(form, control);
    QLineEdit* edit = picker->findChild<QLineEdit*>();
    if (edit == nullptr) throw StepFailure(control + " has no text to click into");
    // Into the first part of the date; then each part in turn (Tab), stepped with the arrow keys.
    constexpr int kFirstCharacter = 4;
    click_at(edit, QPoint(kFirstCharacter, edit->height() / 2));
    QWidget* target = keyboard_target(edit, control);
    for (int section = 0; section < picker->sectionCount(); ++section) {
      if (section > 0) press_key(target, Qt::Key_Tab);
      QDateTimeEdit::Section part = picker->currentSection();
      if (part != picker->sectionAt(section)) {
        throw StepFailure("the keys did not reach part " + std::to_string(section + 1) + " of " +
                          control);
      }
      int steps = date_part(part, wanted) - date_part(part, picker->date());
      for (int i = 0; i < std::abs(steps); ++i)
        press_key(target, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    }
    if (picker->date() != wanted) throw StepFailure(control + " does not show the date picked");
  });
  return *this;
}

Scenario& Scenario::click(std::string form, std::string control) {
  impl_->add("click " + control, [form, control] {
    QWidget* widget = widget_of<QWidget>(form, control);
    if (!widget->isEnabled()) throw StepFailure(control + " is disabled");
    click_at(widget, widget->rect().center());
  });
  return *this;
}

Scenario& Scenario::open_calendar(std::string form, std::string control) {
  impl_->add("open the calendar of " + control, [form, control] {
    QDateEdit* picker = widget_of<QDateEdit>(form, control);
    if (!picker->calendarPopup()) throw StepFailure(control + " has no drop-down calendar");
    // The drop-down button, where the style draws it.
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = picker->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxArrow, picker);
    click_at(picker, arrow.center());
    if (!picker->calendarWidget()->isVisible()) {
      throw StepFailure("the click did not open the calendar of " + control);
    }
  });
  return *this;
}

Scenario& Scenario::press_in_calendar(std::string form, std::string control, int key) {
  impl_->add("press a key in the calendar of " + control, [form, control, key] {
    QCalendarWidget* calendar = widget_of<QDateEdit>(form, control)->calendarWidget();
    if (!calendar->isVisible()) throw StepFailure("the calendar of " + control + " is not open");
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != calendar->window()) {
      throw StepFailure("the calendar of " + control + " does not have the keyboard");
    }
    press_key(focus, static_cast<Qt::Key>(key));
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
    click_at(view->viewport(), cell_centre(view, index, "row " + std::to_string(row)));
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
    QWidget* port = view->viewport();
    QPoint at = cell_centre(view, index, "the cell");
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at);
    auto* grid = dynamic_cast<detail::GridView*>(view);
    if (grid == nullptr || !grid->editing()) {
      throw StepFailure("the cell did not open an editor");
    }
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : port->findChildren<QLineEdit*>()) {
      if (e->isVisible()) editor = e;
    }
    if (editor == nullptr) throw StepFailure("no cell editor found");
    type_keys(editor, q(text), true, "the cell editor");
    press_key(keyboard_target(editor, "the cell editor"),
              confirm ? Qt::Key_Return : Qt::Key_Escape);
  });
  return *this;
}

Scenario& Scenario::press(std::string form, std::string control, int key,
                          Qt::KeyboardModifiers held) {
  impl_->add("press a key in " + control, [form, control, key, held] {
    QWidget* widget = widget_of<QWidget>(form, control);
    // The space bar types a blank, with Ctrl held too, as the window system reports it.
    const QString typed = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    press_key(keyboard_target(widget, control), static_cast<Qt::Key>(key), typed, held);
  });
  return *this;
}

Scenario& Scenario::tab_to(std::string form, std::string control) {
  impl_->add("Tab to " + control, [form, control] {
    QWidget* widget = widget_of<QWidget>(form, control);
    QWidget* window = form_of(form).window;
    const auto has_it = [widget, window] {
      QWidget* focus = window->focusWidget();
      return focus != nullptr &&
             (focus == widget || focus->focusProxy() == widget || widget->focusProxy() == focus);
    };
    const qsizetype round = window->findChildren<QWidget*>().size();
    for (qsizetype i = 0; !has_it(); ++i) {
      QWidget* focus = window->focusWidget();
      if (focus == nullptr) throw StepFailure("nothing in " + form + " has the keyboard focus");
      if (i > round) throw StepFailure("Tab never reaches " + control);
      press_key(focus, Qt::Key_Tab);
    }
  });
  return *this;
}

Scenario& Scenario::drag(std::string form, std::string control, QPoint from, QPoint to) {
  impl_->add("drag in " + control, [form, control, from, to] {
    QWidget* widget = widget_of<QWidget>(form, control);
    // The part of the control under the mouse at the press takes the whole drag, as the window
    // system grabs the mouse for it.
    QWidget* target = widget->childAt(from);
    if (target == nullptr) target = widget;
    const QPoint offset = target->mapFrom(widget, QPoint(0, 0));
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from + offset);
    QMouseEvent move(QEvent::MouseMove, QPointF(to + offset), target->mapToGlobal(to + offset),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&move);
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to + offset);
  });
  return *this;
}

Scenario& Scenario::type_focused(std::string form, UserText text, int then) {
  impl_->add("type into the focus of " + form, [form, text, then] {
    QWidget* focus = form_of(form).window->focusWidget();
    if (focus == nullptr) throw StepFailure("nothing in " + form + " has the keyboard focus");
    type_keys(focus, q(text), true, "the focus of " + form);
    if (then != 0) press_key(focus, static_cast<Qt::Key>(then));
  });
  return *this;
}

Scenario& Scenario::answer(Answer answer, std::function<void(const QMessageBox&)> look) {
  const char* names[] = {"Ok", "Yes", "No"};
  impl_->steps.push_back({std::string("answer ") + names[static_cast<int>(answer)], true, answer,
                          nullptr, nullptr, std::move(look)});
  return *this;
}

Scenario& Scenario::close_window(std::string form) {
  impl_->add("close " + form + " through the window system", [form] {
    // What the window system sends for the caption's close button or Alt+F4.
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::sendEvent(form_of(form).window, &close);
  });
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
  // Menus open at once, without an animation to wait for.
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
  Impl* impl = impl_.get();
  Impl* previous = g_active;
  g_active = impl;
  impl->generation = ++g_generation;
  impl->since_progress.start();
  detail::MessageWatcher outside = detail::set_message_watcher(
      {[impl](const MessageRecord& shown, QMessageBox* box) { impl->box_opened(shown, box); },
       [impl](Answer answer) { impl->box_closed(answer); }});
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
  detail::set_message_watcher(std::move(outside));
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

namespace {
void add_entries(const QList<QAction*>& actions, int level, std::vector<MenuEntry>& out) {
  for (QAction* a : actions) {
    if (!a->isVisible()) continue;
    MenuEntryKind kind = a->isSeparator() ? MenuEntryKind::Separator
                         : a->menu()      ? MenuEntryKind::Popup
                                          : MenuEntryKind::Item;
    out.push_back({level, kind, detail::from_q(a->text()), a->isEnabled(), a->isChecked()});
    if (a->menu() != nullptr) add_entries(a->menu()->actions(), level + 1, out);
  }
}
}  // namespace

std::vector<MenuEntry> menu_entries(std::string_view name) {
  std::vector<MenuEntry> out;
  detail::Form* f = detail::find_form(name);
  if (f != nullptr && f->window->menuWidget() != nullptr) {
    add_entries(f->window->menuBar()->actions(), 1, out);
  }
  return out;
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

std::size_t closed_forms_waiting() {
  return detail::closed_forms_waiting();
}

std::vector<MessageRecord> unscripted_messages() {
  return unscripted();
}
void reset_for_tests() {
  unscripted().clear();
}

}  // namespace gui::test
