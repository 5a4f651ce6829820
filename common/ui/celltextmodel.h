#pragma once
// A read-only table model whose cell texts come from a function and are formed only for the
// cells a view shows, so a list of several hundred thousand rows opens at once.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

class QTableView;

namespace rbui {

class CCellTextModel : public QAbstractTableModel {
 public:
  using CellFn = std::function<QString(int row, int column)>;

  using QAbstractTableModel::QAbstractTableModel;

  // Column titles; the columns in `rightAligned` are aligned right, the others left.
  void SetColumns(const QStringList& titles, std::set<int> rightAligned = {});
  void SetColumnTitle(int column, const QString& title);
  // A new row count and cell source; views reread everything.
  void Reset(int rows, CellFn cell);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList m_titles;
  std::set<int> m_right;
  int m_rows = 0;
  CellFn m_cell;
};

// A list view over `model` in the suite's report style: grid lines, whole-row selection, no
// editing, no row header; `widths` gives the column widths in pixels (FitCellTextColumns).
QTableView* MakeCellTextView(CCellTextModel* model, const std::vector<int>& widths);
// Gives each column of `widths` its width in pixels, or its title's width where that is more: a
// clipped title hides what the column holds. Again after the titles change.
void FitCellTextColumns(QTableView& view, const std::vector<int>& widths);

}  // namespace rbui
