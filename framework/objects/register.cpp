/*
 * Puts the object operations into the routine registry under their call names. The three QZ_HOOP
 * operations give vectors of strings, so small wrappers turn each result into a runtime list value
 * before the routine adapter sees it.
 */
#include "framework/objects/register.h"

#include <string>
#include <string_view>
#include <vector>

#include "framework/objects/classes.h"
#include "framework/objects/dotted_expressions.h"
#include "framework/objects/member_names.h"
#include "platform/runtime/routines.h"

namespace qz {

namespace {

// Copies the texts, in their order, into a runtime list; an empty vector gives an empty list.
rt::Value text_list(const std::vector<std::string>& texts) {
  return rt::make_list(rt::List(texts.begin(), texts.end()));
}

rt::Value hoop1(std::string_view text, std::string_view separator) {
  return text_list(QZ_HOOP1(text, separator));
}
rt::Value hoop2(std::string_view attribute_location) {
  return text_list(QZ_HOOP2(attribute_location));
}
rt::Value hoop3(std::string_view method_location) {
  return text_list(QZ_HOOP3(method_location));
}

}  // namespace

void register_object_routines() {
  using rt::routine;
  // QZ_HOOP1 to QZ_HOOP3 are bound through the wrappers rather than directly, so callers get list
  // values.
  rt::define_routines({
      {"QZ_NCLASS", routine<QZ_NCLASS>},
      {"QZ_NOBJECT", routine<QZ_NOBJECT>},
      {"QZ_WITHOBJ", routine<QZ_WITHOBJ>},
      {"QZ_EWITHOBJECT", routine<QZ_EWITHOBJECT>},
      {"QZ_DELCLASS", routine<QZ_DELCLASS>},
      {"QZ_DELOBJECT", routine<QZ_DELOBJECT>},
      {"QZ_CASMETHOD", routine<QZ_CASMETHOD>},
      {"QZ_OOP2", routine<QZ_OOP2>},
      {"QZ_OOP1", routine<QZ_OOP1>},
      {"QZ_HOOP1", routine<hoop1>},
      {"QZ_HOOP2", routine<hoop2>},
      {"QZ_HOOP3", routine<hoop3>},
  });
}

}  // namespace qz
