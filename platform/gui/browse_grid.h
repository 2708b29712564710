// The browse grid: a table view over a work area whose rows are the records that pass the area's
// filter, in record order. A refresh takes the list of those records; the cells are read only when
// a row is shown, and kept until the next refresh. Reading never moves the area's current record
// nor changes the current work area. An in-place edit writes the confirmed text
// into that field of that record at once.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dbf/table_header.h"
#include "platform/gui/controls.h"
#include "platform/gui/kit_types.h"

namespace gui::detail {

class BrowseModel : public QAbstractTableModel {
 public:
  // `form` is the grid's form, held while the model runs program code (field expressions, writes).
  BrowseModel(std::string alias, std::vector<BrowseColumn> columns, bool edit, Handle form,
              QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Takes the rows anew from the table and forgets every cell read.
  void reload();
  int recno_of_row(int row) const;
  int row_of_recno(int recno) const;  // -1 when not shown
  // Every cell of every row, read now (for the test driver).
  std::vector<std::vector<std::string>> all_cells() const;
  const std::vector<BrowseColumn>& columns() const { return columns_; }
  // The field a column writes, nullopt for a column that writes no field of the grid's table.
  std::optional<dbf::FieldDef> column_def(int column) const;
  // The field a numeric column writes, nullopt for a column that writes no numeric field.
  std::optional<dbf::FieldDef> numeric_column(int column) const;
  const std::string& alias() const { return alias_; }

 private:
  std::vector<std::string> read_row() const;
  // The cells of a shown row, read from the table the first time.
  const std::vector<std::string>& row_cells(int row) const;
  bool write_cell(int row, int column, const std::string& text);
  // The field a column writes, empty when its expression is not a plain field of the grid's area.
  std::string column_field(int column) const;

  std::string alias_;
  std::vector<BrowseColumn> columns_;
  bool edit_;
  Handle form_;
  std::vector<int> recnos_;
  // Cells of the rows read since the last refresh, by row; Windows-1256, trailing blanks removed.
  mutable std::unordered_map<int, std::vector<std::string>> cells_;
};

// The grid's view; it tells whether a cell editor is open.
class GridView : public QTableView {
 public:
  using QTableView::QTableView;
  bool editing() const { return state() == EditingState; }
  // Opens the editor on a cell; false when the cell cannot be edited.
  bool edit_cell(const QModelIndex& index) { return edit(index, AllEditTriggers, nullptr); }
};

class BrowseGrid {
 public:
  BrowseGrid(QWidget* parent, const BrowseDef& def, Handle form);
  GridView* view() const { return view_; }
  BrowseModel* model() const { return model_; }

  // The record number of the selected row, 0 for none.
  int value() const;
  // Shows and selects the row of that record (re-reading the rows when it is not shown yet).
  void select_record(int recno);
  // Re-reads the rows, keeping the selected record; without one, the table's current record
  // becomes the selected one.
  void refresh();
  // Opens the editor on the first editable cell of the row from `column` on; false when none.
  bool edit_from(int row, int column);

 private:
  void install_enter_editing();

  GridView* view_;
  BrowseModel* model_;
  bool enter_chain_ = false;  // Enter edits the row's cells one after another
};

}  // namespace gui::detail
