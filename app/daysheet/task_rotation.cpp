#include "app/daysheet/task_rotation.h"

#include <array>
#include <cmath>

#include "app/daysheet/table_access.h"
#include "app/daysheet/working_value.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/eval.h"

namespace app::daysheet {

namespace {

// The first cycle ends at post 15 and starts again at 1; the second runs 16 to 18.
constexpr double kFirstCycleEnd = 15;
constexpr double kSecondCycleStart = 16;
constexpr double kSecondCycleEnd = 18;

// Item code of each post index, index 0 unused.
constexpr std::array<int, kPostCount + 1> kPostItemCodes = {0,  55, 56, 57, 58, 59, 60, 66, 67, 68,
                                                            69, 70, 71, 73, 74, 75, 62, 63, 64};

}  // namespace

double next_post_index(double post) {
  double next = post + 1;
  if (next == kFirstCycleEnd + 1) next = 1;
  if (next == kSecondCycleEnd + 1) next = kSecondCycleStart;
  return next;
}

int post_item_code(double post) {
  if (post < 1 || post > kPostCount || post != std::floor(post)) return 0;
  return kPostItemCodes[static_cast<size_t>(post)];
}

void rotate_surveillance_posts() {
  rt::Value& mymax = working_value("MYMAX");
  rt::Value& x = working_value("X");
  rt::Value& mycode = working_value("MYCODE");
  rt::Value& mycode2 = working_value("MYCODE2");
  rt::Value& mymax2 = working_value("MYMAX2");
  rt::Value& x2 = working_value("X2");

  // The sheet shown is theday's current record; nothing in the run moves it.
  const rt::Value day_group = alias_get("theday", "F_DAYSEL");
  const rt::Value day_key = alias_get("theday", "F_DAYDATE");

  dbf::select_alias("afrad");
  const int afrad_area = dbf::current_area();
  mymax = dbf::record_count();
  mycode = 0;
  mycode2 = 0;
  for (int worker = 1; worker <= mymax.integer(); ++worker) {
    x = worker;
    dbf::go(worker);
    if (!rt::equal(dbf::get("F_GROUP"), day_group)) continue;
    mycode = next_post_index(dbf::get("F_LASTS").number());
    mycode2 = post_item_code(mycode.number());
    // A post index the program never stores has no item: such a worker stays as he is.
    if (mycode2.integer() == 0) continue;
    const rt::Value name = dbf::get("F_NAME");
    const rt::Value branch = dbf::get("F_BRANCHT");

    dbf::select_alias("thedetails");
    mymax2 = dbf::record_count();
    bool placed = false;
    rt::Value last_text;
    for (int item = 1; item <= mymax2.integer(); ++item) {
      x2 = item;
      dbf::go(item);  // by record number: the sheet filter and deletion marks do not apply
      if (dbf::get("F_BANCODE").number() != mycode2.number()) continue;
      // Only the sheet shown: earlier sheets keep the record of who covered which post.
      if (!rt::equal(dbf::get("F_DAYDATE"), day_key)) continue;
      dbf::put("F_MAN1T", name);
      dbf::put("F_MAN1B", branch);
      last_text = dbf::get("F_BANTEXT");
      placed = true;
    }
    dbf::select_area(afrad_area);
    // Written once after the pass: the post and the text of the last matching item.
    if (placed) {
      dbf::put("F_LASTS", mycode);
      dbf::put("F_LASTST", last_text);
    }
  }
  dbf::select_area(afrad_area);
}

}  // namespace app::daysheet
