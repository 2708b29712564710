/*
 * Reads and writes a control's one property, "value", and runs form and control methods, each
 * found by form and control name through form_or_die and control_or_die. Each control kind maps
 * "value" onto its Qt widget: the text, the selected row, the check state, the date, the grid
 * record or the caption. A control whose widget is gone reads as nil and ignores writes and
 * methods. Any other property or method name ends the process through kit_error.
 */
#include "platform/gui/properties.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/gui/browse_grid.h"
#include "platform/gui/caption_fit.h"
#include "platform/gui/control_support.h"
#include "platform/gui/kit_registry.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/message_hook.h"
#include "platform/gui/text_edge.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace gui {
namespace {

using detail::Control;
using detail::ControlKind;
using detail::Form;

// Trims and upper-cases the given name, so " value " and "Value" both match; the second argument
// must already be upper case.
bool is(std::string_view name, const char* upper) {
  return rt::upper(rt::trim(name)) == upper;
}

// kit_error does not return, so callers need no code after a call to this.
[[noreturn]] void unsupported(const Form& form, const Control& c, std::string_view what) {
  kit_error("Control: " + c.name + " Of " + form.name + ": " + std::string(what) +
            " is not supported.");
}

rt::Value text_box_value(const Control& c) {
  auto* edit = static_cast<QLineEdit*>(c.widget.data());
  std::string text = detail::from_q(edit->text());
  // A numeric box reduces its text with integer_of and returns it as a double, the run-time's
  // number type.
  if (c.numeric) return static_cast<double>(detail::integer_of(text));
  return text;
}

void set_text_box(Control& c, const rt::Value& v) {
  auto* edit = static_cast<QLineEdit*>(c.widget.data());
  std::string text;
  if (c.numeric) {
    // A text is reduced to its integer and written back as digits, and a number is written as its
    // whole digits, so a numeric box never holds other text.
    text =
        v.is_text() ? std::to_string(detail::integer_of(v.text())) : rt::whole_digits(v.number());
  } else {
    text = detail::display_text(v);  // texts lose their trailing blanks
  }
  edit->setText(detail::to_q(text));
}

int list_value(const Control& c) {
  auto* list = static_cast<QListWidget*>(c.widget.data());
  QList<QListWidgetItem*> selected = list->selectedItems();
  // Qt rows are 0-based while the kit's value is 1-based with 0 for none: a selected row 0 reads
  // as 1.
  return selected.isEmpty() ? 0 : list->row(selected.front()) + 1;
}

void set_list_value(Control& c, long long n) {
  auto* list = static_cast<QListWidget*>(c.widget.data());
  // An index out of range, such as 0 or 5 in a four-item list, clears both the selection and the
  // current row, so the next read gives 0.
  if (n <= 0 || n > list->count()) {
    list->clearSelection();
    list->setCurrentRow(-1, QItemSelectionModel::Clear);
    return;
  }
  list->setCurrentRow(static_cast<int>(n - 1), QItemSelectionModel::ClearAndSelect);
}

rt::Value date_value(const Control& c) {
  QDate d = static_cast<QDateEdit*>(c.widget.data())->date();
  return rt::make_date(d.year(), d.month(), d.day());
}

void set_date_value(Control& c, const rt::Value& v) {
  // A non-date or an empty date leaves the picker as it is, so no QDate is built from zero parts.
  if (!v.is_date() || v.date().empty()) return;
  int y = 0, m = 0, d = 0;
  rt::split_date(v.date(), y, m, d);
  static_cast<QDateEdit*>(c.widget.data())->setDate(QDate(y, m, d));
}

void set_caption(Control& c, const rt::Value& v) {
  // A non-text value takes its display form, so a number is shown as it would print.
  std::string caption = v.is_text() ? v.text() : detail::display_text(v);
  c.caption = caption;
  if (c.kind == ControlKind::Label)
    static_cast<QLabel*>(c.widget.data())->setText(detail::to_q(caption));
  if (c.kind == ControlKind::Button) {
    static_cast<QPushButton*>(c.widget.data())->setText(detail::to_q(caption));
  }
  // A new caption fits its control anew, from the control's own font size down.
  QFont font = c.widget->font();
  // Resetting to the control's own point size lets a caption shrunk to fit an earlier one start
  // again from full size.
  if (c.font_size > 0) font.setPointSize(c.font_size);
  c.widget->setFont(font);
  detail::fit_captions(c.widget);
}

}  // namespace

rt::Value get_property(std::string_view form_name, std::string_view control,
                       std::string_view property) {
  Form& form = detail::form_or_die(form_name);
  Control& c = detail::control_or_die(form, control);
  // A control whose widget is gone gives nil before the property name is even checked.
  if (c.widget.isNull()) return {};
  if (!is(property, "VALUE")) unsupported(form, c, property);
  switch (c.kind) {
    case ControlKind::TextBox:
      return text_box_value(c);
    case ControlKind::ListBox:
      return list_value(c);
    case ControlKind::CheckBox:
      return static_cast<QCheckBox*>(c.widget.data())->isChecked();
    case ControlKind::DatePicker:
      return date_value(c);
    case ControlKind::Browse:
      return c.grid->value();
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::Picture:
      return c.caption;
  }
  return {};
}

void set_property(std::string_view form_name, std::string_view control, std::string_view property,
                  const rt::Value& value) {
  Form& form = detail::form_or_die(form_name);
  Control& c = detail::control_or_die(form, control);
  if (c.widget.isNull()) return;
  if (!is(property, "VALUE")) unsupported(form, c, property);
  switch (c.kind) {
    case ControlKind::TextBox:
      set_text_box(c, value);
      break;
    case ControlKind::ListBox:
      // A non-number clears the selection through index 0.
      set_list_value(c, value.is_number() ? value.integer() : 0);
      break;
    case ControlKind::CheckBox:
      static_cast<QCheckBox*>(c.widget.data())->setChecked(value.is_true());
      break;
    case ControlKind::DatePicker:
      set_date_value(c, value);
      break;
    case ControlKind::Browse:
      // Zero or a negative number leaves the grid as it is; anything else is made a whole record
      // number first.
      if (value.is_number() && value.integer() > 0) {
        c.grid->select_record(rt::whole<int>(value.number()));
      }
      break;
    case ControlKind::Label:
    case ControlKind::Button:
      set_caption(c, value);
      break;
    case ControlKind::Picture: {
      // A non-text value gives an empty file name; it is kept as the caption so that get_property
      // returns it.
      std::string file = value.is_text() ? value.text() : std::string();
      c.caption = file;
      static_cast<QLabel*>(c.widget.data())
          ->setPixmap(QPixmap(QString::fromStdString(rt::host_path(file))));
      break;
    }
  }
}

void do_method(std::string_view form_name, std::string_view method) {
  Form& form = detail::form_or_die(form_name);
  if (is(method, "CENTER")) {
    detail::center_form(form);
  } else if (is(method, "RELEASE")) {
    detail::queue_release(form);
  } else if (is(method, "SETFOCUS")) {
    // Raising is skipped on a screenless platform, but the window is still activated.
    if (!detail::headless()) form.window->raise();
    form.window->activateWindow();
  } else {
    kit_error("Window: " + form.name + ": method " + std::string(method) + " is not supported.");
  }
}

void do_method(std::string_view form_name, std::string_view control, std::string_view method) {
  Form& form = detail::form_or_die(form_name);
  Control& c = detail::control_or_die(form, control);
  if (c.widget.isNull()) return;
  if (is(method, "REFRESH")) {
    if (c.kind == ControlKind::Browse) c.grid->refresh();
    // Only a browse or a field-bound text box does anything on Refresh; every other kind accepts
    // it silently.
    if (c.kind == ControlKind::TextBox && !c.bound_field.empty()) {
      set_text_box(c, detail::read_bound(c.bound_alias, c.bound_field));
    }
  } else if (is(method, "SETFOCUS")) {
    c.widget->setFocus(Qt::OtherFocusReason);
  } else if (is(method, "SAVE")) {
    // Save writes only from a field-bound text box; for other controls it does nothing.
    if (c.kind == ControlKind::TextBox && !c.bound_field.empty()) {
      detail::write_bound(c.bound_alias, c.bound_field, text_box_value(c));
    }
  } else {
    unsupported(form, c, method);
  }
}

}  // namespace gui
