#include "app/daysheet/task_rotation.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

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

// The items of the shown sheet that stand for a post, by post index, each list in record order,
// gathered in one pass over thedetails (the current work area) by record number, so the sheet
// filter and deletion marks do not apply.
struct ShownSheetPosts {
  int item_count = 0;
  std::array<std::vector<int>, kPostCount + 1> items;  // index 0 unused
};

// The post whose item code `code` is, 0 for a code that stands for no post.
int post_of_item_code(double code) {
  for (int post = 1; post <= kPostCount; ++post)
    if (kPostItemCodes[static_cast<size_t>(post)] == code) return post;
  return 0;
}

ShownSheetPosts gather_shown_sheet_posts(const rt::Value& day_key) {
  ShownSheetPosts sheet;
  sheet.item_count = dbf::record_count();
  for (int item = 1; item <= sheet.item_count; ++item) {
    dbf::go(item);
    // Only the sheet shown: earlier sheets keep the record of who covered which post. The day
    // is tested first because few items are on the shown sheet.
    if (!rt::begins_with_equal(dbf::get("F_DAYDATE"), day_key)) continue;
    if (int post = post_of_item_code(dbf::get("F_BANCODE").number()))
      sheet.items[static_cast<size_t>(post)].push_back(item);
  }
  return sheet;
}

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
  // Gathered when the first worker of the group needs it: without one, thedetails is not used.
  std::optional<ShownSheetPosts> sheet;
  int details_area = 0;
  for (int worker = 1; worker <= mymax.integer(); ++worker) {
    x = worker;
    dbf::go(worker);
    if (!rt::begins_with_equal(dbf::get("F_GROUP"), day_group)) continue;
    mycode = next_post_index(dbf::get("F_LASTS").number());
    mycode2 = post_item_code(mycode.number());
    // A post index the program never stores has no item: such a worker stays as he is.
    if (mycode2.integer() == 0) continue;
    const rt::Value name = dbf::get("F_NAME");
    const rt::Value branch = dbf::get("F_BRANCHT");

    dbf::select_alias("thedetails");
    if (!sheet) {
      details_area = dbf::current_area();
      sheet = gather_shown_sheet_posts(day_key);
    }
    mymax2 = sheet->item_count;
    const std::vector<int>& items = sheet->items[static_cast<size_t>(mycode.integer())];
    rt::Value last_text;
    for (int item : items) {
      dbf::go(item);
      dbf::put("F_MAN1T", name);
      dbf::put("F_MAN1B", branch);
      last_text = dbf::get("F_BANTEXT");
    }
    dbf::select_area(afrad_area);
    // Written once after the items: the post and the text of the last matching item.
    if (!items.empty()) {
      dbf::put("F_LASTS", mycode);
      dbf::put("F_LASTST", last_text);
    }
  }
  // thedetails stands where a pass over all its items leaves it.
  if (sheet && sheet->item_count > 0) {
    x2 = sheet->item_count;
    dbf::select_area(details_area);
    dbf::go(sheet->item_count);
  }
  dbf::select_area(afrad_area);
}

}  // namespace app::daysheet
