// The expression evaluator: call texts, locate and search conditions and the field expressions
// of browse grids. It knows literals (numbers, texts in quotes, .T. .F. NIL), names, alias->field,
// calls of registered routines, parentheses, + - * / %, comparisons (= is begins-with while exact
// comparison is off, == is exact), $, .AND., .OR., .NOT. and !. Only registered routines can be
// called: an evaluated text can never run anything else. A text is parsed once; the parse is
// cached by text.
#pragma once

#include <string_view>

#include "platform/runtime/value.h"

namespace rt {

// Evaluates a text; a text that cannot be parsed raises a syntax error.
Value eval(std::string_view text);
// A code block that evaluates `text` each time it is called (parsed once).
Value compile_block(std::string_view text);

// The run-time's comparisons, shared by the evaluator and by code that compares like it.
// "=": a text begins with the other while exact comparison is off (trimmed equality while it is
// on); other values are simply equal.
bool begins_with_equal(const Value& a, const Value& b);
bool exact_equal(const Value& a, const Value& b);  // "=="
int compare(const Value& a, const Value& b);       // < 0, 0, > 0 for ordering comparisons

}  // namespace rt
