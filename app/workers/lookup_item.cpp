#include "app/workers/lookup_item.h"

#include <climits>
#include <string>

#include "platform/runtime/error.h"
#include "platform/runtime/variables.h"

namespace app {

namespace {
constexpr int kSubBoundAccess = 1132;
}  // namespace

rt::Value lookup_item(std::string_view list, const rt::Value& index) {
  rt::Value items = rt::read_name(list);
  // NaN is no position: as any position outside the list, a bound error.
  const long long n = rt::clamp_whole(index.number(), LLONG_MIN, LLONG_MAX).value_or(0);
  if (!items.is_list() || n < 1 || static_cast<size_t>(n) > rt::length(items))
    rt::fail(rt::kErrBound, kSubBoundAccess, "Bound error", "array access " + std::string(list));
  return rt::slot(items, static_cast<size_t>(n));
}

}  // namespace app
