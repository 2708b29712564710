// The background pictures of a new working folder: Image/mainback.jpg behind the main window
// (300 by 500) and Image/back.jpg behind every other form (800 by 600), a calm gradient with the
// program's title. Drawing needs a Qt GUI application object to exist.
#pragma once

#include <string>

namespace workfolder {

inline constexpr int kMainBackWidth = 300;
inline constexpr int kMainBackHeight = 500;
inline constexpr int kBackWidth = 800;
inline constexpr int kBackHeight = 600;

// Draws a picture of that size and writes it as JPEG; false when it cannot be written.
bool write_background(const std::string& path, int width, int height);

}  // namespace workfolder
