/*
 * Feeds a table view from a callback: SetColumns fixes the headings and Reset supplies the row
 * count and cell function, each inside a model reset so that attached views drop their old
 * indexes. No cell text is stored, so data() calls the function again whenever a view asks for
 * display text. MakeCellTextView fits the columns once from the titles present at that moment, so
 * titles come first, or FitCellTextColumns runs again after them.
 */
#include "common/ui/celltextmodel.h"

#include <algorithm>

#include <QHeaderView>
#include <QTableView>

namespace rbui {

void CCellTextModel::SetColumns(const QStringList& titles, std::set<int> rightAligned) {
  beginResetModel();
  m_titles = titles;
  m_right = std::move(rightAligned);
  endResetModel();
}

void CCellTextModel::SetColumnTitle(int column, const QString& title) {
  // A column outside the current titles is ignored.
  if (column < 0 || column >= m_titles.size()) return;
  m_titles[column] = title;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void CCellTextModel::Reset(int rows, CellFn cell) {
  beginResetModel();
  // A negative count becomes an empty table.
  m_rows = std::max(0, rows);
  m_cell = std::move(cell);
  endResetModel();
}

int CCellTextModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children here.
  return parent.isValid() ? 0 : m_rows;
}

int CCellTextModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant CCellTextModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows || index.column() >= m_titles.size()) return {};
  // Before the first Reset there is no function, and the text is empty.
  if (role == Qt::DisplayRole) return m_cell ? m_cell(index.row(), index.column()) : QString();
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(
        (m_right.count(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  return {};
}

QVariant CCellTextModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < m_titles.size())
    return m_titles[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

QTableView* MakeCellTextView(CCellTextModel* model, const std::vector<int>& widths) {
  auto* view = new QTableView;
  view->setModel(model);
  view->setShowGrid(true);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  FitCellTextColumns(*view, widths);
  return view;
}

void FitCellTextColumns(QTableView& view, const std::vector<int>& widths) {
  for (std::size_t c = 0; c < widths.size(); ++c) {
    const int column = static_cast<int>(c);
    // With a width of 60 and a title needing 85, the column gets 85.
    view.setColumnWidth(column,
                        std::max(widths[c], view.horizontalHeader()->sectionSizeHint(column)));
  }
}

}  // namespace rbui
