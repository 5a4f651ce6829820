#pragma once
// "zizoz ( トップメニュー )": the launcher's main window. Shows the current project's header,
// starts the project-selection and project-information programs and opens the menus.
#include <QTimer>
#include <map>

#include "common/ui/suitedialog.h"
#include "launcher/topmenulogic.h"

class QLineEdit;
class QPushButton;

namespace rblaunch {

class CDlgTopMenu : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgTopMenu(CLauncherApp& app, QWidget* parent = nullptr);

  void OnProjectSelect();  // 1000, F3
  void OnEntryMenu();      // 1011, F5
  void OnCalcMenu();       // 1012, F6
  void OnAuxMenu();        // 1013, F7
  void OnSiteProfile();    // 1009, F9
  void OnSupportInfo();    // 1014, F10
  // Exit (button 2, Escape) after "終了していいですか？"; programs started go on running.
  void reject() override;
  // A second copy of the launcher asked this one to come forward.
  void Raise();
  // Applies a pending refresh now (normally a short poll does it).
  void Refresh();

  QPushButton* Button(int id) const { return m_buttons.at(id); }
  QLineEdit* Edit(int id) const { return m_edits.at(id); }
  CTopMenuLogic& Logic() { return m_logic; }

 private:
  void UpdateDisplay();
  // The running check of the top menu, showing a refresh that it applied on the way.
  bool Busy();

  CLauncherApp& m_app;
  CTopMenuLogic m_logic;
  QTimer m_poll;
  std::map<int, QPushButton*> m_buttons;
  std::map<int, QLineEdit*> m_edits;
};

}  // namespace rblaunch
