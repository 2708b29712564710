// The five lookup lists of the application: branches, grades, rest schemes, task classes and the
// eighteen surveillance posts, with their item texts exactly as stored (Windows-1256). List boxes
// over them give the 1-based index of the chosen item; records keep that index and its text.
#pragma once

#include <string>
#include <vector>

namespace app {

inline constexpr size_t kSurveillancePosts = 18;

// Item texts in index order.
const std::vector<std::string>& branch_items();      // BRANCHARR, 4 items
const std::vector<std::string>& grade_items();       // DARAGAARR, 2 items
const std::vector<std::string>& vacation_items();    // VACATIONARR, 2 items
const std::vector<std::string>& task_class_items();  // HARARR, 2 items
const std::vector<std::string>& post_items();        // SELAHARR, 18 items

}  // namespace app
