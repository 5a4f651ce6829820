/*
 * Edits a copy of the detail sheet's output mode in two levels: a list with one row per member
 * kind, and a smaller dialog for the print choice and floors of one row. A row's index is also its
 * index in PartModes, and the editing and display code relies on that match. Changes go into the
 * copy first and the list is then redrawn from it, while the start page stays in its edit field
 * until 登録 reads it. Cancelling either dialog leaves its caller's values untouched.
 */
#include "output/ui/dlgdetailoutputmode.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"

// ---- member-kind dialog ----

CDlgDetailPartMode::CDlgDetailPartMode(QWidget* parent) : rbui::CSettingsDialog(parent) {
  setWindowTitle(QStringLiteral("加工明細出力モード設定編集"));
  auto* printBox = new QGroupBox(QStringLiteral("出力有無"), this);
  auto* printRow = new QHBoxLayout(printBox);
  m_radioPrint = new QRadioButton(QStringLiteral("印刷する"), printBox);
  m_radioNoPrint = new QRadioButton(QStringLiteral("印刷しない"), printBox);
  m_radioPrint->setObjectName("radio1017");
  m_radioNoPrint->setObjectName("radio1018");
  printRow->addWidget(m_radioPrint);
  printRow->addWidget(m_radioNoPrint);
  auto* floors = new QGridLayout;
  m_editStart = new QLineEdit(this);
  m_editEnd = new QLineEdit(this);
  m_editStart->setObjectName("edit1019");
  m_editEnd->setObjectName("edit1020");
  floors->addWidget(new QLabel(QStringLiteral("開始階層"), this), 0, 0);
  floors->addWidget(new QLabel(QStringLiteral("終了階層"), this), 0, 2);
  floors->addWidget(m_editStart, 1, 0);
  floors->addWidget(new QLabel(QStringLiteral("～"), this), 1, 1);
  floors->addWidget(m_editEnd, 1, 2);
  auto* keys = new QGridLayout;
  m_btnOK = AddKeyButton(keys, 0, 1, "登録", "F12");
  m_btnCancel = AddKeyButton(keys, 1, 2, "中断", "ESC");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(printBox);
  layout->addLayout(floors);
  layout->addLayout(keys);
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  MapKey(Qt::Key_F12, m_btnOK);
  MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, m_btnCancel);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// Must be called before the dialog is shown, as the constructor leaves both radios and both floor
// fields unset. The members are filled too, so the getters return the given values until 登録
// replaces them.
void CDlgDetailPartMode::SetValues(int printChoice, std::int32_t startFloor,
                                   std::int32_t endFloor) {
  m_nPrint = printChoice;
  m_nStartFloor = startFloor;
  m_nEndFloor = endFloor;
  m_radioPrint->setChecked(printChoice == 0);
  m_radioNoPrint->setChecked(printChoice == 1);
  m_editStart->setText(QString::number(startFloor));
  m_editEnd->setText(QString::number(endFloor));
}

void CDlgDetailPartMode::OnOK() {
  rbui::Ui().Beep();
  // Both floors are read into locals and stored only after both exchanges succeed. If the start
  // floor reads well but the end floor fails, the dialog stays open and neither member has
  // changed.
  std::int32_t start = m_nStartFloor, end = m_nEndFloor;
  if (!ExchangeInt(m_editStart, start) || !ExchangeInt(m_editEnd, end)) return;
  m_nPrint = m_radioNoPrint->isChecked() ? 1 : 0;
  m_nStartFloor = start;
  m_nEndFloor = end;
  accept();
}

void CDlgDetailPartMode::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---- mode dialog ----

CDlgDetailOutputMode::CDlgDetailOutputMode(const COutputApp& app, const CDetailOutputMode& mode,
                                           QWidget* parent)
    : rbui::CSettingsDialog(parent), m_app(app), m_mode(mode) {
  setWindowTitle(QStringLiteral("加工明細出力モード設定"));
  auto* pageRow = new QHBoxLayout;
  m_editStartPage = new QLineEdit(this);
  m_editStartPage->setObjectName("edit1016");
  pageRow->addWidget(new QLabel(QStringLiteral("出力開始ページ番号"), this));
  pageRow->addWidget(m_editStartPage);
  m_list = new QTreeWidget(this);
  m_list->setObjectName("list1001");
  m_list->setRootIsDecorated(false);
  // Several rows can be marked at once, but OnEditPart opens the member-kind dialog only for a
  // single one.
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setHeaderLabels({QStringLiteral("対象部位"), QStringLiteral("出力有無"),
                           QStringLiteral("開始階層"), QStringLiteral("終了階層")});
  const int widths[] = {100, 80, 80, 80};
  for (int c = 0; c < 4; ++c) m_list->setColumnWidth(c, widths[c]);
  auto* keys = new QGridLayout;
  m_btnSelectAll = AddKeyButton(keys, 0, 3, "全選択", "F10");
  m_btnClearAll = AddKeyButton(keys, 1, 1068, "全解除", "F9");
  m_btnOK = AddKeyButton(keys, 2, 1, "登録", "F12");
  m_btnCancel = AddKeyButton(keys, 3, 2, "中断", "ESC");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pageRow);
  layout->addWidget(m_list);
  layout->addLayout(keys);
  connect(m_btnSelectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
  connect(m_btnClearAll, &QPushButton::clicked, this, [this] { OnClearAll(); });
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEditPart(); });
  MapKey(Qt::Key_F9, m_btnClearAll);
  MapKey(Qt::Key_F10, m_btnSelectAll);
  MapKey(Qt::Key_F12, m_btnOK);
  MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, m_btnCancel);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
  // Filled from m_mode once the widgets exist; FillList needs m_list in the same way.
  m_editStartPage->setText(QString::number(m_mode.StartPage));
  FillList();
}

// Redraws the three mode columns of one row from m_mode and leaves the name in column 0 alone. The
// row must already be in the list, otherwise nothing happens.
void CDlgDetailOutputMode::ShowRow(int row) {
  QTreeWidgetItem* item = m_list->topLevelItem(row);
  if (item == nullptr) return;
  const CDetailPartMode& m = m_mode.PartModes[static_cast<std::size_t>(row)];
  item->setText(1, m.Print != 0 ? QStringLiteral("有") : QStringLiteral("無"));
  item->setText(2, QString::number(m.StartFloor));
  item->setText(3, QString::number(m.EndFloor));
}

void CDlgDetailOutputMode::FillList() {
  rbui::CWaitCursor wait;
  m_list->clear();
  // Bounded by both sizes: a kind beyond kDetailPartModes has no entry in PartModes to show or
  // edit.
  for (std::size_t i = 0; i < m_app.Parts.size() && i < kDetailPartModes; ++i) {
    // Ends the list instead of skipping the entry. Skipping would shift later rows, so that row 3
    // might show the kind at index 4 while editing PartModes[3].
    if (m_app.Parts[i].PartName.empty()) break;
    // Constructing the item with the tree as its parent appends it as a top-level row, which
    // ShowRow then finds by index. The tree owns it, and clear() deletes it.
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(0, QString::fromStdString(m_app.Parts[i].PartName));
    ShowRow(static_cast<int>(i));
  }
}

// Reached by a double-click or by Enter on the list. No selection gives an error message; several
// selected rows give only the beep and no edit.
void CDlgDetailOutputMode::OnEditPart() {
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  if (selected.isEmpty()) {
    rbui::Ui().MessageBox("選択が不十分です！", "エラー", rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  rbui::Ui().Beep();
  if (selected.size() != 1) return;
  const int row = m_list->indexOfTopLevelItem(selected.front());
  if (row < 0 || row >= kDetailPartModes) return;
  // A reference into the dialog's own copy, so the assignments after the modal run change m_mode
  // directly.
  CDetailPartMode& m = m_mode.PartModes[static_cast<std::size_t>(row)];
  CDlgDetailPartMode dialog(this);
  // The two sides count in opposite directions: Print is 1 for printed, while the radio choice is
  // 0 for 印刷する. A kind with Print 1 opens with choice 0; choosing 印刷しない returns 1, which is stored
  // as Print 0.
  dialog.SetValues(m.Print != 0 ? 0 : 1, m.StartFloor, m.EndFloor);
  if (RunModal(dialog) != QDialog::Accepted) return;
  m.Print = dialog.PrintChoice() == 0 ? 1 : 0;
  m.StartFloor = dialog.StartFloor();
  m.EndFloor = dialog.EndFloor();
  // Redrawing just this row keeps the selection, which a full FillList would drop.
  ShowRow(row);
}

void CDlgDetailOutputMode::OnSelectAll() {
  rbui::Ui().Beep();
  // Sets every entry of PartModes, including those with no row in the list, and leaves the floor
  // ranges as they are. The list selection plays no part.
  for (CDetailPartMode& m : m_mode.PartModes) m.Print = 1;
  FillList();
}

void CDlgDetailOutputMode::OnClearAll() {
  rbui::Ui().Beep();
  for (CDetailPartMode& m : m_mode.PartModes) m.Print = 0;
  FillList();
}

void CDlgDetailOutputMode::OnOK() {
  rbui::Ui().Beep();
  // Read into a local with the limits 1 to kDetailMaxStartPage. If the exchange fails, the dialog
  // stays open and m_mode keeps its earlier page.
  std::int32_t page = m_mode.StartPage;
  if (!ExchangeInt(m_editStartPage, page, 1, kDetailMaxStartPage)) return;
  m_mode.StartPage = page;
  accept();
}

void CDlgDetailOutputMode::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// The list's Enter has to be caught before the base class sees the key, because the constructor
// turned on Enter as a focus move. With the focus elsewhere, Enter goes on to the base class like
// other keys.
bool CDlgDetailOutputMode::HandleKey(QKeyEvent* event) {
  // Enter on the list edits the selected row.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      focusWidget() == m_list) {
    OnEditPart();
    return true;
  }
  return rbui::CSettingsDialog::HandleKey(event);
}
