#include "app/workers/worker_record.h"

#include <string>
#include <vector>

#include "app/workers/lookup_item.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/properties.h"

namespace app {

namespace {

constexpr int kCheckBoxes = 15;

struct Binding {
  std::string control;
  std::string field;
};

// Controls and fields in the order the saves write them and the load reads them.
const std::vector<Binding>& worker_bindings() {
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

const Binding kOverNotes{"textover2", "F_OVERN"};
const Binding kLastTask[] = {{"list4", "F_LASTS"}, {"list5", "F_LASTH"}};

struct IndexText {
  const char* index_field;
  const char* text_field;
  const char* list;
};
const IndexText kIndexTexts[] = {{"F_DARAGA", "F_DARAGAT", "DARAGAARR"},
                                 {"F_VACATION", "F_VACT", "VACATIONARR"},
                                 {"F_BRANCH", "F_BRANCHT", "BRANCHARR"}};
const IndexText kLastTaskTexts[] = {{"F_LASTS", "F_LASTST", "SELAHARR"},
                                    {"F_LASTH", "F_LASTHT", "HARARR"}};

void store(std::string_view form, const Binding& b) {
  dbf::put(b.field, gui::get_property(form, b.control, "value"));
}

void load(std::string_view form, const Binding& b) {
  gui::set_property(form, b.control, "value", dbf::get(b.field));
}

// Each test reads the index back from the field just written.
void store_texts(const IndexText& t) {
  rt::Value index = dbf::get(t.index_field);
  if (index.number() != 0) dbf::put(t.text_field, lookup_item(t.list, index));
}

}  // namespace

void store_worker_controls(std::string_view form) {
  for (const Binding& b : worker_bindings()) store(form, b);
}

void store_over_notes(std::string_view form) {
  store(form, kOverNotes);
}

void store_index_texts() {
  for (const IndexText& t : kIndexTexts) store_texts(t);
}

void store_last_task(std::string_view form) {
  for (const Binding& b : kLastTask) store(form, b);
  for (const IndexText& t : kLastTaskTexts) store_texts(t);
}

void load_worker_controls(std::string_view form) {
  for (const Binding& b : worker_bindings()) load(form, b);
  load(form, kOverNotes);
  for (const Binding& b : kLastTask) load(form, b);
}

}  // namespace app
