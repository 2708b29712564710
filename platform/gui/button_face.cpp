/*
 * Lays out and paints a push button's icon and caption inside the style's bevel. face_option
 * rebuilds the style option the button would paint with, face_room asks the style for the contents
 * rectangle less the margins, and face_width measures icon, spacing and caption together.
 * button_face centres that width in the room and orders icon and caption by the caption's reading
 * direction. dress_button strips the mnemonic, widens the button and installs FacePainter, which
 * on each paint draws the bevel, the face from button_face, then any focus frame.
 */
#include "platform/gui/button_face.h"

#include <QEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

namespace gui::detail {
namespace {

// The option a push button's own paint would give the style: its look, state and contents.
QStyleOptionButton face_option(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.features = QStyleOptionButton::None;
  if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
  if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  if (button.isFlat()) option.features |= QStyleOptionButton::Flat;
  option.state |= button.isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  if (button.isChecked()) option.state |= QStyle::State_On;
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  return option;
}

// The room the bevel leaves for the face, less the margins.
QRect face_room(const QPushButton& button) {
  const QStyleOptionButton option = face_option(button);
  const QRect contents =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  // Only the sides lose the margin; the full height the style gives stays for centring.
  return contents.adjusted(kButtonFaceMargin, 0, -kButtonFaceMargin, 0);
}

int face_width(const QPushButton& button) {
  const int caption = button.fontMetrics().horizontalAdvance(button.text());
  if (button.icon().isNull()) return caption;
  // For a 16-pixel icon and a 40-pixel caption this gives 16 + 4 + 40 = 60; with an empty caption
  // it is 16, no spacing.
  return button.iconSize().width() + (caption > 0 ? kButtonIconSpacing + caption : 0);
}

// Draws the button as its face says, over the bevel of the style's own.
class FacePainter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every other event goes on to the button untouched.
    if (event->type() != QEvent::Paint) return false;
    auto* button = static_cast<QPushButton*>(watched);
    QStylePainter painter(button);
    const QStyleOptionButton option = face_option(*button);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const ButtonFace face = button_face(*button);
    if (!face.icon.isEmpty()) {
      const QIcon::Mode mode = button->isEnabled() ? QIcon::Normal : QIcon::Disabled;
      button->icon().paint(&painter, face.icon, Qt::AlignCenter, mode);
    }
    painter.drawItemText(face.caption, Qt::AlignCenter, button->palette(), button->isEnabled(),
                         button->text(), QPalette::ButtonText);
    if (button->hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(button);
      focus.rect = button->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, button);
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    // Returning true keeps QPushButton's own paintEvent from running, so the caption and icon are
    // not drawn a second time.
    return true;
  }
};

}  // namespace

QString without_mnemonic(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      // "A&&B&c" becomes "A&Bc": a doubled mark keeps one "&", and a lone mark, even a trailing
      // one, is dropped.
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) plain += text[++i];
      continue;
    }
    plain += text[i];
  }
  return plain;
}

ButtonFace button_face(const QPushButton& button) {
  const QRect room = face_room(button);
  const int width = face_width(button);
  // A face wider than the room starts at the room's left edge instead of sticking out past it.
  const int left = room.left() + std::max(0, (room.width() - width) / 2);
  const int caption_width = button.fontMetrics().horizontalAdvance(button.text());
  const int line = button.fontMetrics().height();
  ButtonFace face;
  face.caption = QRect(left, room.top() + (room.height() - line) / 2, caption_width, line);
  if (!button.icon().isNull()) {
    const QSize size = button.iconSize();
    // Only the vertical place is settled here; the horizontal one is set below by direction.
    face.icon = QRect(QPoint(0, room.top() + (room.height() - size.height()) / 2), size);
    // The icon stands where the caption begins to read: at its right for an Arabic caption.
    const bool from_right = button.text().isRightToLeft();
    const int spacing = caption_width > 0 ? kButtonIconSpacing : 0;
    if (from_right) {
      face.icon.moveLeft(left + caption_width + spacing);
    } else {
      face.icon.moveLeft(left);
      face.caption.moveLeft(left + size.width() + spacing);
    }
  }
  return face;
}

void dress_button(QPushButton* button) {
  button->setText(without_mnemonic(button->text()));
  // The bevel is everything outside the face room, margins included: a button 80 wide with a
  // 60-wide room has a bevel of 20, so a 60-wide face needs at least 80.
  const int bevel = button->width() - face_room(*button).width();
  button->setMinimumWidth(std::max(button->minimumWidth(), face_width(*button) + bevel));
  // The filter is a child of the button and goes with it.
  button->installEventFilter(new FacePainter(button));
  button->update();
}

}  // namespace gui::detail
