#include "platform/gui/caption_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>
#include <utility>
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
  auto* whole = dynamic_cast<const WholeRowsList*>(list);
  const bool overflow = whole != nullptr ? !whole->all_rows_show()
                                         : list->count() * QFontMetrics(list->font()).height() >
                                               list->height() - frame;
  if (overflow) width -= list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  return width - 2 * margin;
}

// A caption at the right edge keeps the margin from it.
bool at_right_edge(const QLabel* label) {
  return (label->alignment() & Qt::AlignRight) != 0;
}

void lower_font(QWidget* widget, const std::function<bool()>& fits) {
  QFont font = widget->font();
  while (!fits() && font.pointSize() > kMinCaptionPoints) {
    font.setPointSize(font.pointSize() - 1);
    widget->setFont(font);
  }
}

}  // namespace

std::vector<CaptionRoom> caption_rooms(const QWidget* widget) {
  std::vector<CaptionRoom> rooms;
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->pixmap().isNull()) {
      const QRect r = label->contentsRect();
      const int margin = at_right_edge(label) ? std::max(label->indent(), 0) : 0;
      rooms.push_back({label->text(), r.width() - margin, r.height()});
    }
  } else if (auto* box = qobject_cast<const QCheckBox*>(widget)) {
    const QRect r = button_room(box, QStyle::SE_CheckBoxContents);
    const int margin = box->text().isRightToLeft() ? kCaptionMargin : 0;
    rooms.push_back({box->text(), r.width() - margin, r.height()});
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
  lower_font(widget, [widget] { return captions_fit(widget); });
  auto* list = dynamic_cast<WholeRowsList*>(widget);
  if (list == nullptr) return;
  // Smaller still, when that shows every item at once; if not even the smallest size does, the
  // list keeps the size its captions need and scrolls.
  const QFont captions = list->font();
  lower_font(list, [list] { return list->all_rows_show(); });
  if (!list->all_rows_show()) list->setFont(captions);
  list->settle_rows();
}

// The rows of a list box at one height once they are stretched; the style's own until then.
class WholeRowsList::RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  int stretched = 0;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (stretched > 0) size.setHeight(stretched);
    return size;
  }
  void changed(const QModelIndex& index) { emit sizeHintChanged(index); }
};

WholeRowsList::WholeRowsList(QWidget* parent)
    : QListWidget(parent), delegate_(new RowDelegate(this)) {
  setItemDelegate(delegate_);
  setUniformItemSizes(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

int WholeRowsList::natural_row_height() const {
  if (count() == 0) return 0;
  const int stretched = std::exchange(delegate_->stretched, 0);
  const int height = sizeHintForRow(0);
  delegate_->stretched = stretched;
  return height;
}

int WholeRowsList::row_height() const {
  return delegate_->stretched > 0 ? delegate_->stretched : natural_row_height();
}

bool WholeRowsList::all_rows_show() const {
  return count() * natural_row_height() <= height() - 2 * frameWidth();
}

void WholeRowsList::settle_rows() {
  const int room = height() - 2 * frameWidth();
  const int natural = natural_row_height();
  if (natural <= 0 || all_rows_show()) {
    delegate_->stretched = 0;
    setViewportMargins(0, 0, 0, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // nothing to scroll to
  } else {
    const int rows = std::max(1, room / natural);
    delegate_->stretched = std::max(natural, room / rows);
    // The pixels left below the last whole row are the frame's, so no sliver of a row shows.
    setViewportMargins(0, 0, 0, std::max(0, room - rows * delegate_->stretched));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  if (count() > 0) delegate_->changed(model()->index(0, 0));
}

void CaptionCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  QStyleOptionButton indicator = option;
  indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
  const QRect room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  const bool from_right = text().isRightToLeft();
  const Qt::Alignment edge = from_right ? Qt::AlignRight : Qt::AlignLeft;
  painter.drawItemText(from_right ? room.adjusted(0, 0, -kCaptionMargin, 0) : room,
                       Qt::AlignAbsolute | edge | Qt::AlignVCenter, palette(), isEnabled(), text(),
                       QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace gui::detail
