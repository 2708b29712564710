/*
 * Helpers the kit's controls use: colours put into a widget's palette, alignments that ignore text
 * direction, typed text kept to what Windows-1256 holds, and values read from and written into a
 * field of a named alias. read_bound and write_bound select the alias's work area through a scoped
 * guard that restores the previous area when they return. write_bound converts the value with
 * field_value, which reads the field's type in the area that is current at that moment, so the
 * guard must select the alias first. The numeric helpers build their digit limits from a field's
 * length and decimals.
 */
#include "platform/gui/control_support.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/text_edge.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"

namespace gui::detail {

// An unset colour leaves those roles as the widget inherits them. The background goes into the
// Window, Base and Button roles so that labels, edits and buttons all show it. `fill` makes the
// widget paint its Window role itself.
void apply_colours(QWidget* widget, Colour back, Colour fore, bool fill) {
  QPalette palette = widget->palette();
  if (back.is_set()) {
    QColor c(back.r, back.g, back.b);
    palette.setColor(QPalette::Window, c);
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Button, c);
    if (fill) widget->setAutoFillBackground(true);
  }
  if (fore.is_set()) {
    QColor c(fore.r, fore.g, fore.b);
    palette.setColor(QPalette::WindowText, c);
    palette.setColor(QPalette::Text, c);
    palette.setColor(QPalette::ButtonText, c);
  }
  widget->setPalette(palette);
}

// Left and right are the edges of the control as it stands, whatever the direction of its text
// (Qt would otherwise swap them for Arabic text).
Qt::Alignment alignment(Align align) {
  switch (align) {
    case Align::Right:
      return Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Left:
      break;
  }
  return Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter;
}

QValidator::State Cp1256Validator::validate(QString& input, int& pos) const {
  QString held = representable(input);
  if (held != input) {
    // One '?' per character that cannot be held: the cursor stays where the user left it.
    pos = std::min<int>(pos, static_cast<int>(held.size()));
    input = held;
  }
  // Every text is Acceptable because it has already been rewritten to what Windows-1256 holds, so
  // no keystroke is refused.
  return Acceptable;
}

bool split_field(std::string_view text, std::string& alias, std::string& field) {
  // Only the first "->" splits, and both parts are trimmed: " a -> f " gives "a" and "f".
  size_t arrow = text.find("->");
  if (arrow == std::string_view::npos) return false;
  alias = rt::trim(text.substr(0, arrow));
  field = rt::trim(text.substr(arrow + 2));
  return true;
}

namespace {

// Selects the alias's area for the life of the guard; `ok` is false when the alias is not open.
class AliasArea {
 public:
  explicit AliasArea(const std::string& alias) : saved_(dbf::current_area()) {
    int area = dbf::area_of(alias);
    // Area 0 means the alias is not open, and the current area is then left unselected.
    ok_ = area != 0;
    if (ok_) dbf::select_area(area);
  }
  // This restores the saved area on every way out of the caller, including when the alias was not
  // open.
  ~AliasArea() { dbf::select_area(saved_); }
  bool ok() const { return ok_; }

 private:
  int saved_;
  bool ok_ = false;
};

}  // namespace

rt::Value field_value(std::string_view field, const rt::Value& value) {
  // The type stays 'C' when there is no current table or no field of that name. The lookup uses
  // the name in upper case.
  char type = 'C';
  if (dbf::Table* t = dbf::table()) {
    int i = t->field_index(rt::upper(field));
    if (i >= 0) type = t->fields()[i].type;
  }
  // A value that is not text passes through unchanged, except for a character field, which gets
  // its display text: the number 12 becomes "12".
  if (!value.is_text()) return type == 'C' ? rt::Value(display_text(value)) : value;
  const std::string& text = value.text();
  switch (type) {
    case 'N':
      return rt::val(rt::trim(text));
    case 'L': {
      std::string t = rt::upper(rt::trim(text));
      // The dot is stripped so ".T." and "T" both read true. Anything else, empty text included,
      // is false.
      if (!t.empty() && t.front() == '.') t.erase(0, 1);
      return !t.empty() && (t.front() == 'T' || t.front() == 'Y');
    }
    case 'D':
      return rt::ctod(rt::trim(text));
    default:
      return value;
  }
}

std::optional<dbf::FieldDef> field_def(const std::string& alias, const std::string& field) {
  int area = dbf::area_of(alias);
  dbf::Table* t = area == 0 ? nullptr : dbf::table(area);
  if (t == nullptr) return std::nullopt;
  int i = t->field_index(field);
  if (i < 0) return std::nullopt;
  return t->fields()[static_cast<size_t>(i)];
}

bool is_numeric(const dbf::FieldDef& field) {
  return field.type == 'N' || field.type == 'F';
}

bool is_character(const dbf::FieldDef& field) {
  return field.type == 'C';
}

int whole_digits(const dbf::FieldDef& field) {
  // For example, length 8 with 2 decimals gives 8 - 2 - 1 = 5 whole digits. The max keeps the
  // result at 0 when the decimals leave no room.
  return std::max(0, field.decimals > 0 ? field.length - field.decimals - 1 : field.length);
}

namespace {
// A number the field holds as typed; `least_digits` 0 lets a beginning of one through.
QString number_pattern(const dbf::FieldDef& field, int least_digits) {
  // For example, length 8 with 2 decimals and least_digits 1 gives "[0-9]{1,5}(\.[0-9]{0,2})?".
  // "12345.6" matches it and "123456" does not.
  QString pattern = QStringLiteral("[0-9]{%1,%2}").arg(least_digits).arg(whole_digits(field));
  if (field.decimals > 0) pattern += QStringLiteral("(\\.[0-9]{0,%1})?").arg(field.decimals);
  return pattern;
}
}  // namespace

bool fits_numeric(const dbf::FieldDef& field, std::string_view text) {
  // The anchored pattern must match the whole trimmed text, so no sign or other character gets
  // through.
  const QRegularExpression number(QRegularExpression::anchoredPattern(number_pattern(field, 1)));
  return number.match(QString::fromStdString(rt::trim(text))).hasMatch();
}

QValidator* numeric_validator(const dbf::FieldDef& field, QObject* parent) {
  return new QRegularExpressionValidator(QRegularExpression(number_pattern(field, 0)), parent);
}

rt::Value read_bound(const std::string& alias, const std::string& field) {
  AliasArea area(alias);
  if (!area.ok() || !dbf::has_field(field)) return {};
  return dbf::get(field);
}

void write_bound(const std::string& alias, const std::string& field, const rt::Value& value) {
  AliasArea area(alias);
  if (!area.ok() || !dbf::has_field(field)) return;
  // field_value runs while the alias's area is selected, so the conversion follows that table's
  // field type.
  dbf::put(field, field_value(field, value));
}

std::string display_text(const rt::Value& value) {
  switch (value.type()) {
    case rt::Type::Text:
      return rt::rtrim(value.text());
    case rt::Type::Number:
      return rt::trim(rt::str(value.number()));
    case rt::Type::Date:
      return rt::dtoc(value.date());
    case rt::Type::Logical:
      return value.logical() ? ".T." : ".F.";
    default:
      return {};
  }
}

// The cast drops any fraction that rt::val returns.
long long integer_of(std::string_view text) {
  return static_cast<long long>(rt::val(rt::trim(text)));
}

}  // namespace gui::detail
