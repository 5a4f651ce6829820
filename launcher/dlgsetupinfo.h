#pragma once
// "セットアップ情報": what a support person needs to know about the installation, listed and
// printed on one page, with the three master-update programs. "サポート情報": a picture only.
#include <string>
#include <vector>

#include "common/ui/suitedialog.h"
#include "common/platform/childstarter.h"
#include "launcher/launcherapp.h"
#include "launcher/setupinfo.h"

class QPushButton;

namespace rbui {
class CSettingListCtrl;
}

namespace rblaunch {

class CDlgSetupInfo : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgSetupInfo(CLauncherApp& app, QWidget* parent = nullptr);

  void FillList();
  // Button 1103, F11: "印刷しますか？", then one portrait page.
  void OnPrint();
  // Buttons 1104, 1106, 1105: the master-update programs.
  void OnUpdate(const char* program);
  // Button 2, Escape: ignored while an update program started here runs.
  void reject() override;

  const std::vector<CSetupInfoRow>& Rows() const { return m_rows; }
  rbui::CSettingListCtrl* List() const { return m_list; }
  CChildSlot& Child() { return m_child; }
  QPushButton* Button(int id) const;

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  CLauncherApp& m_app;
  CChildSlot m_child;
  std::vector<CSetupInfoRow> m_rows;
  rbui::CSettingListCtrl* m_list;
  QPushButton* m_btnGrade;
  QPushButton* m_btnDiameter;
  QPushButton* m_btnKind;
  QPushButton* m_btnPrint;
  QPushButton* m_btnCancel;
};

class CDlgSupportInfo : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgSupportInfo(QWidget* parent = nullptr);
};

}  // namespace rblaunch
