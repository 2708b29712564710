// RecordTest tests a scan's condition on the stored bytes of records, where they lie in the
// scan's read-ahead window: a condition bound to fields alone (rt::FieldTest) whose every
// comparison sets a field against a constant of the field's type. Such a test makes no value,
// runs no code and raises nothing, and gives what the evaluator gives on the fields' values:
// texts compared on their bytes, numbers, dates and logicals decoded as a field read decodes
// them. Since nothing it does can show, it tests a run of records a comparison at a time, each in
// a tight loop over the run, rather than record by record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/table_header.h"
#include "platform/runtime/eval.h"

namespace dbf {

class RecordTest {
 public:
  // The test of `test` on records with these fields, texts compared under the exact comparison
  // setting as it is now (nothing a scan runs can change it); null when a comparison sets a field
  // against a constant of another type, or a field stands alone that is not logical (the
  // condition is then evaluated, and raises what it raises).
  static std::unique_ptr<RecordTest> of(const rt::FieldTest& test,
                                        const std::vector<FieldDef>& fields);
  // The first of `count` records, whose bytes (deletion flag first) lie `stride` bytes apart from
  // `first` on, that passes; `count` when none does.
  size_t first_passing(const char* first, size_t count, ptrdiff_t stride) const;

  // The records tested at a time.
  static constexpr size_t kRun = 64;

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
  // Sets out[i] to whether record i of the `n` (at most kRun) from `first` on passes `step`.
  void test_run(size_t step, const char* first, size_t n, ptrdiff_t stride, uint8_t* out) const;
  void compare_run(const Step& s, const char* first, size_t n, ptrdiff_t stride,
                   uint8_t* out) const;

  std::vector<Step> steps_;
  bool exact_ = false;
};

}  // namespace dbf
