#include "platform/gui/font_registry.h"

#include <QApplication>
#include <map>
#include <tuple>

#include "platform/runtime/text.h"

namespace gui::detail {
namespace {

using FontKey = std::tuple<std::string, int, bool>;

const QString kArabicFallback = QStringLiteral("Noto Sans Arabic UI");

std::map<FontKey, QFont>& fonts() {
  static std::map<FontKey, QFont> defs;
  return defs;
}

}  // namespace

QFont kit_font(const std::string& name, int size, bool bold) {
  if (name.empty() && size <= 0 && !bold) return QApplication::font();
  FontKey key{rt::upper(name), size, bold};
  auto it = fonts().find(key);
  if (it != fonts().end()) return it->second;
  QFont font = QApplication::font();
  // Arabic letters the named face lacks come from a compact Arabic face with the line height of
  // a user-interface face, so captions keep close to the widths the forms were laid out for.
  if (!name.empty()) font.setFamilies({QString::fromStdString(name), kArabicFallback});
  if (size > 0) font.setPointSize(size);
  font.setBold(bold);
  fonts().emplace(key, font);
  return font;
}

std::size_t erase_font(const std::string& name) {
  std::string wanted = rt::upper(name);
  std::size_t erased = 0;
  for (auto it = fonts().begin(); it != fonts().end();) {
    if (std::get<0>(it->first) == wanted) {
      it = fonts().erase(it);
      ++erased;
    } else {
      ++it;
    }
  }
  return erased;
}

void erase_all_fonts() {
  fonts().clear();
}

std::size_t font_count() {
  return fonts().size();
}

}  // namespace gui::detail
