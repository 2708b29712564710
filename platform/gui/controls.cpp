#include "platform/gui/controls.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableView>
#include <QTextCharFormat>
#include <algorithm>

#include "platform/gui/browse_grid.h"
#include "platform/gui/caption_fit.h"
#include "platform/gui/choice_list.h"
#include "platform/gui/control_support.h"
#include "platform/gui/font_registry.h"
#include "platform/gui/kit_registry.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/text_edge.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace gui {
namespace {

using detail::Control;
using detail::ControlKind;
using detail::Form;

// The parts every control definition shares, applied the same way for each kind.
template <typename Def>
Control& place(Form& form, const Def& def, ControlKind kind, QWidget* widget) {
  widget->setObjectName(QString::fromStdString(def.name));
  widget->setGeometry(def.x, def.y, def.width, def.height);
  Control& c = detail::add_control(form, def.name, kind, widget);
  c.x = def.x;
  c.y = def.y;
  c.width = def.width;
  c.height = def.height;
  widget->show();
  return c;
}

template <typename Def>
void style(Control& c, const Def& def, QWidget* widget, bool fill) {
  c.font_name = def.font_name;
  c.font_size = def.font_size;
  c.back = def.back;
  c.fore = def.fore;
  widget->setFont(detail::kit_font(def.font_name, def.font_size, def.bold));
  detail::apply_colours(widget, def.back, def.fore, fill);
}

// Connects a widget's change signal to the control's on-change action, looked up when it fires
// (the form may have gone meanwhile).
template <typename Signal, typename Widget>
void on_change(Form& form, Control& c, Widget* widget, Signal signal) {
  Handle handle = form.handle;
  std::string name = c.name;
  QObject::connect(widget, signal, widget, [handle, name] {
    Form* f = detail::form_by_handle(handle);
    if (f == nullptr) return;
    if (Control* ctl = detail::find_control(*f, name)) detail::fire_change(*f, *ctl);
  });
}

// A box takes no more than the field it goes into holds: a numeric box, which takes digits only,
// the digits of a numeric field's whole part; any other box the width of a character or numeric
// field (for a number, its sign, point and decimals included).
void limit_to_field(QLineEdit* edit, const std::string& target, bool numeric) {
  std::string alias, field;
  if (!detail::split_field(target, alias, field)) return;
  std::optional<dbf::FieldDef> def = detail::field_def(alias, field);
  if (!def) return;
  int width = 0;
  if (numeric && detail::is_numeric(*def)) {
    width = detail::whole_digits(*def);
  } else if (detail::is_character(*def) || detail::is_numeric(*def)) {
    width = def->length;
  } else {
    return;
  }
  edit->setMaxLength(std::min(edit->maxLength(), width));
}

std::string text_of_item(const rt::Value& item) {
  return item.is_text() ? item.text() : detail::display_text(item);
}

}  // namespace

void define_picture(std::string_view form_name, const PictureDef& def) {
  Form& form = detail::defining_form(form_name);
  auto* label = new QLabel(form.client);
  QPixmap picture(QString::fromStdString(rt::host_path(def.file)));
  label->setPixmap(picture);
  label->setScaledContents(def.stretch);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Control& c = place(form, def, ControlKind::Picture, label);
  c.caption = def.file;
}

void define_label(std::string_view form_name, const LabelDef& def) {
  Form& form = detail::defining_form(form_name);
  auto* label = new QLabel(detail::to_q(def.caption), form.client);
  const bool reads_from_right = label->text().isRightToLeft() && def.align == Align::Left;
  label->setAlignment(detail::alignment(reads_from_right ? Align::Right : def.align));
  if (label->alignment() & Qt::AlignRight) label->setIndent(detail::kCaptionMargin);
  Control& c = place(form, def, ControlKind::Label, label);
  c.caption = def.caption;
  style(c, def, label, true);
  detail::fit_captions(label);
}

void define_text_box(std::string_view form_name, const TextBoxDef& def) {
  Form& form = detail::defining_form(form_name);
  auto* edit = new QLineEdit(form.client);
  edit->setAlignment(detail::alignment(def.align));
  if (def.max_length > 0) edit->setMaxLength(def.max_length);
  edit->setReadOnly(def.read_only);
  if (def.numeric) {
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  } else {
    edit->setValidator(new detail::Cp1256Validator(edit));
  }
  limit_to_field(edit, def.field.empty() ? def.saved_field : def.field, def.numeric);
  Control& c = place(form, def, ControlKind::TextBox, edit);
  c.numeric = def.numeric;
  style(c, def, edit, false);
  std::string shown = def.value;
  if (!def.field.empty() && detail::split_field(def.field, c.bound_alias, c.bound_field)) {
    rt::Value v = detail::read_bound(c.bound_alias, c.bound_field);
    shown = def.numeric ? rt::whole_digits(v.number()) : detail::display_text(v);
  }
  edit->setText(detail::to_q(shown));
  c.on_change = def.on_change;
  on_change(form, c, edit, &QLineEdit::textChanged);
}

void define_list_box(std::string_view form_name, const ListBoxDef& def) {
  Form& form = detail::defining_form(form_name);
  auto* list = new detail::ChoiceList(form.client);
  list->setSortingEnabled(false);
  if (def.items.is_list()) {
    for (const rt::Value& item : *def.items.list()) {
      auto* row = new QListWidgetItem(detail::to_q(text_of_item(item)), list);
      if (row->text().isRightToLeft()) {
        row->setTextAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
      }
    }
  }
  Control& c = place(form, def, ControlKind::ListBox, list);
  style(c, def, list, false);
  detail::fit_captions(list);
  if (def.value > 0 && def.value <= list->count()) {
    list->setCurrentRow(def.value - 1, QItemSelectionModel::ClearAndSelect);
  }
  c.on_change = def.on_change;
  on_change(form, c, list, &QListWidget::itemSelectionChanged);
}

void define_check_box(std::string_view form_name, const CheckBoxDef& def) {
  Form& form = detail::defining_form(form_name);
  auto* box = new detail::CaptionCheckBox(detail::to_q(def.caption), form.client);
  box->setChecked(def.value);
  Control& c = place(form, def, ControlKind::CheckBox, box);
  c.caption = def.caption;
  style(c, def, box, true);
  detail::fit_captions(box);
  c.on_change = def.on_change;
  on_change(form, c, box, &QCheckBox::toggled);
}

namespace {
// The run-time's date format in Qt's letters ("yyyy/mm/dd" -> "yyyy/MM/dd").
QString qt_date_format() {
  QString format = QString::fromStdString(rt::date_format());
  format.replace(QLatin1Char('m'), QLatin1Char('M'));
  format.replace(QLatin1Char('D'), QLatin1Char('d'));
  format.replace(QLatin1Char('Y'), QLatin1Char('y'));
  if (rt::century() && !format.contains(QStringLiteral("yyyy"))) {
    format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  }
  return format;
}

// The drop-down calendar of a date picker reads Arabic (month and day names of Qt's Arabic
// locale, whose weekend it marks) from the right, in the picker's font. Each time it opens it is at
// most as wide as the picker's form (with one-letter day names when the short ones would not fit),
// its right edge under the picker's right edge, below the picker or else above it, and wholly on
// the screen.
class CalendarPlacement : public QObject {
 public:
  CalendarPlacement(QDateEdit* picker, int form_width)
      : QObject(picker), picker_(picker), form_width_(form_width) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) place(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  void place(QWidget* popup) {
    QCalendarWidget* calendar = picker_->calendarWidget();
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    if (popup->sizeHint().width() > form_width_) {
      calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    }
    const QSize hint = popup->sizeHint();
    QRect frame(0, 0, std::min(hint.width(), form_width_), hint.height());
    const QPoint top_right = picker_->mapToGlobal(QPoint(picker_->width(), 0));
    frame.moveTopRight(top_right + QPoint(-1, picker_->height()));
    QScreen* screen = picker_->screen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : frame;
    if (frame.bottom() > area.bottom()) frame.moveBottom(top_right.y() - 1);
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    popup->setGeometry(frame);
  }

  QDateEdit* picker_;
  int form_width_;
};

// The days the calendar marks as the weekend: those its locale does not count as working days
// (Friday and Saturday for Arabic), instead of Qt's fixed Saturday and Sunday.
void mark_weekend(QCalendarWidget* calendar) {
  const QList<Qt::DayOfWeek> working = calendar->locale().weekdays();
  QTextCharFormat weekend;
  weekend.setForeground(QColor(Qt::red));
  for (int d = Qt::Monday; d <= Qt::Sunday; ++d) {
    const auto day = static_cast<Qt::DayOfWeek>(d);
    calendar->setWeekdayTextFormat(day, working.contains(day) ? QTextCharFormat() : weekend);
  }
}

void arabic_calendar(QDateEdit* picker, int form_width) {
  QCalendarWidget* calendar = picker->calendarWidget();
  calendar->setLocale(QLocale(QLocale::Arabic));
  mark_weekend(calendar);
  calendar->setLayoutDirection(Qt::RightToLeft);
  calendar->setFont(picker->font());
  calendar->setMinimumWidth(1);  // the form's width decides, not the calendar's own wish
  // Qt keeps a column at least as wide as the widest glyph of the font, which for a font with
  // Arabic ligatures is several times a day's name: the columns share the width instead.
  if (auto* days = calendar->findChild<QTableView*>()) {
    days->horizontalHeader()->setMinimumSectionSize(1);
  }
  calendar->window()->installEventFilter(new CalendarPlacement(picker, form_width));
}

}  // namespace

void define_date_picker(std::string_view form_name, const DatePickerDef& def) {
  Form& form = detail::defining_form(form_name);
  auto* picker = new QDateEdit(form.client);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat(qt_date_format());
  QDate shown = QDate::currentDate();
  if (!def.value.empty()) {
    int y = 0, m = 0, d = 0;
    rt::split_date(def.value, y, m, d);
    shown = QDate(y, m, d);
  }
  picker->setDate(shown);
  Control& c = place(form, def, ControlKind::DatePicker, picker);
  style(c, def, picker, false);
  arabic_calendar(picker, form.def.width);
  c.on_change = def.on_change;
  on_change(form, c, picker, &QDateEdit::dateChanged);
}

void define_button(std::string_view form_name, const ButtonDef& def) {
  Form& form = detail::defining_form(form_name);
  auto* button = new QPushButton(detail::to_q(def.caption), form.client);
  if (!def.picture.empty()) {
    button->setIcon(QIcon(QString::fromStdString(rt::host_path(def.picture))));
  }
  if (!def.tooltip.empty()) button->setToolTip(detail::to_q(def.tooltip));
  Control& c = place(form, def, ControlKind::Button, button);
  c.caption = def.caption;
  c.action = def.action;
  style(c, def, button, false);
  detail::fit_captions(button);
  Handle handle = form.handle;
  std::string name = def.name;
  QObject::connect(button, &QPushButton::clicked, button, [handle, name] {
    Form* f = detail::form_by_handle(handle);
    if (f == nullptr) return;
    Control* ctl = detail::find_control(*f, name);
    if (ctl == nullptr) return;
    detail::run_handler(handle, ctl->action);  // the button outlives its click
  });
}

void define_browse(std::string_view form_name, const BrowseDef& def) {
  Form& form = detail::defining_form(form_name);
  auto* grid = new detail::BrowseGrid(form.client, def, form.handle);
  QTableView* view = grid->view();
  // The grid's helper lives as long as its view.
  QObject::connect(view, &QObject::destroyed, [grid] { delete grid; });
  Control& c = place(form, def, ControlKind::Browse, view);
  c.grid = grid;
  style(c, def, view, false);
  // The headers are in the grid's font: Qt gives a header a font of its own otherwise.
  if (!def.font_name.empty() || def.font_size > 0) view->horizontalHeader()->setFont(view->font());
  c.on_change = def.on_change;
  on_change(form, c, view->selectionModel(), &QItemSelectionModel::selectionChanged);
}

bool control_exists(std::string_view form_name, std::string_view control) {
  Form* form = detail::find_form(form_name);
  return form != nullptr && detail::find_control(*form, control) != nullptr;
}

}  // namespace gui
