/*
 * Builds the common frame of a tool's opening dialog and handles its abort. The run button leads
 * to the tool's own OnRun; the abort button and the reject override both end in AbortOnConfirm.
 */
#include "common/ui/tooldialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"

namespace rbui {

void AbortOnConfirm(QDialog& dialog) {
  if (Ui().MessageBox("中断しますか？", "確認", Buttons::YesNo, Icon::Question) != Answer::Yes)
    return;
  Ui().Beep();
  // The qualified call bypasses the virtual reject, which CToolConditionDialog overrides to call
  // this function: through it a yes would only ask the question again.
  dialog.QDialog::reject();
}

void CToolConditionDialog::BuildFrame(const std::string& folder, const std::string& site,
                                      QGroupBox* conditions) {
  m_editFolder = new QLineEdit(QString::fromStdString(folder));
  m_editFolder->setReadOnly(true);
  m_editSite = new QLineEdit(QString::fromStdString(site));
  m_editSite->setReadOnly(true);
  m_btnRun = new QPushButton("実行(F10)");
  m_btnAbort = new QPushButton("中断(ESC)");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_btnRun);
  buttons->addWidget(m_btnAbort);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_editFolder);
  layout->addWidget(m_editSite);
  layout->addWidget(conditions);
  layout->addLayout(buttons);

  // The lambda resolves the pure virtual OnRun at the click, after the tool's constructor has
  // finished.
  connect(m_btnRun, &QPushButton::clicked, this, [this] { OnRun(); });
  connect(m_btnAbort, &QPushButton::clicked, this, [this] { OnAbort(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F10, m_btnRun);
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  SetEnterMovesFocus(true);
}

}  // namespace rbui
