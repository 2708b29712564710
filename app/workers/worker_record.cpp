/*
 * Moves a worker between a form's controls and afrad's current record. worker_bindings, kOverNotes
 * and kLastTask pair controls with fields. worker_values reads the controls into an ordered field
 * list, with each lookup text placed after its index. append_worker and rewrite_worker write that
 * list, and load_worker_controls copies the fields back into the controls. Loading puts F_OVERN
 * before F_LASTS and F_LASTH, unlike the save order.
 */
#include "app/workers/worker_record.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/workers/lookup_item.h"
#include "platform/dbf/field_value.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/properties.h"

namespace app {

namespace {

// check1 to check15 map to F_CHECK1 to F_CHECK15 by the same number.
constexpr int kCheckBoxes = 15;

struct Binding {
  std::string control;
  std::string field;
};

// Controls and fields in the order the saves write them and the load reads them.
const std::vector<Binding>& worker_bindings() {
  // The lambda runs once, on the first call. It builds 5 + 15 + 3 = 23 bindings, which with
  // kOverNotes and the two kLastTask entries make the 26 controls the load sets.
  static const std::vector<Binding> bindings = [] {
    std::vector<Binding> b = {{"textname", "F_NAME"},
                              {"list1", "F_DARAGA"},
                              {"textgroup", "F_GROUP"},
                              {"list3", "F_VACATION"},
                              {"list2", "F_BRANCH"}};
    for (int i = 1; i <= kCheckBoxes; ++i)
      b.push_back({"check" + std::to_string(i), "F_CHECK" + std::to_string(i)});
    b.insert(b.end(),
             {{"texttamam", "F_TAMAM"}, {"texttamam2", "F_TAMAMN"}, {"textover", "F_OVER"}});
    return b;
  }();
  return bindings;
}

// Kept apart from the bindings so that F_OVERN is written last, after the last-task texts.
const Binding kOverNotes{"textover2", "F_OVERN"};
const Binding kLastTask[] = {{"list4", "F_LASTS"}, {"list5", "F_LASTH"}};

struct IndexText {
  const char* index_field;
  const char* text_field;
  const char* list;
};
// add_text finds each index field among the values already added, so these must run after the
// bindings that add the indexes.
const IndexText kIndexTexts[] = {{"F_DARAGA", "F_DARAGAT", "DARAGAARR"},
                                 {"F_VACATION", "F_VACT", "VACATIONARR"},
                                 {"F_BRANCH", "F_BRANCHT", "BRANCHARR"}};
const IndexText kLastTaskTexts[] = {{"F_LASTS", "F_LASTST", "SELAHARR"},
                                    {"F_LASTH", "F_LASTHT", "HARARR"}};

void load(std::string_view form, const Binding& b) {
  gui::set_property(form, b.control, "value", dbf::get(b.field));
}

// What the field would read back after `value` was written to it (a number rounded to the
// field's decimals, say); the value itself when the field cannot hold it, which the write of the
// save then refuses.
rt::Value as_stored(std::string_view field, const rt::Value& value) {
  const dbf::Table* table = dbf::table();
  // When there is no table or the field is unknown, the value comes back unchanged.
  const int index = table ? table->field_index(field) : -1;
  if (index < 0) return value;
  const dbf::FieldDef& f = table->fields()[static_cast<size_t>(index)];
  std::string bytes(f.length, ' ');
  // A value the field cannot encode comes back as it is, so the later write reports the refusal.
  if (dbf::encode_field(f, value, bytes.data()) != dbf::EncodeStatus::Ok) return value;
  return dbf::decode_field(f, bytes);
}

class SaveValues {
 public:
  explicit SaveValues(std::string_view form) : form_(form) {}
  void add(const std::string& field, rt::Value value) {
    values_.emplace_back(field, std::move(value));
  }
  void add(const Binding& b) { add(b.field, gui::get_property(form_, b.control, "value")); }
  // The lookup text beside an index added before, as the field would hold that index.
  void add_text(const IndexText& t) {
    // Only the first matching field is used. If the index was never added, no text is added.
    for (const auto& [field, value] : values_) {
      if (field != t.index_field) continue;
      const rt::Value index = as_stored(field, value);
      // The lookup uses the index as the field will hold it, so the text matches the saved index.
      // Index 0 adds no text.
      if (index.number() != 0) add(t.text_field, lookup_item(t.list, index));
      return;
    }
  }
  // Moves the list out, leaving this object empty. Call it once.
  WorkerValues take() { return std::move(values_); }

 private:
  std::string_view form_;
  WorkerValues values_;
};

}  // namespace

WorkerValues worker_values(std::string_view form, const rt::Value& code) {
  SaveValues v(form);
  v.add("F_CODE", code);
  for (const Binding& b : worker_bindings()) v.add(b);
  for (const IndexText& t : kIndexTexts) v.add_text(t);
  for (const Binding& b : kLastTask) v.add(b);
  for (const IndexText& t : kLastTaskTexts) v.add_text(t);
  v.add(kOverNotes);
  return v.take();
}

void append_worker(const WorkerValues& values) {
  dbf::append_record(values);
}

void rewrite_worker(const WorkerValues& values) {
  // All former values are read before any write, so the undo restores the record's state from
  // before this call.
  WorkerValues before;
  before.reserve(values.size());
  for (const auto& [field, value] : values) before.emplace_back(field, dbf::get(field));
  size_t written = 0;
  try {
    for (const auto& [field, value] : values) {
      dbf::put(field, value);
      ++written;
    }
  } catch (...) {
    // Put back what was written before the refusal, so the worker is as it was.
    for (size_t i = 0; i < written; ++i) dbf::put(before[i].first, before[i].second);
    throw;
  }
}

void load_worker_controls(std::string_view form) {
  for (const Binding& b : worker_bindings()) load(form, b);
  load(form, kOverNotes);
  for (const Binding& b : kLastTask) load(form, b);
}

// Searches the bindings, then kOverNotes, then kLastTask. For example, "check3" gives
// "afrad->F_CHECK3", and "image1" gives an empty string.
std::string worker_field_of(std::string_view control) {
  const auto fills = [control](const Binding& b) { return b.control == control; };
  const std::vector<Binding>& bindings = worker_bindings();
  auto it = std::find_if(bindings.begin(), bindings.end(), fills);
  if (it != bindings.end()) return "afrad->" + it->field;
  if (fills(kOverNotes)) return "afrad->" + kOverNotes.field;
  for (const Binding& b : kLastTask) {
    if (fills(b)) return "afrad->" + b.field;
  }
  return {};
}

}  // namespace app
