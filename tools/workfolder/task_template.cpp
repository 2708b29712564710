#include "tools/workfolder/task_template.h"

#include "app/daysheet/task_rotation.h"
#include "app/shell/lookup_lists.h"
#include "platform/runtime/text.h"

namespace workfolder {

namespace {
// Codes past the posts' range for the administration items.
constexpr int kFirstAdministrationCode = 76;
}  // namespace

std::vector<TemplateItem> task_template() {
  std::vector<TemplateItem> items;
  const auto& posts = app::post_items();
  for (size_t i = 0; i < posts.size(); ++i) {
    // The codes the task rotation looks for, so that every post of the template can be given.
    const int code = app::daysheet::post_item_code(static_cast<double>(i + 1));
    items.push_back({code, rt::trim(posts[i]), kSurveillanceType});
  }
  const std::u8string_view administration[] = {u8"ادارة مدخل الفندق", u8"ادارة مطبخ الفندق",
                                               u8"ادارة مخازن الفندق", u8"ادارة الحجز فى الفندق"};
  int code = kFirstAdministrationCode;
  for (std::u8string_view text : administration) {
    items.push_back({code++, rt::ar(text), kAdministrationType});
  }
  return items;
}

}  // namespace workfolder
