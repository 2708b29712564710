#include "platform/gui/browse_grid.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <numeric>

#include "platform/dbf/work_areas.h"
#include "platform/gui/control_support.h"
#include "platform/gui/kit_registry.h"
#include "platform/gui/text_edge.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/text.h"

namespace gui::detail {
namespace {

// Selects the grid's area and remembers the current area and the grid area's current record, so
// that reading or writing the grid changes neither.
class GridArea {
 public:
  explicit GridArea(const std::string& alias) : saved_area_(dbf::current_area()) {
    int area = dbf::area_of(alias);
    ok_ = area != 0;
    if (!ok_) return;
    dbf::select_area(area);
    saved_recno_ = dbf::recno();
  }
  ~GridArea() {
    if (ok_) dbf::go(saved_recno_);
    dbf::select_area(saved_area_);
  }
  bool ok() const { return ok_; }

 private:
  int saved_area_;
  int saved_recno_ = 0;
  bool ok_ = false;
};

bool is_identifier(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

}  // namespace

BrowseModel::BrowseModel(std::string alias, std::vector<BrowseColumn> columns, bool edit,
                         Handle form, QObject* parent)
    : QAbstractTableModel(parent),
      alias_(std::move(alias)),
      columns_(std::move(columns)),
      edit_(edit),
      form_(form) {}

int BrowseModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(recnos_.size());
}

int BrowseModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    return to_q(row_cells(index.row())[static_cast<size_t>(index.column())]);
  }
  if (role == Qt::TextAlignmentRole) {
    return static_cast<int>(alignment(columns_[index.column()].justify));
  }
  return {};
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return to_q(columns_[section].header);
  if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
  return {};
}

Qt::ItemFlags BrowseModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (edit_ && index.isValid() && !column_field(index.column()).empty()) f |= Qt::ItemIsEditable;
  return f;
}

bool BrowseModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
  bool written = false;
  // Called from Qt's cell editor, which must outlive the write (an error box runs a loop), and a
  // run-time error must not cross the event loop.
  FormHold hold(form_);
  run_action([&] { written = write_cell(index.row(), index.column(), from_q(value.toString())); });
  if (written) {
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  }
  return written;
}

std::string BrowseModel::column_field(int column) const {
  const std::string& expr = columns_[column].field;
  std::string alias, field;
  if (split_field(expr, alias, field)) {
    if (rt::upper(alias) != rt::upper(alias_)) return {};
  } else {
    field = rt::trim(expr);
  }
  return is_identifier(field) ? field : std::string();
}

std::vector<std::string> BrowseModel::read_row() const {
  std::vector<std::string> row;
  row.reserve(columns_.size());
  for (const BrowseColumn& c : columns_) row.push_back(display_text(rt::eval(c.field)));
  return row;
}

void BrowseModel::reload() {
  // Take the rows first, then swap in: a run-time error while reading leaves the last rows shown.
  std::vector<int> recnos;
  {
    GridArea area(alias_);
    if (area.ok()) {
      if (dbf::has_filter(dbf::current_area())) {
        for (dbf::go_top(); !dbf::eof(); dbf::skip(1)) recnos.push_back(dbf::recno());
      } else {
        // Without a filter every record is a row: no need to visit them.
        recnos.resize(static_cast<size_t>(dbf::record_count()));
        std::iota(recnos.begin(), recnos.end(), 1);
      }
    }
  }
  beginResetModel();
  recnos_ = std::move(recnos);
  cells_.clear();
  endResetModel();
}

const std::vector<std::string>& BrowseModel::row_cells(int row) const {
  auto it = cells_.find(row);
  if (it != cells_.end()) return it->second;
  // Rows scrolled past are read again when they come back; the cache only spares repaints.
  constexpr size_t kMaxCachedRows = 4096;
  if (cells_.size() >= kMaxCachedRows) cells_.clear();
  std::vector<std::string> cells(columns_.size());
  // Called while Qt paints the grid, which must outlive the read, and a run-time error must not
  // cross the event loop.
  FormHold hold(form_);
  run_action([&] {
    GridArea area(alias_);
    if (!area.ok()) return;
    dbf::go(recnos_[static_cast<size_t>(row)]);
    cells = read_row();
  });
  return cells_.emplace(row, std::move(cells)).first->second;
}

std::vector<std::vector<std::string>> BrowseModel::all_cells() const {
  std::vector<std::vector<std::string>> out;
  for (int row = 0; row < rowCount(); ++row) out.push_back(row_cells(row));
  return out;
}

bool BrowseModel::write_cell(int row, int column, const std::string& text) {
  std::string field = column_field(column);
  if (field.empty()) return false;
  // A numeric field takes only a number it can hold; anything else leaves it as it was.
  if (std::optional<dbf::FieldDef> def = numeric_column(column); def && !fits_numeric(*def, text)) {
    return false;
  }
  GridArea area(alias_);
  if (!area.ok() || !dbf::has_field(field)) return false;
  dbf::go(recnos_[row]);
  dbf::put(field, field_value(field, text));
  cells_[row] = read_row();
  return true;
}

std::optional<dbf::FieldDef> BrowseModel::column_def(int column) const {
  std::string field = column_field(column);
  if (field.empty()) return std::nullopt;
  return field_def(alias_, field);
}

std::optional<dbf::FieldDef> BrowseModel::numeric_column(int column) const {
  std::optional<dbf::FieldDef> def = column_def(column);
  if (!def || !is_numeric(*def)) return std::nullopt;
  return def;
}

namespace {

// The cell editors stop where the field of their column does, so that what the editor shows is
// what the field stores: a numeric column's editor takes only the keys of a number that field
// holds, a character column's editor the characters of its width.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(BrowseModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return editor;
    // The editor stands over its cell as the column shows it.
    line->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    std::optional<dbf::FieldDef> def = model_->column_def(index.column());
    if (!def) return editor;
    if (is_numeric(*def)) {
      line->setValidator(numeric_validator(*def, line));
      line->setMaxLength(def->length);  // a longer number pasted is cut to what can fit
    } else if (is_character(*def)) {
      line->setValidator(new Cp1256Validator(line));
      line->setMaxLength(def->length);
    }
    return editor;
  }

 private:
  BrowseModel* model_;
};

}  // namespace

int BrowseModel::recno_of_row(int row) const {
  return row >= 0 && row < rowCount() ? recnos_[row] : 0;
}

int BrowseModel::row_of_recno(int recno) const {
  // Rows are in record order.
  auto it = std::lower_bound(recnos_.begin(), recnos_.end(), recno);
  return it != recnos_.end() && *it == recno ? static_cast<int>(it - recnos_.begin()) : -1;
}

BrowseGrid::BrowseGrid(QWidget* parent, const BrowseDef& def, Handle form)
    : view_(new GridView(parent)),
      model_(new BrowseModel(def.work_area, def.columns, def.edit, form, view_)) {
  view_->setModel(model_);
  view_->setItemDelegate(new CellDelegate(model_, view_));
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(def.edit ? QAbstractItemView::DoubleClicked
                                  : QAbstractItemView::NoEditTriggers);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view_->verticalHeader()->hide();
  view_->setWordWrap(false);
  model_->reload();
  for (size_t i = 0; i < def.columns.size(); ++i) {
    view_->setColumnWidth(static_cast<int>(i), def.columns[i].width);
  }
  if (def.edit) install_enter_editing();
  if (def.value > 0) select_record(def.value);
}

int BrowseGrid::value() const {
  QModelIndexList rows = view_->selectionModel()->selectedRows();
  return rows.isEmpty() ? 0 : model_->recno_of_row(rows.front().row());
}

void BrowseGrid::select_record(int recno) {
  if (recno <= 0) return;
  int row = model_->row_of_recno(recno);
  if (row < 0) {
    refresh();
    row = model_->row_of_recno(recno);
  }
  if (row < 0) return;
  view_->selectRow(row);
  view_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
}

void BrowseGrid::refresh() {
  int selected = value();
  model_->reload();
  int row = model_->row_of_recno(selected);
  if (row < 0) {
    int area = dbf::area_of(model_->alias());
    if (area != 0) {
      int saved = dbf::current_area();
      dbf::select_area(area);
      int current = dbf::eof() ? 0 : dbf::recno();
      dbf::select_area(saved);
      row = model_->row_of_recno(current);
    }
  }
  if (row < 0) {
    view_->clearSelection();
    return;
  }
  view_->selectRow(row);
  view_->scrollTo(model_->index(row, 0));
}

namespace {

// Enter on a row edits its cells one after another from the first column.
class EnterFilter : public QObject {
 public:
  EnterFilter(BrowseGrid* grid, bool* chain) : QObject(grid->view()), grid_(grid), chain_(chain) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    GridView* view = grid_->view();
    if (watched != view || event->type() != QEvent::KeyPress || view->editing()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    QModelIndexList rows = view->selectionModel()->selectedRows();
    if (rows.isEmpty()) return false;
    *chain_ = grid_->edit_from(rows.front().row(), 0);
    return true;
  }

 private:
  BrowseGrid* grid_;
  bool* chain_;
};

}  // namespace

bool BrowseGrid::edit_from(int row, int column) {
  for (; column < model_->columnCount(); ++column) {
    QModelIndex target = model_->index(row, column);
    if (!(model_->flags(target) & Qt::ItemIsEditable)) continue;
    view_->setCurrentIndex(target);
    if (view_->edit_cell(target)) return true;
  }
  return false;
}

void BrowseGrid::install_enter_editing() {
  view_->installEventFilter(new EnterFilter(this, &enter_chain_));
  QObject::connect(view_->itemDelegate(), &QAbstractItemDelegate::closeEditor, view_,
                   [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                     if (!enter_chain_) return;
                     QModelIndex current = view_->currentIndex();
                     if (hint == QAbstractItemDelegate::RevertModelCache || !current.isValid()) {
                       enter_chain_ = false;
                       return;
                     }
                     int row = current.row();
                     int next = current.column() + 1;
                     // The editor closes first; the next cell opens from the event loop.
                     QTimer::singleShot(0, view_,
                                        [this, row, next] { enter_chain_ = edit_from(row, next); });
                   });
}

}  // namespace gui::detail
