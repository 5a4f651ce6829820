/*
 * Serves ready-made log texts to a table view, with row and column used directly as indexes into
 * the stored rows. SetRows exchanges all rows at once, and the view asks for the rest through the
 * overrides.
 */
#include "tools/runlog/ui/logrowmodel.h"

namespace rblog {
void CLogRowModel::SetRows(std::vector<CLogRowTexts> rows) {
  // The exchange must stay between these two calls: they make attached views drop indexes into the
  // old rows.
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
}

int CLogRowModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a flat table.
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CLogRowModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kLogColumns;
}

QVariant CLogRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The description, cut to its column's width in the list, is shown whole on hover.
  if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && index.column() == kLogDescription)) {
    return QString::fromStdString(
        m_rows[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())]);
  }
  if (role == Qt::TextAlignmentRole) {
    const int c = index.column();
    // Columns 1 to 5 are centred; 0, 6 and 7 are left aligned.
    const bool centre = c >= 1 && c <= 5;
    return QVariant::fromValue((centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  return {};
}

QVariant CLogRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  if (section < 0 || section >= kLogColumns) return {};
  return QString::fromUtf8(kLogHeadings[section]);
}

}  // namespace rblog
