/*
 * Provides the common frame of the list dialogs and their one-row detail dialogs. A derived list
 * dialog calls AddListAndButtons once to create the list and its buttons; clicks, mapped keys,
 * double-clicks and Enter then end in its OnRegister, OnDelete and OnEdit. A derived detail dialog
 * gets the label and name rows from the constructor, adds its own rows to m_grid and finishes with
 * AddButtons. RowToEdit and RowsToDelete turn the list's selection into rows to work on and do the
 * talking with the user.
 */
#include "launcher/settingsdialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "launcher/launcherapp.h"

namespace rblaunch {

int RowToEdit(const rbui::CSettingListCtrl& list) {
  const std::vector<int> rows = list.SelectedRows();
  if (rows.empty()) {
    rbui::Ui().MessageBox(rbui::kMsgSelectionIncomplete, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return -1;
  }
  rbui::Ui().Beep();
  // Several selected rows give -1 with no message, so a caller must treat -1 as nothing to edit
  // and not report it again.
  return rows.size() == 1 ? rows.front() : -1;
}

std::vector<int> RowsToDelete(const rbui::CSettingListCtrl& list) {
  std::vector<int> rows = list.SelectedRows();
  if (rows.empty()) {
    rbui::Ui().MessageBox("選択が不十分です。", kLauncherTitle, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return {};
  }
  // The question comes before anything is changed; an answer other than Yes returns the same empty
  // result as no selection, so callers need only loop over the rows.
  if (rbui::Ui().MessageBox("一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、"
                            "登録して下さい。\n削除しますか？",
                            kLauncherTitle, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return {};
  return rows;
}

// ---- list ----

CSettingListDialog::CSettingListDialog(QWidget* parent) : CSettingsDialog(parent) {}

// Has to run before the dialog handles keys, because HandleKey dereferences m_list and the members
// set here are null until then.
void CSettingListDialog::AddListAndButtons(QVBoxLayout* layout,
                                           const std::vector<rbui::CListColumn>& columns,
                                           int minimumWidth) {
  m_list = new rbui::CSettingListCtrl(this);
  m_list->setObjectName(QStringLiteral("list1096"));
  m_list->InsertColumns(columns);
  m_list->SetSingleSelection(false);
  m_list->setMinimumSize(minimumWidth, 360);
  // Stretch 1 gives the list the spare height when the dialog grows; the button row keeps its own.
  layout->addWidget(m_list, 1);

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnRegister = AddKeyButton(buttons, 0, 1, "登録", "F12");
  m_btnDelete = AddKeyButton(buttons, 1, 3, "削除", "F8");
  m_btnCancel = AddKeyButton(buttons, 2, 2, "中断", "ESC");
  // The handlers are virtual, so these connections reach the derived dialog's versions.
  connect(m_btnRegister, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_btnCancel, &QPushButton::clicked, this, &CSettingListDialog::reject);
  connect(m_list, &rbui::CSettingListCtrl::DoubleClicked, this, [this] { OnEdit(); });

  SetFunctionKeyGuard(EKeyGuard::FromOpen);
  MapKey(Qt::Key_F8, m_btnDelete);
  MapKey(Qt::Key_F12, m_btnRegister);
}

QPushButton* CSettingListDialog::Button(int id) const {
  switch (id) {
    case 1: return m_btnRegister;
    case 2: return m_btnCancel;
    case 3: return m_btnDelete;
  }
  return nullptr;
}

void CSettingListDialog::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

// The Enter handling is offered the event first, and the base class sees only what it did not
// take. Enter on the list is thereby able to edit a row instead of moving the focus.
bool CSettingListDialog::HandleKey(QKeyEvent* event) {
  if (rbui::HandleListEnter(
          event, *m_list, m_enterGuard, {m_btnRegister, m_btnCancel}, [this] { OnEdit(); },
          [this](bool next) { MoveEnterFocus(next); }))
    return true;
  return CSettingsDialog::HandleKey(event);
}

// ---- detail ----

CSettingDetailDialog::CSettingDetailDialog(const char* title, const std::string& label,
                                           const char* nameCaption, const std::string& name,
                                           QWidget* parent)
    : CSettingsDialog(parent) {
  setWindowTitle(QString::fromUtf8(title));
  m_layout = new QVBoxLayout(this);
  m_grid = new QGridLayout;
  // The grid is placed in the layout now, so the buttons added later stay beneath it. Rows 0 and 1
  // are taken below; a derived dialog continues from row 2.
  m_layout->addLayout(m_grid);
  auto* editLabel = new QLineEdit(QString::fromStdString(label), this);
  editLabel->setObjectName(QStringLiteral("edit1097"));
  editLabel->setReadOnly(true);
  m_editName = new QLineEdit(QString::fromStdString(name), this);
  m_editName->setObjectName(QStringLiteral("edit1099"));
  m_grid->addWidget(new QLabel(QStringLiteral("項目"), this), 0, 0);
  m_grid->addWidget(editLabel, 0, 1);
  m_grid->addWidget(new QLabel(QString::fromUtf8(nameCaption), this), 1, 0);
  m_grid->addWidget(m_editName, 1, 1);
}

// The constant false lets a check end with a return of this call, leaving the dialog open for a
// correction.
bool CSettingDetailDialog::RefuseValue(QLineEdit* field, const std::string& message) {
  rbui::Ui().MessageBox(message, rbui::kCaptionInputError, rbui::Buttons::Ok,
                        rbui::Icon::Warning);
  field->setFocus();
  field->selectAll();
  return false;
}

void CSettingDetailDialog::AddButtons() {
  auto* buttons = new QGridLayout;
  m_layout->addLayout(buttons);
  QPushButton* ok = AddKeyButton(buttons, 0, 1, "登録", "F12");
  QPushButton* cancel = AddKeyButton(buttons, 1, 2, "中断", "ESC");
  connect(ok, &QPushButton::clicked, this, &CSettingDetailDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &CSettingDetailDialog::reject);

  SetFunctionKeyGuard(EKeyGuard::FromOpen);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, ok);
  SetEnterMovesFocus(true);
  m_editName->setFocus();
}

void CSettingDetailDialog::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

}  // namespace rblaunch
