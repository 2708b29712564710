// What a message box's button must show, read from the button as it is up: its caption exactly
// as the system gives it (no "&", so no mnemonic underline), an icon, both inside the button a
// margin clear of its edges with the icon at the caption's right, and, in the button as drawn,
// every dark pixel within the bevel lying on the caption or the icon (and some on the caption).
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <string_view>

#include "platform/gui/button_face.h"

namespace gui_test {

inline void expect_button_face(const QMessageBox& box, QMessageBox::StandardButton which,
                               std::u8string_view utf8_caption) {
  auto* button = qobject_cast<QPushButton*>(box.button(which));
  ASSERT_NE(button, nullptr);
  const QString caption = QString::fromUtf8(reinterpret_cast<const char*>(utf8_caption.data()),
                                            static_cast<qsizetype>(utf8_caption.size()));
  SCOPED_TRACE(caption.toStdString());
  EXPECT_EQ(button->text(), caption);
  ASSERT_FALSE(button->icon().isNull());
  const gui::detail::ButtonFace face = gui::detail::button_face(*button);
  const int margin = gui::detail::kButtonFaceMargin;
  const QRect inside = button->rect().adjusted(margin, 0, -margin, 0);
  EXPECT_TRUE(inside.contains(face.caption)) << "caption off the margin";
  EXPECT_TRUE(inside.contains(face.icon)) << "icon off the margin";
  EXPECT_GE(face.caption.width(), button->fontMetrics().horizontalAdvance(caption));
  EXPECT_GE(face.icon.left(), face.caption.right());  // the icon at the right
  // The button as drawn, the bevel's own frame aside.
  const QImage picture = button->grab().toImage();
  const qreal scale = picture.devicePixelRatio();
  const QRect caption_drawn = face.caption.adjusted(-1, -1, 1, 1);
  const QRect icon_drawn = face.icon.adjusted(-1, -1, 1, 1);
  constexpr int kDark = 96;
  QStyleOptionButton option;
  option.initFrom(button);
  const QRect within_bevel =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  int dark_in_caption = 0;
  int dark_elsewhere = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QPoint at(static_cast<int>(x / scale), static_cast<int>(y / scale));
      if (!within_bevel.contains(at) || qGray(picture.pixel(x, y)) >= kDark) continue;
      if (caption_drawn.contains(at)) {
        ++dark_in_caption;
      } else if (!icon_drawn.contains(at)) {
        ++dark_elsewhere;
      }
    }
  }
  EXPECT_GT(dark_in_caption, 0) << "no caption drawn";
  EXPECT_EQ(dark_elsewhere, 0) << "drawn outside the caption and the icon";
}

}  // namespace gui_test
