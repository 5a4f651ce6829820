#pragma once
// "　初　期　化": the choice of a full initialisation (the project database replaced by the
// template) or a partial one (chosen groups of tables emptied), run by rbinit.
#include <array>

#include "launcher/launcherapp.h"
#include "launcher/projectinit.h"
#include "launcher/settingsdialog.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace rblaunch {

class CDlgInitialize : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgInitialize(CLauncherApp& app, QWidget* parent = nullptr);

  void OnFull();     // 1016: the five boxes are disabled, their ticks kept
  void OnPartial();  // 1017: the five boxes are enabled
  // Button 3, F12. After a full initialisation the top menu re-reads the project header when
  // the registration menu closes. The dialog stays open.
  rbinit::EInitResult OnExecute();
  void reject() override;  // button 2, Escape

  QRadioButton* FullChoice() const { return m_full; }
  QRadioButton* PartialChoice() const { return m_partial; }
  QCheckBox* Target(int group) const { return m_targets[static_cast<size_t>(group)]; }
  QPushButton* Button(int id) const {
    return id == 3 ? m_btnExecute : id == 2 ? m_btnCancel : nullptr;
  }

 private:
  CLauncherApp& m_app;
  QRadioButton* m_full;
  QRadioButton* m_partial;
  std::array<QCheckBox*, rbinit::kGroupCount> m_targets{};
  QPushButton* m_btnExecute;
  QPushButton* m_btnCancel;
};

}  // namespace rblaunch
