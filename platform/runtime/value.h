// Value is the dynamic value of the run-time: nil, logical, number, text, date, list, code block
// or object. Text holds 8-bit Windows-1256 bytes. Lists, code blocks and objects are held by
// reference: copying a Value that holds one shares it, and a change made through one holder is
// seen by every holder.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

class Value;
struct Object;

// A calendar date as a Julian day number; 0 is the empty date.
struct Date {
  int32_t julian = 0;
  bool empty() const { return julian == 0; }
  friend bool operator==(Date, Date) = default;
  friend auto operator<=>(Date, Date) = default;
};

using List = std::vector<Value>;
using ListRef = std::shared_ptr<List>;

// A stored callable with parameters; `text` is its source form where it has one.
struct Block {
  std::function<Value(std::span<const Value>)> fn;
  std::string text;
};
using BlockRef = std::shared_ptr<Block>;
using ObjectRef = std::shared_ptr<Object>;

enum class Type { Nil, Logical, Number, Text, Date, List, Block, Object };

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(long n) : v_(static_cast<double>(n)) {}
  Value(long long n) : v_(static_cast<double>(n)) {}
  Value(unsigned n) : v_(static_cast<double>(n)) {}
  Value(unsigned long n) : v_(static_cast<double>(n)) {}
  Value(double n) : v_(n) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Date d) : v_(d) {}
  Value(ListRef l) : v_(std::move(l)) {}
  Value(BlockRef b) : v_(std::move(b)) {}
  Value(ObjectRef o) : v_(std::move(o)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  // The run-time's one-letter type code: U L N C D A B O.
  char type_code() const;

  bool is_nil() const { return type() == Type::Nil; }
  bool is_logical() const { return type() == Type::Logical; }
  bool is_number() const { return type() == Type::Number; }
  bool is_text() const { return type() == Type::Text; }
  bool is_date() const { return type() == Type::Date; }
  bool is_list() const { return type() == Type::List; }
  bool is_block() const { return type() == Type::Block; }
  bool is_object() const { return type() == Type::Object; }

  // Accessors are lenient: a value of another type reads as the empty value of the asked type.
  bool logical() const;
  double number() const;
  // The number as a whole number, as whole<long long>() takes it.
  long long integer() const;
  const std::string& text() const;
  Date date() const;
  const ListRef& list() const;  // null for a non-list
  const BlockRef& block() const;
  const ObjectRef& object() const;

  // True for the logical true only; the run-time's conditions test this.
  bool is_true() const { return is_logical() && logical(); }

  // Identity for lists, blocks and objects; value equality for the rest (texts exactly).
  friend bool same(const Value& a, const Value& b);

 private:
  std::variant<std::monostate, bool, double, std::string, Date, ListRef, BlockRef, ObjectRef> v_;
};

bool same(const Value& a, const Value& b);

// Whole numbers taken from numbers. Every place where a number becomes a whole number goes
// through clamp_whole: the number is truncated toward zero and held to [lo, hi], so that a number
// beyond an end (an infinity too) gives that end and each place then treats it as it treats any
// number that large or small. NaN lies in no range: nullopt.
std::optional<long long> clamp_whole(double n, long long lo, long long hi);
// The decimal digits of a finite number's whole part, of any size, with its sign ("-12", and 1e300
// written out in its 301 digits); the empty text for NaN and the infinities, which have none.
std::string whole_digits(double n);
// Raises the argument error of a number that is no whole number at all (NaN).
[[noreturn]] void not_a_whole_number(std::string_view operation);

// A number as a whole number of type T, held to T's range; NaN raises an argument error.
template <std::integral T>
T whole(double n, std::string_view operation = {}) {
  const std::optional<long long> w =
      clamp_whole(n, static_cast<long long>(std::numeric_limits<T>::min()),
                  static_cast<long long>(std::min<unsigned long long>(
                      std::numeric_limits<T>::max(), std::numeric_limits<long long>::max())));
  if (!w) not_a_whole_number(operation);
  return static_cast<T>(*w);
}

// A new list value holding `items`.
Value make_list(List items = {});
// A new code block value.
Value make_block(std::function<Value(std::span<const Value>)> fn, std::string text = {});
// Calls a code block (a nil or non-block value yields nil).
Value eval_block(const Value& block, std::span<const Value> args = {});

// Slot access for positional records held in lists: 1-based, out of range reads nil.
const Value& slot(const Value& list, size_t index);
void set_slot(const Value& list, size_t index, Value v);  // grows the list as needed
size_t length(const Value& list);
void append(const Value& list, Value v);

}  // namespace rt
