#pragma once
// The list "明細一覧" as a table model over the book's line array: the 19 texts of a row are
// formed when the view asks for them, so a query of 30,000 lines copies no text.
#include <QAbstractTableModel>

#include "fabbook/fabbookapp.h"

namespace rbfab {

class CFabLineModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit CFabLineModel(const CFabBookApp& app, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The line array was replaced (a query).
  void Reset();
  // Line `row` changed in place.
  void RowChanged(int row);
  // One line was appended to the array.
  void RowAppended();

 private:
  const CFabBookApp& m_app;
  int m_rows = 0;  // the rows the view knows of
};

}  // namespace rbfab
