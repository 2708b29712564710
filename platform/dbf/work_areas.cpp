#include "platform/dbf/work_areas.h"

#include <deque>
#include <optional>

#include "platform/dbf/engine_errors.h"
#include "platform/dbf/kept_descriptors.h"
#include "platform/dbf/record_test.h"
#include "platform/dbf/reset_for_tests.h"
#include "platform/runtime/error.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace dbf {

namespace {

constexpr int kMaxArea = 65535;
constexpr std::string_view kDefaultExtension = ".dbf";

struct Area {
  std::unique_ptr<Table> table;
  std::string alias;  // upper-cased
  int recno = 0;      // the current record while not at the end-of-table position
  bool eof = true;
  bool bof = true;
  rt::Value filter;
  std::string filter_text;
  bool found = false;
  bool has_locate = false;
  rt::Value locate;
};

struct Areas {
  // A deque keeps references to its areas valid when a block selects a new, higher area.
  std::deque<Area> list = std::deque<Area>(2);
  int current = 1;
  bool neterr = false;
};

Areas& work_areas() {
  static Areas s;
  return s;
}

// Whether the end work that closes every table is registered with the run-time.
bool& end_work_added() {
  static bool added = false;
  return added;
}

Area& area_at(int n) {
  auto& list = work_areas().list;
  if (static_cast<size_t>(n) >= list.size()) list.resize(static_cast<size_t>(n) + 1);
  return list[static_cast<size_t>(n)];
}

Area& current() {
  return area_at(work_areas().current);
}

Table& need_table(Area& a, std::string_view operation) {
  if (!a.table) raise_not_used(operation);
  return *a.table;
}

int position(const Area& a) {
  return a.eof ? 0 : a.recno;
}

void to_end(Area& a) {
  a.eof = true;
  a.recno = a.table ? a.table->record_count() + 1 : 0;
}

rt::Value read_field(Area& a, int index) {
  return a.table->read(position(a), index);
}

// The fields of area `n` for the conditions of a scan over it, bound once per scan.
class AreaFields : public rt::ScanFields {
 public:
  AreaFields(int n, Area& a) : n_(n), a_(a), table_(a.table.get()) {}
  int field(std::string_view name) override { return table_->field_index(name); }
  bool current() override { return work_areas().current == n_ && a_.table.get() == table_; }
  rt::Value read(int field) override { return read_field(a_, field); }
  bool text_bytes(int field, std::string_view& out) override {
    const FieldDef& f = table_->fields()[static_cast<size_t>(field)];
    if (f.type != 'C') return false;
    std::string_view rec = table_->record_bytes(position(a_));
    if (rec.empty()) return false;
    out = rec.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.length));
    return true;
  }

 private:
  int n_;
  Area& a_;
  Table* table_;
};

// A scan's filter or condition bound to the area's fields; none for a nil block.
struct ScanTest {
  ScanTest(const rt::Value& block, AreaFields& fields) {
    if (!block.is_nil()) bound.emplace(block, fields);
  }
  bool passes() { return !bound || bound->evaluate().is_true(); }
  std::optional<rt::ScanCondition> bound;
};

// The test of a scan's filter and condition on the records' bytes: null unless each is none or
// bound to fields alone (and their types agree), as the filter and then the condition.
std::unique_ptr<RecordTest> bytes_test(ScanTest& filter, ScanTest& condition, const Table& t) {
  rt::FieldTest both;
  both.kind = rt::FieldTest::Kind::And;
  for (ScanTest* s : {&filter, &condition}) {
    if (!s->bound) continue;
    const rt::FieldTest* part = s->bound->field_test();
    if (!part) return nullptr;
    both.parts.push_back(*part);
  }
  return RecordTest::of(both.parts.size() == 1 ? both.parts[0] : both, t.fields());
}

// Puts the area on record `r` and tells whether it passes `filter` and `condition`. The blocks
// read the record's fields by name, so the area is made current.
bool test(int n, Area& a, int r, ScanTest& filter, ScanTest& condition) {
  a.recno = r;
  a.eof = false;
  work_areas().current = n;
  return filter.passes() && condition.passes();
}

// The current area and `a`'s place (record, end and top of table) as they were at construction,
// put back at destruction unless kept: a condition that raises leaves the work area where it
// was, as does the look of passes_filter, which keeps nothing.
class PlaceGuard {
 public:
  explicit PlaceGuard(Area& a)
      : a_(a), current_(work_areas().current), recno_(a.recno), eof_(a.eof), bof_(a.bof) {}
  ~PlaceGuard() {
    if (kept_) return;
    a_.recno = recno_;
    a_.eof = eof_;
    a_.bof = bof_;
    work_areas().current = current_;
  }
  PlaceGuard(const PlaceGuard&) = delete;
  PlaceGuard& operator=(const PlaceGuard&) = delete;
  void keep() { kept_ = true; }

 private:
  Area& a_;
  int current_, recno_;
  bool eof_, bof_;
  bool kept_ = false;
};

// The record count is read again only when the scan reaches the count it knew (another process
// may have appended meanwhile); a read that finds the file shorter lowers it.
bool past_the_end(Table& t, int r) {
  return r > t.known_count() && r > t.record_count();
}

// The first record from `from` in direction `step` that passes, its blocks evaluated record by
// record; 0 when none does.
int scan_evaluated(int n, Area& a, int from, int step, ScanTest& filter, ScanTest& condition) {
  for (int r = from; a.table && r >= 1; r += step) {
    if (past_the_end(*a.table, r)) break;
    if (test(n, a, r, filter, condition)) return r;
  }
  return 0;
}

// As scan_evaluated(), for a filter and a condition tested on the records' bytes by `on_bytes`:
// each window of records read ahead is tested where it lies. No code runs, so the area stays
// current and on its place until the scan ends. A record the file no longer holds is tested as
// the blocks test it (its fields read blank).
int scan_bytes(int n, Area& a, int from, int step, const RecordTest& on_bytes, ScanTest& filter,
               ScanTest& condition) {
  Table& t = *a.table;
  const ptrdiff_t stride = step * static_cast<ptrdiff_t>(t.record_size());
  for (int r = from; r >= 1; r += step) {
    if (past_the_end(t, r)) break;
    uint32_t first = 0, records = 0;
    const char* window = t.scan_window(r, first, records);
    if (!window) {
      if (test(n, a, r, filter, condition)) return r;
      continue;
    }
    // The window's records from r on, in the scan's direction.
    const int last = step > 0 ? static_cast<int>(first + records - 1) : static_cast<int>(first);
    const size_t count = static_cast<size_t>((last - r) * step + 1);
    const char* rec = window + static_cast<size_t>(r - static_cast<int>(first)) * t.record_size();
    const size_t i = on_bytes.first_passing(rec, count, stride);
    if (i < count) return r + static_cast<int>(i) * step;
    r = last;
  }
  return 0;
}

// The first record from `from` in direction `step` that passes; 0 when none does. The scan holds
// its own references to the blocks, so a block that closes the area does not pull its own code
// away while it runs.
int scan(int n, Area& a, int from, int step, const rt::Value& condition, bool in_row = false) {
  if (a.filter.is_nil() && condition.is_nil()) {
    // Nothing to test: the scan lands on its first record, read on its own (a SKIP's as a move in
    // a row).
    Table& t = *a.table;
    if (from < 1 || (from > t.known_count() && from > t.record_count())) return 0;
    // A file cut short meanwhile: forwards there is no such record, backwards the last one is.
    while (!t.load(from, in_row ? step : 0)) {
      if (step > 0 || from <= t.known_count()) return 0;
      from = t.known_count();
      if (from < 1) return 0;
    }
    a.recno = from;
    a.eof = false;
    return from;
  }
  struct Scanning {
    Area& a;
    ~Scanning() {
      if (a.table) a.table->end_scan();
    }
  } scanning{a};
  PlaceGuard place{a};
  a.table->begin_scan(step);
  const rt::Value filter = a.filter;
  const rt::Value held = condition;
  AreaFields fields(n, a);
  ScanTest filter_test(filter, fields), condition_test(held, fields);
  const std::unique_ptr<RecordTest> on_bytes = bytes_test(filter_test, condition_test, *a.table);
  a.table->record_count();
  const int r = on_bytes ? scan_bytes(n, a, from, step, *on_bytes, filter_test, condition_test)
                         : scan_evaluated(n, a, from, step, filter_test, condition_test);
  place.keep();
  if (r != 0) {
    a.recno = r;
    a.eof = false;
    work_areas().current = n;
    if (a.table) a.table->load(r);
  }
  return r;
}

void go_first(int n, Area& a) {
  int r = scan(n, a, 1, 1, {});
  a.bof = a.eof = (r == 0);
  if (r == 0) to_end(a);
}

void go_last(int n, Area& a) {
  int r = scan(n, a, a.table->record_count(), -1, {});
  a.bof = a.eof = (r == 0);
  if (r == 0) to_end(a);
}

void search_from(int n, Area& a, int from) {
  int r = scan(n, a, from, 1, a.locate);
  a.found = r != 0;
  a.bof = false;
  if (r == 0) to_end(a);
}

void check_block(const rt::Value& v, std::string_view operation) {
  if (!v.is_block()) raise_not_a_block(operation);
}

// "data\afrad" -> "data\afrad.dbf"; the base name without extension gives the default alias.
std::string with_extension(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string out(path);
  if (base.find('.') == std::string_view::npos) out += kDefaultExtension;
  return out;
}

std::string base_alias(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = base.find('.');
  if (dot != std::string_view::npos) base = base.substr(0, dot);
  return rt::upper(base);
}

void check_writable_record(Area& a, std::string_view what) {
  int r = position(a);
  if (r > 0 && a.table->shared() && !a.table->record_locked(r)) raise_unlocked(*a.table, what);
}

class EngineResolver : public rt::FieldResolver {
 public:
  bool current_field(std::string_view name, rt::Value& out) override {
    Area& a = current();
    if (!a.table) return false;
    int index = a.table->field_index(name);
    if (index < 0) return false;
    out = read_field(a, index);
    return true;
  }
  rt::Value alias_field(std::string_view alias, std::string_view field) override {
    int n = area_of(alias);
    if (n == 0) raise_no_alias(alias);
    Area& a = area_at(n);
    int index = a.table->field_index(field);
    if (index < 0) raise_no_field(alias, field);
    return read_field(a, index);
  }
};

}  // namespace

int current_area() {
  return work_areas().current;
}

void select_area(int area) {
  if (area == 0) {
    select_free();
    return;
  }
  if (area < 0 || area > kMaxArea) {
    rt::fail(rt::kErrArg, 1, "Argument error: work area numbers run from 1 to 65535", "SELECT");
  }
  area_at(area);
  work_areas().current = area;
}

int select_free() {
  int n = 1;
  while (area_at(n).table) ++n;
  work_areas().current = n;
  return n;
}

void select_alias(std::string_view alias) {
  int n = area_of(alias);
  if (n == 0) raise_no_alias(alias);
  work_areas().current = n;
}

int area_of(std::string_view alias) {
  std::string key = rt::upper(rt::trim(alias));
  if (key.empty()) return 0;
  auto& list = work_areas().list;
  for (size_t n = 1; n < list.size(); ++n)
    if (list[n].table && list[n].alias == key) return static_cast<int>(n);
  return 0;
}

bool use(std::string_view path, std::string_view alias, bool shared, bool read_only) {
  set_neterr(false);
  close_area();
  int n = work_areas().current;
  std::string name = alias.empty() ? base_alias(path) : rt::upper(rt::trim(alias));
  if (int other = area_of(name); other != 0) {
    raise_open_error(path, OpenFailure::Other, 0,
                     "the alias " + name + " is in use in work area " + std::to_string(other));
    return false;
  }
  OpenFailure why = OpenFailure::None;
  int os_code = 0;
  std::string reason;
  bool share = shared || !rt::settings().exclusive;
  std::unique_ptr<Table> t =
      Table::open(with_extension(path), share, why, os_code, read_only, &reason);
  if (!t) {
    raise_open_error(path, why, os_code, reason);
    return false;
  }
  Area& a = area_at(n);
  a = Area{};
  a.table = std::move(t);
  a.alias = name;
  go_first(n, a);
  work_areas().current = n;
  return true;
}

void close_area() {
  current() = Area{};
}

void close_all() {
  for (Area& a : work_areas().list) a = Area{};
}

bool used() {
  return current().table != nullptr;
}

std::string alias() {
  return current().table ? current().alias : std::string();
}

int recno() {
  Area& a = current();
  if (!a.table) return 0;
  return a.eof ? a.table->record_count() + 1 : a.recno;
}

int record_count() {
  Area& a = current();
  return a.table ? a.table->record_count() : 0;
}

bool eof() {
  return current().table ? current().eof : true;
}
bool bof() {
  return current().table ? current().bof : true;
}

void go(int recno) {
  Area& a = current();
  Table& t = need_table(a, "GOTO");
  // The records the table knows of stay (only exclusive use packs), so only a number past them
  // asks the file for its count. A last record that the load finds not yet whole is not there.
  if (recno >= 1 && (recno <= t.known_count() || recno <= t.record_count()) &&
      (t.load(recno) || recno <= t.known_count())) {
    a.recno = recno;
    a.eof = a.bof = false;
  } else {
    to_end(a);
    a.bof = t.known_count() == 0;
  }
}

void go_top() {
  int n = work_areas().current;
  Area& a = current();
  need_table(a, "GO TOP");
  go_first(n, a);
  work_areas().current = n;
}

void go_bottom() {
  int n = work_areas().current;
  Area& a = current();
  need_table(a, "GO BOTTOM");
  go_last(n, a);
  work_areas().current = n;
}

void skip(int count) {
  int n = work_areas().current;
  Area& a = current();
  Table& t = need_table(a, "SKIP");
  a.bof = false;
  for (; count > 0; --count) {
    int r = a.eof ? 0 : scan(n, a, a.recno + 1, 1, {}, true);
    if (r == 0) {
      to_end(a);
      break;
    }
  }
  for (; count < 0; ++count) {
    int from = a.eof ? t.record_count() : a.recno - 1;
    int r = scan(n, a, from, -1, {}, !a.eof);
    if (r == 0) {
      // Past the top: the first record that passes, with bof set.
      go_first(n, a);
      a.bof = true;
      break;
    }
    a.eof = false;
  }
  work_areas().current = n;
}

rt::Value get(std::string_view field) {
  Area& a = current();
  Table& t = need_table(a, "FIELD");
  int index = t.field_index(field);
  if (index < 0) raise_no_field(a.alias, field);
  return read_field(a, index);
}

void put(std::string_view field, const rt::Value& value) {
  Area& a = current();
  Table& t = need_table(a, "REPLACE");
  int index = t.field_index(field);
  if (index < 0) raise_no_field(a.alias, field);
  check_writable_record(a, rt::upper(field));
  WriteStatus status = t.store(position(a), index, value);
  if (status != WriteStatus::Ok) raise_write_error(t, field, status, value);
}

bool has_field(std::string_view field) {
  Area& a = current();
  return a.table && a.table->field_index(field) >= 0;
}

int field_count() {
  Area& a = current();
  return a.table ? static_cast<int>(a.table->fields().size()) : 0;
}

std::string field_name(int index) {
  Area& a = current();
  if (!a.table || index < 1 || index > static_cast<int>(a.table->fields().size())) return {};
  return a.table->fields()[static_cast<size_t>(index - 1)].name;
}

namespace {

// The end of an append in area `a`: the new record `r` current, or the append error raised.
bool appended(Area& a, Table& t, int r) {
  if (r == 0) {
    raise_append_error(t, t.append_failure());
    return false;
  }
  a.recno = r;
  a.eof = a.bof = false;
  return true;
}

}  // namespace

bool append_blank() {
  set_neterr(false);
  Area& a = current();
  Table& t = need_table(a, "APPEND BLANK");
  return appended(a, t, t.append_blank());
}

namespace {

// ready_record() for any list of (field name, value) pairs.
template <typename Fields>
bool ready_fields(const Fields& fields) {
  set_neterr(false);
  Area& a = current();
  Table& t = need_table(a, "APPEND BLANK");
  std::vector<rt::Value> values(t.fields().size());
  for (const auto& [name, value] : fields) {
    int index = t.field_index(name);
    if (index < 0) raise_no_field(a.alias, name);
    values[static_cast<size_t>(index)] = value;
  }
  if (t.ready_record(values)) return true;
  // The value the table refused, named as a write of that field would name it.
  for (const auto& [name, value] : fields)
    if (t.field_index(name) == t.refused_field())
      raise_write_error(t, name, t.refused_value(), values[static_cast<size_t>(t.refused_field())]);
  return appended(a, t, 0);
}

}  // namespace

bool ready_record(std::initializer_list<std::pair<std::string_view, rt::Value>> fields) {
  return ready_fields(fields);
}

bool append_ready() {
  set_neterr(false);
  Area& a = current();
  Table& t = need_table(a, "APPEND BLANK");
  return appended(a, t, t.append_ready());
}

bool append_record(std::initializer_list<std::pair<std::string_view, rt::Value>> fields) {
  return ready_fields(fields) && append_ready();
}

bool append_record(const std::vector<std::pair<std::string, rt::Value>>& fields) {
  return ready_fields(fields) && append_ready();
}

void locate(const rt::Value& condition) {
  int n = work_areas().current;
  Area& a = current();
  need_table(a, "LOCATE");
  check_block(condition, "LOCATE");
  a.locate = condition;
  a.has_locate = true;
  search_from(n, a, 1);
  work_areas().current = n;
}

void continue_locate() {
  int n = work_areas().current;
  Area& a = current();
  Table& t = need_table(a, "CONTINUE");
  if (!a.has_locate) {
    a.found = false;
    return;
  }
  search_from(n, a, a.eof ? t.record_count() + 1 : a.recno + 1);
  work_areas().current = n;
}

bool found() {
  return current().table && current().found;
}

void set_filter(const rt::Value& condition, std::string text) {
  Area& a = current();
  need_table(a, "SET FILTER");
  if (condition.is_nil()) {
    a.filter = {};
    a.filter_text.clear();
    return;
  }
  check_block(condition, "SET FILTER");
  // A condition true whatever it meets lets every record through: no need to ask it each time.
  const std::string& code = condition.block()->text;
  a.filter = !code.empty() && rt::constant_true(code) ? rt::Value() : condition;
  a.filter_text = std::move(text);
}

std::string filter_text() {
  return current().table ? current().filter_text : std::string();
}

bool passes_filter(int area, int recno) {
  if (area < 1 || area > kMaxArea) return false;
  Area& a = area_at(area);
  if (!a.table || recno < 1 || recno > a.table->record_count()) return false;
  if (a.filter.is_nil()) return true;
  PlaceGuard place{a};
  const rt::Value filter = a.filter;
  AreaFields fields(area, a);
  ScanTest filter_test(filter, fields), none({}, fields);
  return test(area, a, recno, filter_test, none);
}

bool has_filter(int area) {
  if (area < 1 || area > kMaxArea) return false;
  return !area_at(area).filter.is_nil();
}

void delete_record() {
  Area& a = current();
  Table& t = need_table(a, "DELETE");
  if (position(a) == 0) return;
  check_writable_record(a, "DELETE");
  if (!t.set_deleted(a.recno, true))
    raise_write_error(t, "DELETE", t.read_only() ? WriteStatus::ReadOnly : WriteStatus::IoError,
                      {});
}

void recall() {
  Area& a = current();
  Table& t = need_table(a, "RECALL");
  if (position(a) == 0) return;
  check_writable_record(a, "RECALL");
  if (!t.set_deleted(a.recno, false))
    raise_write_error(t, "RECALL", t.read_only() ? WriteStatus::ReadOnly : WriteStatus::IoError,
                      {});
}

bool deleted() {
  Area& a = current();
  return a.table && position(a) > 0 && a.table->is_deleted(a.recno);
}

void pack() {
  int n = work_areas().current;
  Area& a = current();
  Table& t = need_table(a, "PACK");
  if (t.shared()) raise_exclusive_required(t, "PACK");
  if (t.read_only()) raise_write_error(t, "PACK", WriteStatus::ReadOnly, {});
  if (!t.pack()) raise_write_error(t, "PACK", WriteStatus::IoError, {});
  go_first(n, a);
  work_areas().current = n;
}

bool file_lock(std::chrono::milliseconds patience) {
  Area& a = current();
  return a.table && a.table->lock_file(patience);
}

bool record_lock(int recno, std::chrono::milliseconds patience) {
  Area& a = current();
  if (!a.table) return false;
  int r = recno == 0 ? position(a) : recno;
  return r > 0 && a.table->lock_record(r, patience);
}

void unlock() {
  Area& a = current();
  if (a.table) a.table->unlock_all();
}

void commit() {
  for (Area& a : work_areas().list)
    if (a.table && !a.table->read_only() && !a.table->commit())
      raise_write_error(*a.table, "COMMIT", WriteStatus::IoError, {});
}

bool neterr() {
  return work_areas().neterr;
}
void set_neterr(bool on) {
  work_areas().neterr = on;
}

Table* table(int area) {
  if (area == 0) area = work_areas().current;
  if (area < 1 || area > kMaxArea) return nullptr;
  return area_at(area).table.get();
}

void install() {
  static EngineResolver resolver;  // holds nothing of its own
  rt::set_field_resolver(&resolver);
  if (end_work_added()) return;
  end_work_added() = true;
  rt::add_end_work([] {
    close_all();
    close_kept();
  });
}

void reset_for_tests() {
  work_areas() = Areas{};
  close_kept();
  end_work_added() = false;
}

}  // namespace dbf
