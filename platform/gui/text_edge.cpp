/*
 * Converts kit texts between Windows-1256 bytes and QString, passing through UTF-8 in both
 * directions.
 */
#include "platform/gui/text_edge.h"

#include "platform/runtime/text.h"

namespace gui::detail {

QString to_q(std::string_view cp1256) {
  return QString::fromStdString(rt::to_utf8(cp1256));
}

std::string from_q(const QString& text) {
  return rt::from_utf8(text.toStdString(), kReplacementChar);
}

// The round trip turns each character that Windows-1256 lacks into '?'.
QString representable(const QString& text) {
  return to_q(from_q(text));
}

}  // namespace gui::detail
