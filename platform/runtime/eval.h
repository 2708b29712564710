// The expression evaluator: call texts, locate and search conditions and the field expressions
// of browse grids. It knows literals (numbers, texts in quotes, .T. .F. NIL), names, alias->field,
// calls of registered routines, parentheses, + - * / %, comparisons (= is begins-with while exact
// comparison is off, == is exact), $, .AND., .OR., .NOT. and !. Only registered routines can be
// called: an evaluated text can never run anything else. A text is parsed once; the parse is
// cached by text, the texts used least recently leaving a full cache first.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/runtime/value.h"

namespace rt {

// Evaluates a text; a text that cannot be parsed raises a syntax error.
Value eval(std::string_view text);
// A code block that evaluates `text` each time it is called (parsed once).
Value compile_block(std::string_view text);
// Whether `text` names no variable, field or routine and evaluates to true ("1=1"): a condition
// that is true whatever record or state it meets. False for a text that does not parse.
bool constant_true(std::string_view text);
// How many texts have been parsed so far (texts the cache did not hold).
size_t parse_count();
// Part of reset_for_tests: every parse dropped and the count back at 0.
void clear_parse_cache();

// The run-time's comparisons, shared by the evaluator and by code that compares like it.
// "=": a text begins with the other while exact comparison is off (trimmed equality while it is
// on); other values are simply equal.
bool begins_with_equal(const Value& a, const Value& b);
bool exact_equal(const Value& a, const Value& b);  // "=="
int compare(const Value& a, const Value& b);       // < 0, 0, > 0 for ordering comparisons

}  // namespace rt
