#include "platform/gui/choice_list.h"

#include <QKeyEvent>

namespace gui::detail {
namespace {

using Flags = QItemSelectionModel::SelectionFlags;

// The keys that move the choice up or down a row or to the top: with nothing chosen there is no
// row to move from, so they choose the first item.
bool chooses_first(int key) {
  return key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Home || key == Qt::Key_PageUp;
}

}  // namespace

ChoiceList::ChoiceList(QWidget* parent) : WholeRowsList(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
}

bool ChoiceList::nothing_chosen() const {
  return selectionModel() == nullptr || !selectionModel()->hasSelection();
}

void ChoiceList::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  // Qt's view puts its cursor on the first item when the list gets the keyboard, unchosen, and
  // would move on from there.
  if (plain && count() > 0 && nothing_chosen() && chooses_first(event->key())) {
    setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(0));
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

Flags ChoiceList::selectionCommand(const QModelIndex& index, const QEvent* event) const {
  const Flags command = QListWidget::selectionCommand(index, event);
  if (nothing_chosen()) return command;
  // A press or a release where there is no item (the room below the rows) chooses nothing.
  if (!index.isValid()) return QItemSelectionModel::NoUpdate;
  const bool takes_away =
      (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) ||
      ((command & QItemSelectionModel::Clear) && !(command & QItemSelectionModel::Select));
  return takes_away ? QItemSelectionModel::NoUpdate : command;
}

}  // namespace gui::detail
