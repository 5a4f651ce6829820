/*
 * Runs the window in which a user chooses, registers, copies and deletes project folders.
 * RunProjectPicker checks the control database before it builds the dialog, and exec() fills the
 * list later, from a timer. A click or mapped key reaches a handler, which may ask a sub-dialog
 * through RunModal, then passes the request to m_selector and redraws with ShowRows. The list
 * control holds just texts: a selected row number is a position in m_selector.Rows(), so changed
 * rows must be redrawn before the next selection is read.
 */
#include "picker/dlgprojectselect.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/db/startcheck.h"
#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "picker/dlgnewfolder.h"
#include "picker/dlgpreinstall.h"
#include "picker/dlgprojectcopy.h"
#include "picker/dlgsearchsort.h"

namespace {

// Seven filled columns, then eight narrow empty ones.
std::vector<rbui::CListColumn> ProjectColumns() {
  // The order must match ProjectRowTexts, which supplies its texts by position. The site name is
  // third and so column 2, the value of kProjectColumnSite that ShowRows fits; moving it means
  // changing all three places.
  std::vector<rbui::CListColumn> columns = {
      {"通番", 40, Qt::AlignLeft},      {"登録番号", 50, Qt::AlignRight},
      {"物件名称", 350, Qt::AlignLeft}, {"建設会社", 150, Qt::AlignLeft},
      {"施工会社", 150, Qt::AlignLeft}, {"積算会社", 150, Qt::AlignLeft},
      {"作業階層", 300, Qt::AlignLeft},
  };
  for (int i = 0; i < 8; ++i) columns.push_back({"", 10, Qt::AlignLeft});
  return columns;
}

}  // namespace

CDlgProjectSelect::CDlgProjectSelect(const std::string& programFolder, QWidget* parent)
    : CSuiteDialog(parent), m_selector(programFolder) {
  setWindowTitle(QStringLiteral(" 物 件 選 択"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("編集する物件を選択して下さい。"), this));
  m_list = new rbui::CSettingListCtrl(this);
  m_list->InsertColumns(ProjectColumns());
  m_list->SetSingleSelection(true);
  m_list->setMinimumSize(900, 320);
  layout->addWidget(m_list, 1);

  // Each button with the key that presses it underneath.
  auto* buttons = new QGridLayout;
  int column = 0;
  // column is captured by reference, so a call puts its button into the next free grid column:
  // 新規登録 gets 0, 複写 gets 1. The key text is just a label; MapKey below makes the key work, so
  // change both together.
  auto addButton = [&](const char* text, const char* key) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    buttons->addWidget(button, 0, column);
    auto* label = new QLabel(QString::fromUtf8(key), this);
    label->setAlignment(Qt::AlignCenter);
    buttons->addWidget(label, 1, column);
    ++column;
    return button;
  };
  m_btnNew = addButton("新規登録", "F3");
  m_btnCopy = addButton("複写", "F6");
  m_btnDelete = addButton("削除", "F8");
  m_btnSort = addButton("並替", "F9");
  m_btnFilter = addButton("絞込", "F10");
  m_btnDeleteAll = addButton("全削除", "F11");
  m_btnSelect = addButton("選択決定", "F12");
  m_btnCancel = addButton("中断", "ESC");
  layout->addLayout(buttons);

  connect(m_btnNew, &QPushButton::clicked, this, &CDlgProjectSelect::OnNew);
  connect(m_btnCopy, &QPushButton::clicked, this, &CDlgProjectSelect::OnCopy);
  connect(m_btnDelete, &QPushButton::clicked, this, &CDlgProjectSelect::OnDelete);
  connect(m_btnSort, &QPushButton::clicked, this, &CDlgProjectSelect::OnSort);
  connect(m_btnFilter, &QPushButton::clicked, this, &CDlgProjectSelect::OnFilter);
  connect(m_btnDeleteAll, &QPushButton::clicked, this, &CDlgProjectSelect::OnDeleteAll);
  connect(m_btnSelect, &QPushButton::clicked, this, &CDlgProjectSelect::OnSelect);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgProjectSelect::reject);
  connect(m_list, &rbui::CSettingListCtrl::DoubleClicked, this, &CDlgProjectSelect::OnSelect);

  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
  MapKey(Qt::Key_F3, m_btnNew);
  MapKey(Qt::Key_F6, m_btnCopy);
  MapKey(Qt::Key_F8, m_btnDelete);
  MapKey(Qt::Key_F9, m_btnSort);
  MapKey(Qt::Key_F10, m_btnFilter);
  MapKey(Qt::Key_F11, m_btnDeleteAll);
  MapKey(Qt::Key_F12, m_btnSelect);
}

CDlgProjectSelect::~CDlgProjectSelect() = default;

int RunProjectPicker(const std::string& programFolder,
                     const std::function<int(CDlgProjectSelect&)>& show) {
  if (!rbdb::ControlDatabaseUsable(programFolder, kPickerName)) return rbapp::kExitStartFailed;
  // A control database that can be read but not saved (read-only) is told before anything is
  // chosen; the list still opens for viewing.
  rbdb::TellIfControlCannotBeSaved(programFolder);
  CDlgProjectSelect dialog(programFolder);
  if (show)
    show(dialog);
  else
    dialog.exec();
  return 0;
}

int CDlgProjectSelect::RunModal(QDialog& dialog) {
  return m_runModal ? m_runModal(dialog) : dialog.exec();
}

void CDlgProjectSelect::Initialize() {
  if (m_initialized) return;
  // Set before the work, so that the timer of exec() after a test's own call, or a call made while
  // the pre-installation dialog is open, does nothing.
  m_initialized = true;
  FillList();
  if (m_selector.NeedsPreinstall()) {
    CDlgPreinstall preinstall(m_selector, this);
    // The rows were read before the folders were registered, so an accepted pre-installation needs
    // FillList and not just ShowRows.
    if (RunModal(preinstall) == QDialog::Accepted) FillList();
  }
}

int CDlgProjectSelect::exec() {
  // The list is filled, and the pre-installation offered, once the dialog is on the screen: the
  // pre-installation then opens centred on it (it opened at the top left of the screen).
  QTimer::singleShot(0, this, [this] { Initialize(); });
  return CSuiteDialog::exec();
}

void CDlgProjectSelect::FillList() {
  m_selector.FillList();
  ShowRows();
}

// Copies the selector's present rows to the control in their order and does not ask it to read
// again; FillList does that first.
void CDlgProjectSelect::ShowRows() {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(m_selector.Rows().size());
  for (const auto& row : m_selector.Rows()) rows.push_back(ProjectRowTexts(row));
  m_list->Fill(rows);
  m_list->FitColumn(kProjectColumnSite);
}

void CDlgProjectSelect::OnSelect() {
  if (m_selector.Select(m_list->SelectedRows())) accept();
}

void CDlgProjectSelect::reject() {
  if (m_selector.ConfirmCancel()) CSuiteDialog::reject();
}

void CDlgProjectSelect::OnNew() {
  rbui::Ui().Beep();
  CDlgNewFolder dialog(m_selector.ProgramFolder(), this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  if (m_selector.Register(dialog.Folder(), dialog.CopyOption() != 0)) ShowRows();
}

// Both indexes that come back count from 0 in the order of folders, which is the order of Rows():
// the second listed project is 1. They start at -1, before a choice is made. Rows() must keep its
// order from here until Copy is called.
void CDlgProjectSelect::OnCopy() {
  rbui::Ui().Beep();
  std::vector<std::string> folders;
  for (const auto& row : m_selector.Rows()) folders.push_back(row.FolderName);
  CDlgProjectCopy dialog(folders, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  if (m_selector.Copy(dialog.SourceIndex(), dialog.TargetIndex())) ShowRows();
}

void CDlgProjectSelect::OnDelete() {
  if (m_selector.Delete(m_list->SelectedRows())) ShowRows();
}

void CDlgProjectSelect::OnDeleteAll() {
  if (m_selector.DeleteAll()) ShowRows();
}

void CDlgProjectSelect::OnFilter() {
  rbui::Ui().Beep();
  // The dialog works on Settings() by reference, so ApplyFilter needs no arguments but must come
  // after RunModal. A cancelled dialog leaves the shown rows alone.
  CDlg_Search dialog(m_selector.Settings(), this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  m_selector.ApplyFilter();
  ShowRows();
}

void CDlgProjectSelect::OnSort() {
  rbui::Ui().Beep();
  CDlg_Sort dialog(m_selector.Settings(), this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  m_selector.ApplySort();
  ShowRows();
}

// Enter on the list is tried before the base class, because here it leads to OnSelect or moves the
// focus. Events that HandleListEnter leaves alone go on to CSuiteDialog.
bool CDlgProjectSelect::HandleKey(QKeyEvent* event) {
  if (rbui::HandleListEnter(
          event, *m_list, m_keyGuard, {m_btnSelect, m_btnCancel}, [this] { OnSelect(); },
          [this](bool next) { MoveEnterFocus(next); }))
    return true;
  return CSuiteDialog::HandleKey(event);
}
