/*
 * Shows the registered sections of one part type and lets the user adjust them before the
 * take-off. m_rows is the working copy: the pile, depth and delete actions change it and then
 * ShowRows redraws the table from it, so the table is never the source of the data.
 * CDlgExtractDetail receives m_rows itself and computes from those edits. Reading the sections
 * again discards them. When the take-off has saved results, the list closes by itself.
 */
#include "spacer/ui/dlgsectionlist.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/platform/uiservices.h"
#include "spacer/ui/dlgextractdetail.h"
#include "spacer/ui/dlggetthickness.h"

CDlgSectionList::CDlgSectionList(CSpacerApp& app, int partType, QWidget* parent)
    : rbui::CSuiteDialog(parent),
      m_app(app),
      m_nPartType(partType),
      m_runModal([](QDialog& d) { return d.exec(); }) {
  setWindowTitle(QString::fromUtf8(SectionListTitle(partType)));
  m_listTable = new QTableWidget;
  m_listTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_listTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_listTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_listTable->setShowGrid(true);
  m_listTable->verticalHeader()->hide();
  m_listTable->verticalHeader()->setDefaultSectionSize(20);
  // The column order must match the cell order of CSectionRow, because ShowRows puts cell c of a
  // row into column c.
  const auto& columns = SectionColumns(partType);
  m_listTable->setColumnCount(static_cast<int>(columns.size()));
  QStringList titles;
  for (const CSectionColumn& c : columns) titles << QString::fromUtf8(c.Title);
  // The titles must be set before the widths, since sectionSizeHint measures them.
  m_listTable->setHorizontalHeaderLabels(titles);
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    // For example, a Width of 5 hides the column, while a Width of 60 under a title that needs 84
    // px gives 84.
    const int width = columns[static_cast<size_t>(c)].Width;
    // Code columns (5 px) carry values for the take-off and are not shown; a shown column is
    // never narrower than its title.
    if (width <= 5)
      m_listTable->setColumnHidden(c, true);
    else
      m_listTable->setColumnWidth(
          c, std::max(width, m_listTable->horizontalHeader()->sectionSizeHint(c)));
  }

  m_btnClearList = new QPushButton("一覧初期化");
  m_btnGetSections = new QPushButton("断面取得");
  m_btnExamine = new QPushButton("構造精査");
  m_btnCancel = new QPushButton("中　　断");
  for (QPushButton* b : {m_btnClearList, m_btnGetSections, m_btnExamine, m_btnCancel})
    b->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  // The hint is limited to bases because F1 and F2 edit piles for that type alone; for the others
  // they just beep.
  if (partType == kSpacerTypeBase)
    layout->addWidget(new QLabel("設定操作　：　Ｆ１->杭の有無の反転　Ｆ２->杭の深さの設定"));
  layout->addWidget(m_listTable, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_btnClearList);
  buttons->addWidget(m_btnGetSections);
  buttons->addWidget(m_btnExamine);
  buttons->addStretch();
  buttons->addWidget(m_btnCancel);
  layout->addLayout(buttons);
  resize(900, 560);

  SetEnterMovesFocus(true);
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  MapKey(Qt::Key_F1, [this] { OnF1(); });
  MapKey(Qt::Key_F2, [this] { OnF2(); });
  MapKey(Qt::Key_F3, [this] { StampKeyTime(); });
  MapKey(Qt::Key_F10, [this] { StampKeyTime(); });
  connect(m_btnClearList, &QPushButton::clicked, this, [this] { OnClearList(); });
  connect(m_btnGetSections, &QPushButton::clicked, this, [this] { OnGetSections(); });
  connect(m_btnExamine, &QPushButton::clicked, this, [this] { OnExamine(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

  LoadSections();
}

void CDlgSectionList::LoadSections() {
  rbui::CWaitCursor wait;
  // A register that cannot be read leaves the list empty, as an empty one does.
  LoadSectionRows(m_app.m_strWorkFolder, m_nPartType, &m_rows);
  ShowRows();
}

// Redraws every cell, then restores the selection given as row indices; an empty keepSelected
// leaves nothing selected. The indices must refer to m_rows as it is now, not as it was before
// rows were removed.
void CDlgSectionList::ShowRows(const std::vector<int>& keepSelected) {
  m_listTable->clearContents();
  m_listTable->setRowCount(static_cast<int>(m_rows.size()));
  for (size_t r = 0; r < m_rows.size(); ++r)
    for (size_t c = 0; c < m_rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(m_rows[r][c]));
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // The table takes ownership of the item and deletes it at the next clearContents.
      m_listTable->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  SelectRows(keepSelected);
}

std::vector<int> CDlgSectionList::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : m_listTable->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // The selection model promises no order, so the indices are sorted: picking row 4 and then row 1
  // gives {1, 4}.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Each index names column 0, and the Rows flag extends it to the full row, which selectedRows()
// requires to report it. Indices outside the table are skipped: with 3 rows, {1, 5} selects row 1
// only.
void CDlgSectionList::SelectRows(const std::vector<int>& rows) {
  m_listTable->clearSelection();
  for (int r : rows)
    if (r >= 0 && r < m_listTable->rowCount())
      m_listTable->selectionModel()->select(
          m_listTable->model()->index(r, 0),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CDlgSectionList::OnClearList() {
  if (m_rows.empty()) return;
  rbui::Ui().Beep();
  // Empties the working copy only; OnGetSections can read the sections back.
  m_rows.clear();
  ShowRows();
}

void CDlgSectionList::OnGetSections() {
  rbui::Ui().Beep();
  m_rows.clear();
  LoadSections();
}

void CDlgSectionList::OnExamine() {
  if (m_rows.empty()) return;
  rbui::Ui().Beep();
  {
    // The take-off holds a reference to m_rows, so the rows must not change while it is open. The
    // block destroys it before this list can close.
    CDlgExtractDetail takeoff(m_app, m_nPartType, m_rows, this);
    m_runModal(takeoff);
  }
  // Saved results end the list: the summary shows them next.
  if (m_app.m_bResultsSaved) QDialog::reject();
}

void CDlgSectionList::OnCancel() {
  if (!rbui::AskYesNo("中断しますか？")) return;
  rbui::Ui().Beep();
  QDialog::reject();
}

void CDlgSectionList::reject() { OnCancel(); }

void CDlgSectionList::OnF1() {
  StampKeyTime();
  if (m_nPartType == kSpacerTypeBase)
    TogglePileOfSelection();
  else if (!m_rows.empty())
    rbui::Ui().Beep();
}

void CDlgSectionList::OnF2() {
  StampKeyTime();
  if (m_nPartType == kSpacerTypeBase)
    SetPileDepthOfSelection();
  else if (!m_rows.empty())
    rbui::Ui().Beep();
}

void CDlgSectionList::TogglePileOfSelection() {
  const std::vector<int> selected = SelectedRows();
  if (m_rows.empty() || selected.empty()) return;
  if (!rbui::AskYesNo("杭の有無を反転させますか？")) return;
  TogglePile(m_rows, selected);
  // The same rows are selected again, so pressing F1 a second time flips them back.
  ShowRows(selected);
  rbui::Ui().Beep();
}

void CDlgSectionList::SetPileDepthOfSelection() {
  const std::vector<int> selected = SelectedRows();
  if (m_rows.empty() || selected.empty()) return;
  if (!rbui::AskYesNo("杭の深さを変更しますか？")) return;
  rbui::Ui().Beep();
  CDlgGetThickness depth(this);
  // Cancelling the depth leaves the rows as they were.
  if (m_runModal(depth) != QDialog::Accepted) return;
  SetPileDepth(m_rows, selected, depth.m_nDepth);
  ShowRows(selected);
  rbui::Ui().Beep();
}

void CDlgSectionList::OnDelete() {
  const std::vector<int> selected = SelectedRows();
  if (selected.empty()) return;
  if (!rbui::AskYesNo("選択を削除しますか？")) return;
  rbui::Ui().Beep();
  DeleteSectionRows(m_rows, selected);
  // The old selection is not restored because the indices have shifted: after deleting rows 1 and
  // 2, the former row 3 is row 1.
  ShowRows();
}

bool CDlgSectionList::HandleKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    QWidget* focus = focusWidget();
    // Focus may sit on the table or on a child widget inside it, and both count. Elsewhere Delete
    // goes to the base class. Over the table the key is consumed even when nothing is selected.
    if (focus == m_listTable || (focus && m_listTable->isAncestorOf(focus))) {
      OnDelete();
      return true;
    }
  }
  return rbui::CSuiteDialog::HandleKey(event);
}
