/*
 * Shows rows of text in a read-only table and turns focus changes and double-clicks into signals
 * for the owner. The columns must be set up before rows are filled, because filling and inserting
 * walk the current column count and new cells take their alignment from the header. Cell text is
 * written through one bounds-checked setter that creates cells on demand. The focus flag kept by
 * the focus events decides in the Enter handler between editing and moving the focus.
 */
#include "common/ui/settinglistctrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"

namespace rbui {

CSettingListCtrl::CSettingListCtrl(QWidget* parent) : QTableWidget(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setTabKeyNavigation(false);  // Tab leaves the list like any other control
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  setFocusPolicy(Qt::StrongFocus);
}

CSettingListCtrl::~CSettingListCtrl() = default;

void CSettingListCtrl::InsertColumns(const std::vector<CListColumn>& columns) {
  setColumnCount(static_cast<int>(columns.size()));
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    const CListColumn& col = columns[static_cast<size_t>(c)];
    auto* header = new QTableWidgetItem(QString::fromUtf8(col.header));
    header->setTextAlignment(col.alignment | Qt::AlignVCenter);
    // The header item has to be in place by now, since the size hint is measured from it. With a
    // width of 40 and a hint of 62 the column gets 62.
    setHorizontalHeaderItem(c, header);
    // A column is never narrower than its header text: a clipped header hides what it counts.
    setColumnWidth(c, std::max(col.width, horizontalHeader()->sectionSizeHint(c)));
    // Nor than the words it shows: "ベラ…" tells no kind.
    FitListColumnTo(*this, c, col.words);
  }
}

void CSettingListCtrl::SetSingleSelection(bool single) {
  setSelectionMode(single ? QAbstractItemView::SingleSelection
                          : QAbstractItemView::ExtendedSelection);
}

void CSettingListCtrl::DeleteAllItems() {
  // Drops the cells but keeps the header items, so the columns and their alignment survive a
  // refill.
  clearContents();
  setRowCount(0);
}

// All rows are removed first, so the selection is lost; a caller that wants it back must note it
// before the call. Painting is off meanwhile, which keeps the half-filled table from showing.
// Texts beyond the column count are ignored.
void CSettingListCtrl::Fill(const std::vector<std::vector<std::string>>& rows) {
  CWaitCursor wait;
  setUpdatesEnabled(false);
  DeleteAllItems();
  setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const auto& texts = rows[static_cast<size_t>(r)];
    for (int c = 0; c < columnCount(); ++c)
      SetItemText(r, c, c < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(c)] : "");
  }
  setUpdatesEnabled(true);
}

int CSettingListCtrl::InsertItem(int row, const std::string& text) {
  // A row outside the table is moved to the nearest end: with 3 rows, 99 appends at index 3 and -1
  // inserts at 0. The caller should go on with the returned index.
  row = std::clamp(row, 0, rowCount());
  insertRow(row);
  for (int c = 0; c < columnCount(); ++c) SetItemText(row, c, c == 0 ? text : std::string());
  return row;
}

void CSettingListCtrl::SetItemText(int row, int column, const std::string& text) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
  QTableWidgetItem* cell = item(row, column);
  if (cell == nullptr) {
    cell = new QTableWidgetItem;
    QTableWidgetItem* header = horizontalHeaderItem(column);
    // The header's alignment also carries its vertical part; the mask keeps only the horizontal
    // one, and the vertical centring is added again below.
    Qt::Alignment align =
        header ? Qt::Alignment(header->textAlignment()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
    cell->setTextAlignment(align | Qt::AlignVCenter);
    setItem(row, column, cell);
  }
  cell->setText(QString::fromStdString(text));
}

std::string CSettingListCtrl::GetItemText(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text().toStdString() : std::string();
}

int CSettingListCtrl::GetSelectedCount() const { return static_cast<int>(SelectedRows().size()); }

std::vector<int> CSettingListCtrl::SelectedRows() const {
  std::vector<int> rows;
  const QModelIndexList selected = selectionModel()->selectedRows();
  for (const QModelIndex& index : selected) rows.push_back(index.row());
  // Qt does not promise the order of the selected rows, which can follow the order of clicking;
  // sorting gives 2, 5, 7 even when 7 was picked first.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CSettingListCtrl::FitColumn(int column) { resizeColumnToContents(column); }

void CSettingListCtrl::focusInEvent(QFocusEvent* event) {
  // Set before the signal goes out, so a slot that asks ListFocus() already gets the new state.
  m_listFocus = true;
  QTableWidget::focusInEvent(event);
  emit FocusChanged(true);
}

void CSettingListCtrl::focusOutEvent(QFocusEvent* event) {
  m_listFocus = false;
  QTableWidget::focusOutEvent(event);
  emit FocusChanged(false);
}

void CSettingListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableWidget::mouseDoubleClickEvent(event);
  // Emitted last, so a slot that refills the list runs after the table has finished with the
  // event.
  emit DoubleClicked();
}

// ---------------------------------------------------------------------------------------------

bool HandleListEnter(QKeyEvent* event, const CSettingListCtrl& list, rbtime::CKeyGuard& guard,
                     const std::vector<const QAbstractButton*>& watched,
                     const std::function<void()>& edit,
                     const std::function<void(bool next)>& moveFocus) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  // Enter on the number pad carries the keypad modifier; without removing it that key would be
  // turned away as a modified Enter.
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
  const QWidget* focus = QApplication::focusWidget();
  for (const QAbstractButton* button : watched)
    if (button != nullptr && button == focus) return false;
  // Asked only after the exits above, so an Enter left to a button or pressed with Ctrl does not
  // touch the guard. A refused key still returns true, which keeps it from reaching the focused
  // control.
  if (!guard.Accept()) return true;
  if (list.ListFocus()) {
    if (edit) edit();
  } else if (moveFocus) {
    moveFocus(mods != Qt::ShiftModifier);
  }
  return true;
}

}  // namespace rbui
