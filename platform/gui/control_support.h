// Helpers shared by the control definitions and the access by name: colours and fonts on a
// widget, the validator that keeps typed text within Windows-1256, and field-bound values.
#pragma once

#include <QValidator>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/table_header.h"
#include "platform/gui/kit_types.h"
#include "platform/runtime/value.h"

namespace gui::detail {

void apply_colours(QWidget* widget, Colour back, Colour fore, bool fill);
Qt::Alignment alignment(Align align);

// Replaces every character that Windows-1256 cannot hold with '?', as it is typed or pasted.
class Cp1256Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

// "alias->field" split in two; false when the text has no "->".
bool split_field(std::string_view text, std::string& alias, std::string& field);
// The field of the alias's current record, nil when the alias is not open or has no such field.
// The current work area is left as it was.
rt::Value read_bound(const std::string& alias, const std::string& field);
// Writes into the field of the alias's current record; nothing when the alias is not open or has
// no such field. The current work area is left as it was.
void write_bound(const std::string& alias, const std::string& field, const rt::Value& value);

// The definition of a field of the alias's table; nullopt when the alias is not open or its table
// has no such field.
std::optional<dbf::FieldDef> field_def(const std::string& alias, const std::string& field);
bool is_numeric(const dbf::FieldDef& field);
// A character field, whose width is the bytes of its text: one a character in Windows-1256.
bool is_character(const dbf::FieldDef& field);
// How many digits the whole part of a number may have to fit a numeric field: its width, less
// its decimals and their point.
int whole_digits(const dbf::FieldDef& field);
// Whether a typed text (blanks around it aside) is a number the numeric field holds as typed:
// digits that fit its whole part, then at most its decimals after a point.
bool fits_numeric(const dbf::FieldDef& field, std::string_view text);
// A validator that lets only the keys of a number the numeric field holds be typed: digits up to
// its whole part's, then, for a field with decimals, a point and digits up to its decimals.
QValidator* numeric_validator(const dbf::FieldDef& field, QObject* parent);

// A value as the current work area's field of that name takes it: a text typed for a number,
// logical or date field becomes one, a number for a character field becomes its digits.
rt::Value field_value(std::string_view field, const rt::Value& value);

// A value as a text box shows it: texts without trailing blanks, numbers as their digits, dates
// in the date format in force, logicals as .T. / .F.
std::string display_text(const rt::Value& value);
// The integer a numeric box holds for a text (0 when empty).
long long integer_of(std::string_view text);

}  // namespace gui::detail
