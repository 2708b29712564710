// ChoiceList is the kit's list box: a single-choice list that shows whole rows (WholeRowsList)
// and keeps to what a list box lets the operator do. With nothing chosen, the first Down, Up, Home
// or PageUp chooses the first item (Qt's view would move past it to the second); from a chosen
// item the keys move as usual. Once an item is chosen no input of the operator's leaves the list
// without one: a Ctrl+click or Ctrl+Space on the chosen item, a click into the room below the rows
// change nothing. Only the program clears the choice (its "value" written 0).
#pragma once

#include <QItemSelectionModel>

#include "platform/gui/caption_fit.h"

class QKeyEvent;

namespace gui::detail {

class ChoiceList : public WholeRowsList {
 public:
  explicit ChoiceList(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;

 private:
  bool nothing_chosen() const;
};

}  // namespace gui::detail
