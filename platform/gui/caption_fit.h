// Captions that show whole: the room a label, check box, button or list item leaves its text
// inside the control's rectangle as defined, and the font size step by step lowered until every
// caption of the control fits that room (never below kMinCaptionPoints). The rectangle itself
// never changes. A caption that reads right to left stands at the right edge of its room, a
// margin of kCaptionMargin pixels from it. A list box shows whole rows only: when all its items
// can show at once at some size not below the smallest, its font is lowered until they do and the
// list never scrolls; otherwise its rows are stretched to split its height evenly and it scrolls a
// whole row at a time.
#pragma once

#include <QCheckBox>
#include <QFont>
#include <QListWidget>
#include <QString>
#include <QWidget>

namespace gui::detail {

inline constexpr int kMinCaptionPoints = 8;
inline constexpr int kCaptionMargin = 3;

// The texts a control shows as captions, and the room each has with the control's font now.
struct CaptionRoom {
  QString text;
  int width = 0;   // pixels the text may take across
  int height = 0;  // pixels one line may take
};
// The captions of a label, check box, push button or list box with their rooms; none for other
// widgets.
std::vector<CaptionRoom> caption_rooms(const QWidget* widget);
// Whether every caption of the widget fits its room in the widget's font now.
bool captions_fit(const QWidget* widget);
// Lowers the widget's font a point at a time until its captions fit or it is at the smallest size
// (a list box: and its rows, as above); a list box's rows are then settled.
void fit_captions(QWidget* widget);

// A list box that shows whole rows (above).
class WholeRowsList : public QListWidget {
 public:
  explicit WholeRowsList(QWidget* parent);
  // Whether every item shows at once in the list's rectangle at its font now.
  bool all_rows_show() const;
  // Lays the rows out for the font now: every item at once and no scrolling, or rows stretched
  // to split the height evenly.
  void settle_rows();
  // The height of a row now; the style's own for the font until the rows are stretched.
  int row_height() const;

 private:
  class RowDelegate;
  int natural_row_height() const;
  RowDelegate* delegate_;
};

// A check box whose caption stands at the right edge when it reads right to left, the box itself
// kept at the left as laid out (the control is not mirrored).
class CaptionCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace gui::detail
