#include "platform/dbf/record_test.h"

#include <string_view>

#include "platform/dbf/field_value.h"
#include "platform/runtime/dates.h"

namespace dbf {

namespace {

// Whether a constant of this value's type compares with a field of type `type`.
bool same_type(char type, const rt::Value& v) {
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

}  // namespace

std::unique_ptr<RecordTest> RecordTest::of(const rt::FieldTest& test,
                                           const std::vector<FieldDef>& fields) {
  std::unique_ptr<RecordTest> t(new RecordTest);
  if (!t->add(test, fields)) return nullptr;
  return t;
}

bool RecordTest::add(const rt::FieldTest& test, const std::vector<FieldDef>& fields) {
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
        if (f.type != 'L') return false;
        break;
      }
      const rt::Value& c = test.constant;
      if (!same_type(f.type, c)) return false;
      s.comparison = test.comparison;
      s.constant_first = test.constant_first;
      if (c.is_text()) s.text = c.text();
      if (c.is_number()) s.number = c.number();
      if (c.is_date()) s.date = c.date();
      if (c.is_logical()) s.logical = c.logical();
      break;
    }
    case rt::FieldTest::Kind::And:
    case rt::FieldTest::Kind::Or:
    case rt::FieldTest::Kind::Not:
      if (test.parts.empty()) return false;
      for (const rt::FieldTest& part : test.parts)
        if (!add(part, fields)) return false;
      break;
  }
  s.end = steps_.size();
  steps_[at] = std::move(s);
  return true;
}

bool RecordTest::passes(size_t step, const char* record) const {
  const Step& s = steps_[step];
  switch (s.kind) {
    case rt::FieldTest::Kind::Compare:
      return compare(s, record);
    case rt::FieldTest::Kind::Field:
      return decode_logical(record[s.offset]);
    case rt::FieldTest::Kind::Not:
      return !passes(step + 1, record);
    case rt::FieldTest::Kind::And:
    case rt::FieldTest::Kind::Or: {
      // The first operand that decides ends the chain, as in the evaluator.
      const bool is_and = s.kind == rt::FieldTest::Kind::And;
      for (size_t part = step + 1; part < s.end; part = steps_[part].end)
        if (passes(part, record) != is_and) return !is_and;
      return is_and;
    }
  }
  return false;
}

bool RecordTest::compare(const Step& s, const char* record) const {
  const std::string_view bytes(record + s.offset, s.length);
  switch (s.type) {
    case 'C':
      return s.constant_first ? rt::compare_texts(s.comparison, s.text, bytes)
                              : rt::compare_texts(s.comparison, bytes, s.text);
    case 'N':
    case 'F': {
      const double v = decode_number(bytes);
      return s.constant_first ? rt::compare_numbers(s.comparison, s.number, v)
                              : rt::compare_numbers(s.comparison, v, s.number);
    }
    case 'D': {
      const rt::Date v = rt::stod(bytes);
      return s.constant_first ? rt::compare_dates(s.comparison, s.date, v)
                              : rt::compare_dates(s.comparison, v, s.date);
    }
    default: {
      const bool v = decode_logical(record[s.offset]);
      return s.constant_first ? rt::compare_logicals(s.comparison, s.logical, v)
                              : rt::compare_logicals(s.comparison, v, s.logical);
    }
  }
}

}  // namespace dbf
