/*
 * Runs the OK and cancel sequences shared by the small footing dialogs. accept calls the derived
 * dialog's StoreFields, CheckFields and Commit in that order with the question before Commit, so
 * Commit works on values that were read, checked and confirmed.
 */
#include "sections/ui/dlgbasesubdialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "common/platform/uiservices.h"

int RunBaseModal(const BaseModalRunner& run, QDialog& dialog) {
  return run ? run(dialog) : dialog.exec();
}

CDlgBaseSubDialog::CDlgBaseSubDialog(ECancelBeep cancelBeep, EOkBeep okBeep, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_cancelBeep(cancelBeep), m_okBeep(okBeep) {
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, [this] { accept(); });
  SetEnterMovesFocus(true);
  StampKeyTime();
}

void CDlgBaseSubDialog::accept() {
  // The short-circuit matters: CheckFields tests what StoreFields has just read, so it is skipped
  // after a refused field.
  if (!StoreFields() || !CheckFields()) return;
  if (!rbui::AskYesNo(kMsgBaseRegisterAsk)) return;
  if (m_okBeep == EOkBeep::AfterYes) rbui::Ui().Beep();
  Commit();
  rbui::CSuiteDialog::accept();
}

void CDlgBaseSubDialog::reject() {
  // With BeforeAsking the beep has sounded even if the answer is No; AfterYes keeps a No silent.
  if (m_cancelBeep == ECancelBeep::BeforeAsking) rbui::Ui().Beep();
  if (!rbui::AskYesNo(kMsgBaseCancelAsk)) return;
  if (m_cancelBeep == ECancelBeep::AfterYes) rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}

QHBoxLayout* CDlgBaseSubDialog::MakeOkCancelRow() {
  auto* row = new QHBoxLayout;
  QPushButton* ok = MakeButton(1, "登録 (F12)");
  QPushButton* cancel = MakeButton(2, "中断 (ESC)");
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &CDlgBaseSubDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgBaseSubDialog::reject);
  return row;
}
