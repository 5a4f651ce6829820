#pragma once
// A table model over the shown log rows: the texts are formed once when the rows are set, so a
// long log lists and scrolls quickly.
#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

#include "tools/runlog/runlog.h"

namespace rblog {

class CLogRowModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetRows(std::vector<CLogRowTexts> rows);
  const std::vector<CLogRowTexts>& Rows() const { return m_rows; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<CLogRowTexts> m_rows;
};

}  // namespace rblog
