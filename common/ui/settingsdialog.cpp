/*
 * Gives settings dialogs their common steps: running a sub-dialog, building a button with its key
 * label, and storing data after a question. A load fault told earlier blocks the storing step,
 * which checks for it before it asks anything.
 */
#include "common/ui/settingsdialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "common/db/dbexception.h"
#include "common/platform/uiservices.h"

namespace rbui {

CSettingsDialog::CSettingsDialog(QWidget* parent) : CSuiteDialog(parent) {}

int CSettingsDialog::RunModal(QDialog& dialog) {
  return m_runModal ? m_runModal(dialog) : dialog.exec();
}

QPushButton* CSettingsDialog::AddKeyButton(QGridLayout* row, int column, int id,
                                           const char* text, const char* key) {
  auto* button = new QPushButton(QString::fromUtf8(text), this);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  row->addWidget(button, 0, column);
  auto* label = new QLabel(QString::fromUtf8(key), this);
  label->setAlignment(Qt::AlignCenter);
  row->addWidget(label, 1, column);
  return button;
}

void CSettingsDialog::ReportRegisterFailed() {
  Ui().MessageBox(kMsgRegisterFailed, kCaptionError, Buttons::Ok,
                        Icon::Error);
}

void CSettingsDialog::TellLoadFault(const std::string& fault) {
  if (fault.empty()) return;
  // Recorded before the box opens, so the block on storing is already in force while the message
  // is showing.
  KeepLoadFault(fault);
  Ui().MessageBox(fault, kCaptionError, Buttons::Ok, Icon::Error);
}

bool CSettingsDialog::AskAndRegister(const char* caption, const std::function<void()>& write) {
  // What the dialog shows in place of a setting it could not read is never stored over it.
  if (TellIfLoadFailed()) return false;
  if (Ui().MessageBox(kMsgRegisterAsk, caption, Buttons::YesNo,
                            Icon::Question) != Answer::Yes)
    return false;
  Ui().Beep();
  try {
    // Lives only inside the try block, so it is destroyed before the handler opens the error box.
    // Exceptions other than CDBException pass on to the caller.
    CWaitCursor wait;
    write();
  } catch (const CDBException&) {
    ReportRegisterFailed();
    return false;
  }
  return true;
}

}  // namespace rbui
