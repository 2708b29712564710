/*
 * Turns an rt::FieldTest tree into a flat vector of steps and runs it over up to kRun records at a
 * time, one pass byte per record. of() builds the steps through add(). first_passing() feeds the
 * records to test_run() in runs. test_run() recurses over the steps in prefix order and combines
 * the .AND., .OR. and .NOT. results for the whole run. compare_run() decodes one field for every
 * record of the run, then compares it with the constant. The exact setting is read once, when the
 * test is built.
 */
#include "platform/dbf/record_test.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/dbf/field_value.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/settings.h"

namespace dbf {

namespace {

// Whether a constant of this value's type compares with a field of type `type`.
bool same_type(char type, const rt::Value& v) {
  // Memo fields and unknown types never match a constant, so of() gives null for a comparison on
  // them.
  switch (type) {
    case 'C':
      return v.is_text();
    case 'N':
    case 'F':
      return v.is_number();
    case 'D':
      return v.is_date();
    case 'L':
      return v.is_logical();
    default:
      return false;
  }
}

// out[i] := `C` between v[i] and the constant `k`, in the condition's order.
template <rt::Comparison C, typename T>
void compare_values_as(bool constant_first, const T& k, const T* v, size_t n, uint8_t* out) {
  // The operand order is kept so that one-sided comparisons stay right: "5 < field" tests the
  // constant on the left, not the field.
  if (constant_first)
    for (size_t i = 0; i < n; ++i) out[i] = rt::compare_values(C, k, v[i]);
  else
    for (size_t i = 0; i < n; ++i) out[i] = rt::compare_values(C, v[i], k);
}

template <typename T>
void compare_values_run(rt::Comparison c, bool constant_first, const T& k, const T* v, size_t n,
                        uint8_t* out) {
  using rt::Comparison;
  switch (c) {
    case Comparison::Equal:
    case Comparison::ExactEqual:
      // This is reached only for numbers, dates and logicals (a text's "==" is handled in
      // compare_run), where "==" acts as "=".
      return compare_values_as<Comparison::Equal>(constant_first, k, v, n, out);
    case Comparison::NotEqual:
      return compare_values_as<Comparison::NotEqual>(constant_first, k, v, n, out);
    case Comparison::Less:
      return compare_values_as<Comparison::Less>(constant_first, k, v, n, out);
    case Comparison::LessEqual:
      return compare_values_as<Comparison::LessEqual>(constant_first, k, v, n, out);
    case Comparison::Greater:
      return compare_values_as<Comparison::Greater>(constant_first, k, v, n, out);
    case Comparison::GreaterEqual:
      return compare_values_as<Comparison::GreaterEqual>(constant_first, k, v, n, out);
  }
}

}  // namespace

std::unique_ptr<RecordTest> RecordTest::of(const rt::FieldTest& test,
                                           const std::vector<FieldDef>& fields) {
  std::unique_ptr<RecordTest> t(new RecordTest);
  // When a part is refused, the partly built steps are thrown away with the test.
  if (!t->add(test, fields)) return nullptr;
  t->exact_ = rt::settings().exact;
  return t;
}

bool RecordTest::add(const rt::FieldTest& test, const std::vector<FieldDef>& fields) {
  // The step's slot is reserved before its operands are added, so that it comes first in prefix
  // order. It is held by index, not by reference, because the recursive add() calls may reallocate
  // steps_. The slot is filled at the end, once `end` is known.
  const size_t at = steps_.size();
  steps_.emplace_back();
  Step s;
  s.kind = test.kind;
  switch (test.kind) {
    case rt::FieldTest::Kind::Compare:
    case rt::FieldTest::Kind::Field: {
      if (test.field < 0 || static_cast<size_t>(test.field) >= fields.size()) return false;
      const FieldDef& f = fields[static_cast<size_t>(test.field)];
      s.type = f.type;
      s.offset = static_cast<uint32_t>(f.offset);
      s.length = static_cast<uint32_t>(f.length);
      if (test.kind == rt::FieldTest::Kind::Field) {
        // A field standing alone as a condition must be logical.
        if (f.type != 'L') return false;
        break;
      }
      const rt::Value& c = test.constant;
      if (!same_type(f.type, c)) return false;
      s.comparison = test.comparison;
      s.constant_first = test.constant_first;
      // Only the member that matches the constant's type is filled in; compare_run reads just that
      // one for the field's type.
      if (c.is_text()) s.text = c.text();
      if (c.is_number()) s.number = c.number();
      if (c.is_date()) s.date = c.date();
      if (c.is_logical()) s.logical = c.logical();
      break;
    }
    case rt::FieldTest::Kind::And:
    case rt::FieldTest::Kind::Or:
    case rt::FieldTest::Kind::Not:
      // An operator with no operands is refused. Each operand is added right after its operator,
      // so for And(A, Not(B)) the steps are [And end 4, A end 2, Not end 4, B end 4].
      if (test.parts.empty()) return false;
      for (const rt::FieldTest& part : test.parts)
        if (!add(part, fields)) return false;
      break;
  }
  s.end = steps_.size();
  steps_[at] = std::move(s);
  return true;
}

size_t RecordTest::first_passing(const char* first, size_t count, ptrdiff_t stride) const {
  uint8_t passed[kRun];
  // With 150 records the runs are 64, 64 and 22. A pass at index 5 of the third run returns 128 +
  // 5 = 133.
  for (size_t done = 0; done < count; done += kRun) {
    const size_t n = std::min(kRun, count - done);
    test_run(0, first + static_cast<ptrdiff_t>(done) * stride, n, stride, passed);
    for (size_t i = 0; i < n; ++i)
      if (passed[i]) return done + i;
  }
  return count;
}

void RecordTest::test_run(size_t step, const char* first, size_t n, ptrdiff_t stride,
                          uint8_t* out) const {
  const Step& s = steps_[step];
  switch (s.kind) {
    case rt::FieldTest::Kind::Compare:
      compare_run(s, first, n, stride, out);
      return;
    case rt::FieldTest::Kind::Field:
      // A lone logical field passes when its first byte is T, t, Y or y.
      for (size_t i = 0; i < n; ++i, first += stride) out[i] = decode_logical(first[s.offset]);
      return;
    case rt::FieldTest::Kind::Not:
      test_run(step + 1, first, n, stride, out);
      for (size_t i = 0; i < n; ++i) out[i] = !out[i];
      return;
    case rt::FieldTest::Kind::And:
    case rt::FieldTest::Kind::Or: {
      // Every operand is tested: none has an effect, so which one decides first is no matter.
      test_run(step + 1, first, n, stride, out);
      uint8_t part_out[kRun];
      // Each operand after the first begins where the previous one ends. With [And end 4, A end 2,
      // Not end 4, B end 4], the first operand is step 1, the loop tests step 2 next, and it stops
      // at 4.
      for (size_t part = steps_[step + 1].end; part < s.end; part = steps_[part].end) {
        test_run(part, first, n, stride, part_out);
        if (s.kind == rt::FieldTest::Kind::And)
          for (size_t i = 0; i < n; ++i) out[i] &= part_out[i];
        else
          for (size_t i = 0; i < n; ++i) out[i] |= part_out[i];
      }
      return;
    }
  }
}

void RecordTest::compare_run(const Step& s, const char* first, size_t n, ptrdiff_t stride,
                             uint8_t* out) const {
  if (s.type == 'C') {
    const std::string_view key = s.text;
    const char* at = first + s.offset;
    const bool equal = s.comparison == rt::Comparison::Equal;
    // This prefix rule applies only when the field is on the left of the comparison and exact
    // comparison is off. Every other text case falls through to the general comparison below.
    if ((equal || s.comparison == rt::Comparison::NotEqual) && !exact_ && !s.constant_first) {
      // "=" while exact comparison is off: the field begins with the text.
      if (key.empty() || key.size() > s.length) {
        // An empty key matches every field under "=" (1) and none under "#" (0). A key longer than
        // the field matches none under "=" and every one under "#".
        std::memset(out, key.empty() == equal, n);
        return;
      }
      for (size_t i = 0; i < n; ++i, at += stride)
        out[i] = (at[0] == key[0] && std::memcmp(at, key.data(), key.size()) == 0) == equal;
      return;
    }
    if (s.comparison == rt::Comparison::ExactEqual) {
      // "==": the field's bytes are the text.
      if (key.size() != s.length) {
        std::memset(out, 0, n);
        return;
      }
      for (size_t i = 0; i < n; ++i, at += stride)
        out[i] = at[0] == key[0] && std::memcmp(at, key.data(), key.size()) == 0;
      return;
    }
  }
  const char* at = first + s.offset;
  const size_t width = s.length;
  switch (s.type) {
    case 'C':
      for (size_t i = 0; i < n; ++i, at += stride) {
        const std::string_view field(at, width);
        out[i] = s.constant_first ? rt::compare_texts(s.comparison, s.text, field, exact_)
                                  : rt::compare_texts(s.comparison, field, s.text, exact_);
      }
      return;
    case 'N':
    case 'F': {
      double v[kRun];
      // Every number of the run is decoded first, so the comparison runs as one tight loop over
      // plain doubles.
      for (size_t i = 0; i < n; ++i, at += stride) v[i] = decode_number({at, width});
      compare_values_run(s.comparison, s.constant_first, s.number, v, n, out);
      return;
    }
    case 'D': {
      rt::Date v[kRun];
      for (size_t i = 0; i < n; ++i, at += stride) v[i] = rt::stod({at, width});
      compare_values_run(s.comparison, s.constant_first, s.date, v, n, out);
      return;
    }
    // After same_type() only logical fields reach this branch, and each is decoded from its first
    // byte.
    default: {
      bool v[kRun];
      for (size_t i = 0; i < n; ++i, at += stride) v[i] = decode_logical(*at);
      compare_values_run(s.comparison, s.constant_first, s.logical, v, n, out);
      return;
    }
  }
}

}  // namespace dbf
