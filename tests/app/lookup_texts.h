// The five lookup lists of the program written out as the program must hold them, item by item
// (UTF-8, blanks as they are), so tests compare the program's lists with these texts and not with
// the program's own copy of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/text.h"

namespace test {

struct LookupTexts {
  const char* name;  // the list's variable
  std::vector<std::u8string_view> items;
};

inline const std::vector<LookupTexts>& lookup_texts() {
  static const std::vector<LookupTexts> lists = {
      {"BRANCHARR", {u8"المخازن", u8"المدخل", u8"المطبخ", u8"ادارة الحجز"}},
      {"DARAGAARR", {u8"موظف مؤقت", u8"موظف ثابت"}},
      {"VACATIONARR", {u8"راحة يومية", u8"راحة اسبوعية"}},
      {"HARARR", {u8"مراقبة", u8"إدارة"}},
      {"SELAHARR",
       {u8" فرد اول مراقبة طابق 1", u8"  فرد اول مراقبة طابق 2", u8"  فرد اول مراقبة طابق 3",
        u8"  فرد اول مراقبة طابق 4", u8"  فرد اول مراقبة طابق 5", u8"  فرد اول مراقبة طابق 6",
        u8"  فرد اول مراقبة طابق 7", u8"  فرد اول مراقبة طابق 8", u8"  فرد اول مراقبة طابق 9",
        u8"فرد ثانى مراقبة طابق 1", u8"فرد ثانى مراقبة طابق 2", u8"فرد ثانى مراقبة طابق 3",
        u8"فرد ثانى مراقبة طابق 4", u8"فرد ثانى مراقبة طابق 5", u8"فرد ثانى مراقبة طابق 6",
        u8"فرد ثانى مراقبة طابق 7", u8"فرد ثانى مراقبة طابق 8", u8"فرد ثانى مراقبة طابق 9"}},
  };
  return lists;
}

// A list's items in the program's code page.
inline std::vector<std::string> lookup_items(std::string_view name) {
  for (const LookupTexts& l : lookup_texts()) {
    if (name == l.name) {
      std::vector<std::string> out;
      for (std::u8string_view item : l.items) out.push_back(rt::ar(item));
      return out;
    }
  }
  return {};
}

}  // namespace test
