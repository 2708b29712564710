// RecordTest tests a scan's condition on a record's stored bytes, where it lies in the scan's
// read-ahead window: a condition bound to fields alone (rt::FieldTest) whose every comparison
// sets a field against a constant of the field's type. Such a test makes no value and runs no
// code, and gives what the evaluator gives on the fields' values: texts compared on their bytes,
// numbers, dates and logicals decoded as a field read decodes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/table_header.h"
#include "platform/runtime/eval.h"

namespace dbf {

class RecordTest {
 public:
  // The test of `test` on records with these fields; null when a comparison sets a field against
  // a constant of another type, or a field stands alone that is not logical (the condition is
  // then evaluated, and raises what it raises).
  static std::unique_ptr<RecordTest> of(const rt::FieldTest& test,
                                        const std::vector<FieldDef>& fields);
  // Whether the record whose bytes (deletion flag first) begin at `record` passes.
  bool passes(const char* record) const { return passes(0, record); }

 private:
  // The test as steps in prefix order: the operands of .AND., .OR. and .NOT. follow their step,
  // each step's operands ending where its `end` says.
  struct Step {
    rt::FieldTest::Kind kind = rt::FieldTest::Kind::Compare;
    rt::Comparison comparison = rt::Comparison::Equal;
    bool constant_first = false;
    char type = 'C';  // the field's
    uint32_t offset = 0, length = 0;
    std::string text;  // the constants, by the field's type
    double number = 0;
    rt::Date date;
    bool logical = false;
    size_t end = 0;
  };
  bool add(const rt::FieldTest& test, const std::vector<FieldDef>& fields);
  bool passes(size_t step, const char* record) const;
  bool compare(const Step& s, const char* record) const;

  std::vector<Step> steps_;
};

}  // namespace dbf
