#include "platform/gui/caption_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <vector>

namespace gui::detail {
namespace {

// The room inside a button-like control: what the style leaves beside the indicator or within the
// bevel, in the control's defined rectangle.
QRect button_room(const QAbstractButton* button, QStyle::SubElement element) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.rect = QRect(QPoint(0, 0), button->size());
  option.text = button->text();
  option.fontMetrics = QFontMetrics(button->font());
  return button->style()->subElementRect(element, &option, button);
}

// The room of an item's text in a list box: the viewport less the scroll bar, when the items
// overflow, and the item's text margins.
int list_item_width(const QListWidget* list) {
  const int frame = 2 * list->frameWidth();
  int width = list->width() - frame;
  const QFontMetrics metrics(list->font());
  const int rows_height = list->count() * metrics.height();
  if (rows_height > list->height() - frame) {
    width -= list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  }
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  return width - 2 * margin;
}

}  // namespace

std::vector<CaptionRoom> caption_rooms(const QWidget* widget) {
  std::vector<CaptionRoom> rooms;
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->pixmap().isNull()) {
      const QRect r = label->contentsRect();
      rooms.push_back({label->text(), r.width(), r.height()});
    }
  } else if (auto* box = qobject_cast<const QCheckBox*>(widget)) {
    const QRect r = button_room(box, QStyle::SE_CheckBoxContents);
    rooms.push_back({box->text(), r.width(), r.height()});
  } else if (auto* button = qobject_cast<const QPushButton*>(widget)) {
    const QRect r = button_room(button, QStyle::SE_PushButtonContents);
    rooms.push_back({button->text(), r.width(), r.height()});
  } else if (auto* list = qobject_cast<const QListWidget*>(widget)) {
    const int width = list_item_width(list);
    for (int i = 0; i < list->count(); ++i) {
      rooms.push_back({list->item(i)->text(), width, list->height()});
    }
  }
  return rooms;
}

bool captions_fit(const QWidget* widget) {
  const QFontMetrics metrics(widget->font());
  for (const CaptionRoom& room : caption_rooms(widget)) {
    if (room.text.isEmpty()) continue;
    if (metrics.horizontalAdvance(room.text) > room.width || metrics.height() > room.height) {
      return false;
    }
  }
  return true;
}

void fit_captions(QWidget* widget) {
  QFont font = widget->font();
  while (!captions_fit(widget) && font.pointSize() > kMinCaptionPoints) {
    font.setPointSize(font.pointSize() - 1);
    widget->setFont(font);
  }
}

void CaptionCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  QStyleOptionButton indicator = option;
  indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
  const QRect room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  const Qt::Alignment edge = text().isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
  painter.drawItemText(room, Qt::AlignAbsolute | edge | Qt::AlignVCenter, palette(), isEnabled(),
                       text(), QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace gui::detail
