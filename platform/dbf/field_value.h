// The stored form of field values: how the bytes of one field of a record turn into a run-time
// value and back. A stored value always fills the field's width exactly; a value that cannot be
// stored in a field is refused, never written cut or as garbage.
#pragma once

#include <string_view>

#include "platform/dbf/table_header.h"
#include "platform/runtime/value.h"

namespace dbf {

// The value of a field's bytes: texts with their trailing blanks, numbers, logicals, dates; a memo
// field gives the text of its block number; a field of a type this engine does not know gives its
// bytes as text.
rt::Value decode_field(const FieldDef& field, std::string_view bytes);

// The value of a number field's bytes (blank, or the stars of an overflow, read as 0) and of a
// logical field's first byte, as decode_field() gives them.
double decode_number(std::string_view bytes);
inline bool decode_logical(char c) {
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

// The value of a blank field of that type (blanks, 0, false, the empty date).
rt::Value blank_value(const FieldDef& field);

enum class EncodeStatus { Ok, WrongType, TooWide, NotWritable };

// Writes `value` into `out` (exactly field.length bytes): texts cut or padded with blanks, numbers
// right-aligned with the field's decimals, logicals T or F, dates yyyymmdd. On failure `out` is
// left as it was.
EncodeStatus encode_field(const FieldDef& field, const rt::Value& value, char* out);

// The value type a field takes, for error texts ("text", "number", ...).
const char* field_type_name(char type);

}  // namespace dbf
