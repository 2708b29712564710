// The default task template written into a new thelist table: the eighteen surveillance posts
// under the item codes the task rotation looks for, then the entrance, the kitchen, the stores
// and the reservations office. Texts are Windows-1256.
#pragma once

#include <string>
#include <vector>

namespace workfolder {

inline constexpr int kSurveillanceType = 1;    // index of "مراقبة" among the task classes
inline constexpr int kAdministrationType = 2;  // index of "إدارة"

struct TemplateItem {
  int code = 0;
  std::string text;
  int type = 0;
};

// The item code of each surveillance post, post 1 first: the codes the task rotation looks for.
const std::vector<int>& post_codes();
std::vector<TemplateItem> task_template();

}  // namespace workfolder
