#include "app/daysheet/shown_day.h"

#include "platform/dbf/work_areas.h"
#include "platform/runtime/eval.h"

namespace app::daysheet {

namespace {

constexpr int kNone = 0;
constexpr const char* kFilterText = "thedetails->f_daydate = theday->f_daydate";

// One sheet form exists at a time, so one day.
int& shown() {
  static int recno = kNone;
  return recno;
}

class KeepArea {
 public:
  KeepArea() : area_(dbf::current_area()) {}
  ~KeepArea() { dbf::select_area(area_); }
  KeepArea(const KeepArea&) = delete;
  KeepArea& operator=(const KeepArea&) = delete;

 private:
  int area_;
};

}  // namespace

void show_current_day() {
  KeepArea keep;
  dbf::select_alias("theday");
  shown() = dbf::eof() ? kNone : dbf::recno();
}

void forget_shown_day() {
  shown() = kNone;
}

bool day_shown() {
  return shown() != kNone;
}

rt::Value shown_day_field(std::string_view field) {
  KeepArea keep;
  dbf::select_alias("theday");
  dbf::Table* table = dbf::table();
  const int index = table->field_index(field);
  if (index < 0) return dbf::get(field);  // raises the engine's error for an unknown field
  return table->read(shown(), index);     // record 0 reads blank
}

rt::Value shown_day_filter() {
  auto block = std::make_shared<rt::Block>();
  block->text = kFilterText;
  block->fn = [](std::span<const rt::Value>) -> rt::Value {
    // An empty key would let every item through; with no day shown, no item is the sheet's.
    if (!day_shown()) return false;
    return rt::begins_with_equal(dbf::get("F_DAYDATE"), shown_day_field("F_DAYDATE"));
  };
  return rt::Value(rt::BlockRef(std::move(block)));
}

void on_shown_day(const std::function<void()>& work) {
  int back = kNone;
  {
    KeepArea keep;
    dbf::select_alias("theday");
    back = dbf::eof() ? kNone : dbf::recno();
    dbf::go(shown());
  }
  // Put back after the work, also when it raised; theday stays open through every action.
  struct GoBack {
    int recno;
    ~GoBack() {
      const int area = dbf::area_of("theday");
      if (area == 0) return;
      KeepArea keep;
      dbf::select_area(area);
      dbf::go(recno);
    }
  } go_back{back};
  work();
}

}  // namespace app::daysheet
