#include "launcher/settingsdialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "launcher/launcherapp.h"
#include "launcher/projectsettings.h"

namespace rblaunch {

CSettingsDialog::CSettingsDialog(QWidget* parent) : rbui::CSuiteDialog(parent) {}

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
  rbui::Ui().MessageBox(kMsgRegisterFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                        rbui::Icon::Error);
}

bool CSettingsDialog::AskAndRegister(const char* caption, const std::function<void()>& write) {
  if (rbui::Ui().MessageBox(kMsgRegisterAsk, caption, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return false;
  rbui::Ui().Beep();
  try {
    rbui::CWaitCursor wait;
    write();
  } catch (const CDBException&) {
    ReportRegisterFailed();
    return false;
  }
  return true;
}

int RowToEdit(const rbui::CSettingListCtrl& list) {
  const std::vector<int> rows = list.SelectedRows();
  if (rows.empty()) {
    rbui::Ui().MessageBox(rbui::kMsgSelectionIncomplete, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return -1;
  }
  rbui::Ui().Beep();
  return rows.size() == 1 ? rows.front() : -1;
}

std::vector<int> RowsToDelete(const rbui::CSettingListCtrl& list) {
  std::vector<int> rows = list.SelectedRows();
  if (rows.empty()) {
    rbui::Ui().MessageBox("選択が不十分です。", kLauncherName, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return {};
  }
  if (rbui::Ui().MessageBox("一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、"
                            "登録して下さい。\n削除しますか？",
                            kLauncherName, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return {};
  return rows;
}

}  // namespace rblaunch
