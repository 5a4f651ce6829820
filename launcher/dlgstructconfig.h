#pragma once
// "　全　体　構　成　登　録": the structure types of the project ("[StructType]") and the way to
// the floor and span registrations, which save their own tables.
#include <array>
#include <string>

#include "launcher/settingsdialog.h"

class QCheckBox;
class QPushButton;

namespace rblaunch {

class CDlgStructConfig : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  CDlgStructConfig(const std::string& projectFolder, QWidget* parent = nullptr);

  void OnFloors();    // button 3, F5
  void OnSpans();     // button 4, F6
  // Button 5, F12: writes the four boxes after asking, then closes (with the cancel result: the
  // opener does not look at it). A write that fails is reported and the dialog stays open.
  void OnRegister();
  void reject() override;  // button 2, Escape

  QCheckBox* Check(int index) const { return m_checks[static_cast<size_t>(index)]; }
  QPushButton* Button(int id) const;

 private:
  std::string m_strProjectFolder;
  std::array<QCheckBox*, 4> m_checks{};
  QPushButton* m_btnRegister;
  QPushButton* m_btnFloors;
  QPushButton* m_btnSpans;
  QPushButton* m_btnCancel;
};

}  // namespace rblaunch
