/*
 * Builds the default rows of thelist. Each entry of app::post_items becomes a surveillance item
 * coded by the rotation's post_item_code, followed by four administration items numbered upward
 * from 76.
 */
#include "tools/workfolder/task_template.h"

#include "app/daysheet/task_rotation.h"
#include "app/shell/lookup_lists.h"
#include "platform/runtime/text.h"

namespace workfolder {

namespace {
// Codes past the posts' range for the administration items.
constexpr int kFirstAdministrationCode = 76;
}  // namespace

const std::vector<int>& post_codes() {
  // Computed once on the first call and cached. Post numbers 1 to kSurveillancePosts are passed to
  // post_item_code as doubles.
  static const std::vector<int> codes = [] {
    std::vector<int> c;
    for (size_t post = 1; post <= app::kSurveillancePosts; ++post) {
      c.push_back(app::daysheet::post_item_code(static_cast<double>(post)));
    }
    return c;
  }();
  return codes;
}

std::vector<TemplateItem> task_template() {
  std::vector<TemplateItem> items;
  const auto& posts = app::post_items();
  for (size_t i = 0; i < posts.size(); ++i) {
    // Indexes post_codes by position in the post list, so post_items must not have more entries
    // than kSurveillancePosts.
    items.push_back({post_codes()[i], rt::trim(posts[i]), kSurveillanceType});
  }
  const std::u8string_view administration[] = {u8"ادارة مدخل الفندق", u8"ادارة مطبخ الفندق",
                                               u8"ادارة مخازن الفندق", u8"ادارة الحجز فى الفندق"};
  int code = kFirstAdministrationCode;
  for (std::u8string_view text : administration) {
    // Codes run 76, 77, 78 and 79 in the order the texts are listed.
    items.push_back({code++, rt::ar(text), kAdministrationType});
  }
  return items;
}

}  // namespace workfolder
