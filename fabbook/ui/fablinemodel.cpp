/*
 * Serves the line list straight from the book's line array and keeps its own row count, which is
 * what the view is told. Code that changes the array calls Reset, RowChanged or RowAppended
 * afterwards; until then the view goes on with the old count.
 */
#include "fabbook/ui/fablinemodel.h"

#include "fabbook/fabbooklines.h"

namespace rbfab {

CFabLineModel::CFabLineModel(const CFabBookApp& app, QObject* parent)
    : QAbstractTableModel(parent), m_app(app), m_rows(static_cast<int>(app.Lines.size())) {}

int CFabLineModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_rows;
}

int CFabLineModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kFabColumnCount;
}

QVariant CFabLineModel::data(const QModelIndex& index, int role) const {
  // The array can already be shorter than m_rows before Reset runs, so the row is tested against
  // the array itself.
  if (!index.isValid() || index.row() >= static_cast<int>(m_app.Lines.size())) return {};
  if (role == Qt::DisplayRole)
    return QString::fromStdString(
        FabColumnText(m_app, m_app.Lines[static_cast<std::size_t>(index.row())], index.column()));
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant CFabLineModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kFabColumnCount)
    return {};
  return QString::fromUtf8(kFabColumns[section].Header);
}

void CFabLineModel::Reset() {
  beginResetModel();
  m_rows = static_cast<int>(m_app.Lines.size());
  endResetModel();
}

void CFabLineModel::RowChanged(int row) {
  if (row < 0 || row >= m_rows) return;
  emit dataChanged(index(row, 0), index(row, kFabColumnCount - 1));
}

void CFabLineModel::RowAppended() {
  const int count = static_cast<int>(m_app.Lines.size());
  // With 3 rows known and 5 lines in the array, rows 3 to 4 are announced; an array that has not
  // grown announces nothing.
  if (count <= m_rows) return;
  beginInsertRows({}, m_rows, count - 1);
  m_rows = count;
  endInsertRows();
}

}  // namespace rbfab
