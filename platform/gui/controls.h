// Control definitions of the GUI kit. Each define_* call adds one named control to a form that is
// being defined, in creation order (which is also the keyboard order); the fields of each
// definition follow the columns of the control tables. Positions are pixels from the form's left
// and top edges as given and are never mirrored. Texts are Windows-1256. No on-change action runs
// while the form is being defined. A control name defined twice on one form, or a form that is not
// being defined, is a fatal kit error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/kit_types.h"
#include "platform/runtime/value.h"

namespace gui {

// A picture from a file (path in the system's form, "Image\back.jpg", relative to the current
// directory). Not stretched: drawn at its own size from the top left corner, cut to the control.
struct PictureDef {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string file;
  bool stretch = false;
};

struct LabelDef {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string caption;
  std::string font_name;  // the kit's default font when empty
  int font_size = 0;      // points; the kit's default size when 0
  bool bold = false;
  Colour back;
  Colour fore;
  Align align = Align::Left;
};

// A text box. Plain: "value" is the text as typed (written: the text without trailing blanks).
// Numeric: only digits can be typed and "value" is the integer of the text, 0 when empty.
// A box takes no more than the field it is saved into holds (its bound field, or `saved_field`),
// as that field of the open table is defined when the box is made: a numeric box the digits of a
// numeric field's whole part, a plain box as many characters as a character field is wide (the
// width is in bytes, and Windows-1256 holds every character, Arabic ones too, in one byte) or a
// numeric field's width (sign, point and decimals included).
// Field-bound (`field` = "alias->field"): created showing that field of the alias's current
// record; the method "Save" writes the box's value back into that field of the current record.
struct TextBoxDef {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string value;  // initial text (ignored when field-bound)
  std::string field;  // "alias->field", or empty
  bool numeric = false;
  std::string saved_field;  // "alias->field" a box that is not bound is saved into
  bool read_only = false;
  int max_length = 0;  // characters; 0 for the kit's default
  std::string font_name;
  int font_size = 0;
  bool bold = false;
  Colour back;
  Colour fore;
  Align align = Align::Left;
  Action on_change;  // on every change of the text once the form is defined
};

// A single-selection list box. "value" is the 1-based index of the selected item, 0 for none.
// With nothing chosen the operator's first Down chooses the first item; once an item is chosen no
// input of the operator's clears the choice (writing 0 to "value" does).
struct ListBoxDef {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  rt::Value items;  // a run-time list of texts, in list order (unsorted)
  int value = 0;    // the item selected at first, 0 for none
  std::string font_name;
  int font_size = 0;
  bool bold = false;
  Colour back;
  Colour fore;
  Action on_change;
};

// A check box. "value" is true when ticked.
struct CheckBoxDef {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string caption;
  bool value = false;
  std::string font_name;
  int font_size = 0;
  bool bold = false;
  Colour back;
  Colour fore;
  Action on_change;
};

// A date picker with a drop-down calendar. "value" is a date; an empty initial date shows today.
inline constexpr int kDatePickerDefaultHeight = 24;
struct DatePickerDef {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = kDatePickerDefaultHeight;
  rt::Date value;
  std::string font_name;
  int font_size = 0;
  bool bold = false;
  Colour back;
  Colour fore;
  Action on_change;
};

// A push button drawn by the kit. Clicking it runs `action`.
struct ButtonDef {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string caption;
  std::string picture;  // picture file, none when empty
  std::string tooltip;
  Action action;
  std::string font_name;
  int font_size = 0;
  bool bold = false;
  Colour back;
  Colour fore;
};

// One column of a browse grid: `field` is an expression evaluated with rt::eval while the grid's
// work area is selected ("afrad->f_name", "f_bantext"); an in-place edit of the column writes the
// field it names.
struct BrowseColumn {
  std::string header;
  int width = 0;
  std::string field;
  Align justify = Align::Left;
};

// A browse grid over a work area: one row per record that passes the area's filter, in record
// order. "value" is the record number of the selected row, 0 for none; writing 0 or less does
// nothing. "Refresh" re-reads the rows from the table. Reading the grid leaves the current work
// area and its current record as they were. With `edit` on, a double click on a cell, or Enter on
// a row, edits in place and the confirmed text is written into that field of that record; rows
// are never appended or deleted through the grid.
struct BrowseDef {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string work_area;  // alias
  std::vector<BrowseColumn> columns;
  int value = 0;  // the record selected at first, 0 for none
  bool edit = true;
  std::string font_name;
  int font_size = 0;
  bool bold = false;
  Colour back;
  Colour fore;
  Action on_change;  // the selected row changed by the user
};

void define_picture(std::string_view form, const PictureDef& def);
void define_label(std::string_view form, const LabelDef& def);
void define_text_box(std::string_view form, const TextBoxDef& def);
void define_list_box(std::string_view form, const ListBoxDef& def);
void define_check_box(std::string_view form, const CheckBoxDef& def);
void define_date_picker(std::string_view form, const DatePickerDef& def);
void define_button(std::string_view form, const ButtonDef& def);
void define_browse(std::string_view form, const BrowseDef& def);

// Whether the form has a control of that name.
bool control_exists(std::string_view form, std::string_view control);

}  // namespace gui
