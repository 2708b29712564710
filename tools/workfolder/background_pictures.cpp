/*
 * Draws a background picture of the size asked for and saves it as a JPEG. A vertical gradient
 * runs from a light colour at the top to a darker one at the bottom. The title goes on top of it
 * in bold, half-transparent white, centred right to left in a band a third of the way down.
 */
#include "tools/workfolder/background_pictures.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

namespace workfolder {

namespace {
constexpr int kJpegQuality = 90;
constexpr const char8_t* kTitle = u8"برنامج مهام عمال الفندق";
}  // namespace

bool write_background(const std::string& path, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient gradient(0, 0, 0, height);
  gradient.setColorAt(0.0, QColor(232, 244, 253));
  gradient.setColorAt(1.0, QColor(64, 128, 128));
  p.fillRect(image.rect(), gradient);

  QFont font(QStringLiteral("Noto Naskh Arabic"));
  // The font size follows the width by integer division: 300 wide gives 21 pixels, and 800 gives
  // 57.
  font.setPixelSize(width / 14);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(255, 255, 255, 200));
  // The band starts at a third of the height and is a sixth of it tall, so for a height of 600 it
  // runs from 200 to 300.
  const QRect band(0, height / 3, width, height / 6);
  p.setLayoutDirection(Qt::RightToLeft);
  p.drawText(band, Qt::AlignCenter | Qt::TextWordWrap,
             QString::fromUtf8(reinterpret_cast<const char*>(kTitle)));
  p.end();
  // save gives false when the file cannot be written, and that is what the function returns.
  return image.save(QString::fromStdString(path), "JPG", kJpegQuality);
}

}  // namespace workfolder
