/*
 * Edits one name held in a project database. The constructor reads it and fills the field before
 * reporting any load fault, and OnOK takes the field's text, asks for confirmation and writes it.
 * The member behind Name() follows the database only after a successful write, while SetName
 * changes the member and the field without storing anything.
 */
#include "common/ui/dlgchargename.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/dbexception.h"
#include "common/db/fabtagtables.h"
#include "common/platform/uiservices.h"

namespace rbui {

namespace {
constexpr std::size_t kNameMaxBytes = 255;  // the column's width
}

CDlgChargeName::CDlgChargeName(const std::string& projectFolder, QWidget* parent)
    : CSettingsDialog(parent), m_projectFolder(projectFolder) {
  setWindowTitle(QStringLiteral("担当者登録"));
  std::string loadFault;
  {
    // The record object lives only in this block, so it is gone before the dialog is shown; OnOK
    // opens its own.
    CCtrlDBChargeName rs;
    rs.m_strFolder = m_projectFolder;
    m_name = rs.GetChargeName(&loadFault);
  }
  m_editName = new QLineEdit(this);
  m_editName->setObjectName("edit1044");
  m_editName->setMinimumWidth(240);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("担当者"), this));
  nameRow->addWidget(m_editName);

  auto* keys = new QGridLayout;
  m_btnOK = AddKeyButton(keys, 0, 1, "登録", "F12");
  m_btnCancel = AddKeyButton(keys, 1, 2, "中断", "ESC");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(nameRow);
  layout->addLayout(keys);

  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  MapKey(Qt::Key_F12, [this] { OnOK(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  m_editName->setText(QString::fromStdString(m_name));
  // A stored name that could not be read is told; the empty field is never stored over it.
  TellLoadFault(loadFault);
}

void CDlgChargeName::reject() {
  Ui().Beep();
  QDialog::reject();
}

void CDlgChargeName::SetName(const std::string& name) {
  m_name = name;
  m_editName->setText(QString::fromStdString(name));
}

void CDlgChargeName::OnOK() {
  std::string name;
  // Read into a local, so refused text leaves m_name as it was.
  if (!ExchangeText(m_editName, name, kNameMaxBytes)) return;
  const bool stored = AskAndRegister(kCaptionConfirm, [&] {
    CCtrlDBChargeName rs;
    rs.m_strFolder = m_projectFolder;
    // A false result is thrown as an exception, so that AskAndRegister does not take a failed
    // write for a stored name.
    if (!rs.SetChargeName(name)) throw CDBException("[ChargeName] not written");
  });
  if (!stored) return;  // declined, or not written (reported): the dialog stays open
  m_name = name;
  accept();
}

}  // namespace rbui
