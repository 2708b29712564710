/*
 * Implements Value's accessors, which read another type as that type's empty value. It also
 * implements the whole-number conversion behind integer() and whole(), which truncates, clamps and
 * refuses NaN. The list helpers work through the shared list pointer, so changes made by set_slot
 * or append are seen by every Value holding that list.
 */
#include "platform/runtime/value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/runtime/error.h"

namespace rt {

char Value::type_code() const {
  // Indexed by the variant's alternative, in the order of Type: nil, logical, number, text, date,
  // list, block, object.
  static constexpr char kCodes[] = {'U', 'L', 'N', 'C', 'D', 'A', 'B', 'O'};
  return kCodes[v_.index()];
}

bool Value::logical() const {
  auto p = std::get_if<bool>(&v_);
  return p && *p;
}

double Value::number() const {
  auto p = std::get_if<double>(&v_);
  return p ? *p : 0.0;
}

long long Value::integer() const {
  return whole<long long>(number());
}

std::optional<long long> clamp_whole(double n, long long lo, long long hi) {
  if (std::isnan(n)) return std::nullopt;
  // 2^63: the least double beyond long long; -2^63 is long long's least value itself.
  constexpr double kBeyond = 9223372036854775808.0;
  // Example: 1e19 gives hi, -1e19 gives lo, and -3.7 truncates to -3 before clamping.
  if (n >= kBeyond) return hi;
  if (n < -kBeyond) return lo;
  return std::clamp(static_cast<long long>(n), lo, hi);
}

std::string whole_digits(double n) {
  if (!std::isfinite(n)) return {};
  n = std::trunc(n);
  // -0.5 truncates to -0, which snprintf would write as "-0".
  if (n == 0) return "0";  // no "-0"
  const int size = std::snprintf(nullptr, 0, "%.0f", n);
  std::string digits(static_cast<size_t>(size), '\0');
  std::snprintf(digits.data(), digits.size() + 1, "%.0f", n);
  return digits;
}

void not_a_whole_number(std::string_view operation) {
  fail(kErrArg, 0, "Argument error: not a whole number", std::string(operation));
}

const std::string& Value::text() const {
  static const std::string empty;
  auto p = std::get_if<std::string>(&v_);
  return p ? *p : empty;
}

Date Value::date() const {
  auto p = std::get_if<Date>(&v_);
  return p ? *p : Date{};
}

const ListRef& Value::list() const {
  static const ListRef none;
  auto p = std::get_if<ListRef>(&v_);
  return p ? *p : none;
}

const BlockRef& Value::block() const {
  static const BlockRef none;
  auto p = std::get_if<BlockRef>(&v_);
  return p ? *p : none;
}

const ObjectRef& Value::object() const {
  static const ObjectRef none;
  auto p = std::get_if<ObjectRef>(&v_);
  return p ? *p : none;
}

bool same(const Value& a, const Value& b) {
  // Variant equality compares the shared_ptrs, so two lists are the same only when they are the
  // one list; a NaN number is never the same as itself.
  return a.v_ == b.v_;
}

Value make_list(List items) {
  return Value(std::make_shared<List>(std::move(items)));
}

Value make_block(std::function<Value(std::span<const Value>)> fn, std::string text) {
  return Value(std::make_shared<Block>(Block{std::move(fn), std::move(text)}));
}

Value eval_block(const Value& block, std::span<const Value> args) {
  const BlockRef& b = block.block();
  if (!b || !b->fn) return {};
  return b->fn(args);
}

const Value& slot(const Value& list, size_t index) {
  static const Value nil;
  const ListRef& l = list.list();
  // Index 0 and indexes past the end read as nil; slot 1 is element 0.
  if (!l || index == 0 || index > l->size()) return nil;
  return (*l)[index - 1];
}

void set_slot(const Value& list, size_t index, Value v) {
  const ListRef& l = list.list();
  if (!l || index == 0) return;
  // New slots are nil: a 2-item list set at 5 has 5 items, with slots 3 and 4 nil.
  if (index > l->size()) l->resize(index);
  (*l)[index - 1] = std::move(v);
}

size_t length(const Value& list) {
  const ListRef& l = list.list();
  return l ? l->size() : 0;
}

void append(const Value& list, Value v) {
  if (const ListRef& l = list.list()) l->push_back(std::move(v));
}

}  // namespace rt
