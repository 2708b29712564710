// The expression evaluator: call texts, locate and search conditions and the field expressions
// of browse grids. It knows literals (numbers, texts in quotes, .T. .F. NIL), names, alias->field,
// calls of registered routines, parentheses, + - * / %, comparisons (= is begins-with while exact
// comparison is off, == is exact), $, .AND., .OR., .NOT. and !. Only registered routines can be
// called: an evaluated text can never run anything else. A text is parsed once; the parse is
// cached by text, the texts used least recently leaving a full cache first.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/text.h"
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

// The fields of the work area a scan runs over, to which a condition is bound for that scan.
class ScanFields {
 public:
  virtual ~ScanFields() = default;
  // The field `name` reads in the scan's area; -1 when it is none (the name then reads as it
  // always does).
  virtual int field(std::string_view name) = 0;
  // Whether the scan's area is the current one. While it is not (a routine the condition called
  // selected another), names read as they always do.
  virtual bool current() = 0;
  // The field's value on the record under test.
  virtual Value read(int field) = 0;
  // The stored bytes of a text field on the record under test, which are its value; false for a
  // field of another type or a record the file no longer holds.
  virtual bool text_bytes(int field, std::string_view& out) = 0;
};

// The comparison operators of conditions: "=", "==", "!=" (also "#" and "<>"), "<", "<=", ">",
// ">=".
enum class Comparison { Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// A condition that reads nothing but fields of the scan's area, each compared with a constant
// (a literal, a negated number literal, or a variable's value as the scan begins), or a logical
// field on its own, joined by .AND., .OR. and .NOT. Such a condition runs no code and raises
// nothing once its types agree, so a scan may test it on the records' stored bytes: it gives
// there what the evaluator gives on the fields' values.
struct FieldTest {
  enum class Kind { Compare, Field, And, Or, Not };
  Kind kind = Kind::Compare;
  int field = -1;                            // Compare, Field: the field of the scan's area
  Comparison comparison = Comparison::Equal;  // Compare
  Value constant;                            // Compare: never nil
  bool constant_first = false;               // Compare: the constant is the left operand
  std::vector<FieldTest> parts;              // And, Or: the operands in order; Not: the one
};

// A condition block bound for one scan, so that each record costs little more than the reads
// and compares the condition asks for: its names that are fields of the scan's area bound to
// those fields, its called routines to their entries, and a text field compared with a literal
// text ("=", "==", "!=") on the field's stored bytes without making a value of them. It gives what
// the block gives and raises what the block raises. A block not compiled from a text by
// compile_block() is called as it is.
class ScanCondition {
 public:
  ScanCondition(const Value& block, ScanFields& fields);
  ~ScanCondition();
  ScanCondition(const ScanCondition&) = delete;
  ScanCondition& operator=(const ScanCondition&) = delete;
  // The condition's value on the record under test.
  Value evaluate();
  // The condition as a test of fields alone, its variables read at the first call; null when it
  // reads or calls anything else (it is then evaluated).
  const FieldTest* field_test();

  struct Binding;

 private:
  Value block_;
  std::unique_ptr<Binding> binding_;  // null when the block is not a compiled text
  std::unique_ptr<FieldTest> field_test_;
  bool field_test_made_ = false;
};

// The comparisons as the evaluator applies them to two values of one type, for code that compares
// like it. `exact` is the exact comparison setting.
//
// "=" between texts: `l` begins with `r` while exact comparison is off (every text begins with
// the empty one); while it is on, the two are equal but for trailing blanks.
inline bool text_equal(std::string_view l, std::string_view r, bool exact) {
  if (exact) return rtrim_view(l) == rtrim_view(r);
  return r.empty() || (l.size() >= r.size() && l.substr(0, r.size()) == r);
}

// The order of two values for "<" and its kin: -1, 0 or 1 (0 also for numbers neither below nor
// above each other). Texts are ordered on the right one's length while exact comparison is off.
template <typename T>
int order(const T& l, const T& r) {
  return l < r ? -1 : r < l ? 1 : 0;
}
int text_order(std::string_view l, std::string_view r, bool exact);

inline bool ordered(Comparison comparison, int order) {
  switch (comparison) {
    case Comparison::Less:
      return order < 0;
    case Comparison::LessEqual:
      return order <= 0;
    case Comparison::Greater:
      return order > 0;
    case Comparison::GreaterEqual:
      return order >= 0;
    default:
      return false;
  }
}

inline bool compare_texts(Comparison comparison, std::string_view l, std::string_view r,
                          bool exact) {
  switch (comparison) {
    case Comparison::Equal:
      return text_equal(l, r, exact);
    case Comparison::ExactEqual:
      return l == r;
    case Comparison::NotEqual:
      return !text_equal(l, r, exact);
    default:
      return ordered(comparison, text_order(l, r, exact));
  }
}

// Numbers, dates and logicals, where "=" and "==" are simply equal.
template <typename T>
bool compare_values(Comparison comparison, const T& l, const T& r) {
  switch (comparison) {
    case Comparison::Equal:
    case Comparison::ExactEqual:
      return l == r;
    case Comparison::NotEqual:
      return !(l == r);
    default:
      return ordered(comparison, order(l, r));
  }
}

// The run-time's comparisons, shared by the evaluator and by code that compares like it.
// "=": a text begins with the other while exact comparison is off (trimmed equality while it is
// on); other values are simply equal.
bool begins_with_equal(const Value& a, const Value& b);
bool exact_equal(const Value& a, const Value& b);  // "=="
int compare(const Value& a, const Value& b);       // < 0, 0, > 0 for ordering comparisons

}  // namespace rt
