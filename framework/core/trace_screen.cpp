/*
 * Builds and prints the define operations' trace screens: show_trace_screen turns a title and
 * labelled fields into lines, formatting each value with trace_value_text, and show_trace_lines
 * colours, clears and prints them; both return at once while QZ_VISIBLE is false.
 */
#include "framework/core/trace_screen.h"

#include <vector>

#include "framework/core/state.h"
#include "platform/runtime/console.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"

namespace qz {

// Logicals show as .T. or .F. and nil as NIL; any other type falls back to its one-character type
// code.
std::string trace_value_text(const rt::Value& v) {
  switch (v.type()) {
    case rt::Type::Text:
      return v.text();
    case rt::Type::Number:
      return rt::str(v.number());
    case rt::Type::Logical:
      return v.logical() ? ".T." : ".F.";
    case rt::Type::Date:
      return rt::dtoc(v.date());
    case rt::Type::Nil:
      return "NIL";
    default:
      return std::string(1, v.type_code());
  }
}

void show_trace_lines(std::span<const std::string> lines) {
  if (!framework_state().visible()) return;
  rt::console_set_color(kTraceColor);
  rt::console_clear();  // also puts the cursor home and drops pending input fields
  for (const std::string& line : lines) rt::console_print(line);
}

void show_trace_screen(std::string_view title, std::initializer_list<TraceField> fields) {
  // Checked here too, so no lines are built when nothing will be shown.
  if (!framework_state().visible()) return;
  std::vector<std::string> lines;
  if (!title.empty()) lines.emplace_back(title);  // a screen may have no title line
  // The two empty lines are added whether or not there is a title.
  lines.emplace_back();
  lines.emplace_back();
  for (const TraceField& f : fields)
    lines.push_back(std::string(f.label) + trace_value_text(f.value));
  show_trace_lines(lines);
}

}  // namespace qz
