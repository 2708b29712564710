/*
 * Keeps each lookup list as a function-local static vector, built on its first call from UTF-8
 * literals converted by rt::ar and returned by const reference ever after.
 */
#include "app/shell/lookup_lists.h"

#include "platform/runtime/text.h"

namespace app {

namespace {
// Converts the literals in the order given, so a vector index plus one is the 1-based index a list
// box reports for that item.
std::vector<std::string> converted(std::initializer_list<std::u8string_view> utf8) {
  std::vector<std::string> items;
  for (std::u8string_view s : utf8) items.push_back(rt::ar(s));
  return items;
}
}  // namespace

const std::vector<std::string>& branch_items() {
  // The static is initialised only on the first call; every later call returns the same vector
  // without converting again.
  static const std::vector<std::string> items =
      converted({u8"المخازن", u8"المدخل", u8"المطبخ", u8"ادارة الحجز"});
  return items;
}

const std::vector<std::string>& grade_items() {
  static const std::vector<std::string> items = converted({u8"موظف مؤقت", u8"موظف ثابت"});
  return items;
}

const std::vector<std::string>& vacation_items() {
  static const std::vector<std::string> items = converted({u8"راحة يومية", u8"راحة اسبوعية"});
  return items;
}

const std::vector<std::string>& task_class_items() {
  static const std::vector<std::string> items = converted({u8"مراقبة", u8"إدارة"});
  return items;
}

// The first post has one leading blank, the other first-person posts two, the second-person
// posts none: the texts are stored that way and shown that way.
const std::vector<std::string>& post_items() {
  // Eighteen items, floors 1 to 9 twice: index 1 to 9 are the first group and 10 to 18 the second,
  // and that index is what records keep.
  static const std::vector<std::string> items = converted({
      u8" فرد اول مراقبة طابق 1",
      u8"  فرد اول مراقبة طابق 2",
      u8"  فرد اول مراقبة طابق 3",
      u8"  فرد اول مراقبة طابق 4",
      u8"  فرد اول مراقبة طابق 5",
      u8"  فرد اول مراقبة طابق 6",
      u8"  فرد اول مراقبة طابق 7",
      u8"  فرد اول مراقبة طابق 8",
      u8"  فرد اول مراقبة طابق 9",
      u8"فرد ثانى مراقبة طابق 1",
      u8"فرد ثانى مراقبة طابق 2",
      u8"فرد ثانى مراقبة طابق 3",
      u8"فرد ثانى مراقبة طابق 4",
      u8"فرد ثانى مراقبة طابق 5",
      u8"فرد ثانى مراقبة طابق 6",
      u8"فرد ثانى مراقبة طابق 7",
      u8"فرد ثانى مراقبة طابق 8",
      u8"فرد ثانى مراقبة طابق 9",
  });
  return items;
}

}  // namespace app
