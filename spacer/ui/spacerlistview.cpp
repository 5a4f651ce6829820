/*
 * Creates the read-only report table and refills it from a list, replacing headings, column widths
 * and cells on each call.
 */
#include "spacer/ui/spacerlistview.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

// The view is created without a parent; the caller has to place it in a layout or delete it.
QTableWidget* NewSpacerListView() {
  auto* view = new QTableWidget;
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setShowGrid(true);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(20);
  return view;
}

void ShowSpacerList(QTableWidget* view, const CListTable& list, const std::vector<int>& widths) {
  view->clear();
  // The columns must exist before the headings are set, since Qt ignores labels beyond the column
  // count. With a width of 40 and a heading that needs 55 the column gets 55; columns past the end
  // of `widths` keep the default.
  view->setColumnCount(static_cast<int>(list.ColumnCount()));
  view->setRowCount(static_cast<int>(list.Rows.size()));
  QStringList headings;
  for (const std::string& h : list.Headings) headings << QString::fromStdString(h);
  view->setHorizontalHeaderLabels(headings);
  // A column is never narrower than its heading.
  for (size_t c = 0; c < list.ColumnCount() && c < widths.size(); ++c)
    view->setColumnWidth(static_cast<int>(c),
                         std::max(widths[c], view->horizontalHeader()->sectionSizeHint(
                                                 static_cast<int>(c))));
  for (size_t r = 0; r < list.Rows.size(); ++r)
    for (size_t c = 0; c < list.ColumnCount(); ++c) {
      // setItem hands the item to the table, which deletes it on the next clear().
      auto* item = new QTableWidgetItem(QString::fromStdString(list.Cell(r, c)));
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      view->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
}
