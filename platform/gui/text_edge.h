// The one place where kit texts meet Qt: Windows-1256 bytes to QString and back. A character
// that Windows-1256 cannot hold becomes '?', so it stays visible instead of vanishing.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace gui::detail {

inline constexpr char kReplacementChar = '?';

QString to_q(std::string_view cp1256);
std::string from_q(const QString& text);
// The text as Windows-1256 can hold it, back as a QString.
QString representable(const QString& text);

}  // namespace gui::detail
