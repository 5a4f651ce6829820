#pragma once
// "　一　般　仕　様　登　録": the project's general bar specification, the one row of
// "[MethodGeneral]": the standard specification, the grade of up to four diameter ranges and the
// joint specification; " 圧 接 詳 細 設 定": the member kinds whose main bars are pressure-welded.
#include <array>
#include <string>

#include "common/db/settingstables.h"
#include "common/platform/timeofday.h"
#include "launcher/launcherapp.h"
#include "launcher/projectsettings.h"
#include "launcher/settingsdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rblaunch {

class CDlgWeldJointSpec : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  using CValues = std::array<std::int32_t, kJointPartCount>;
  explicit CDlgWeldJointSpec(const CValues& values, QWidget* parent = nullptr);

  void accept() override;  // button 1, F12
  void reject() override;  // button 2, Escape
  const CValues& Values() const { return m_values; }
  QCheckBox* Check(int index) const { return m_checks[static_cast<size_t>(index)]; }

 private:
  CValues m_values;
  std::array<QCheckBox*, kJointPartCount> m_checks{};
};

class CDlgGeneralSpec : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  // The grade names come from the program folder, the record from the project folder; the
  // member-specific settings menu starts its programs from the program folder.
  explicit CDlgGeneralSpec(CLauncherApp& app, QWidget* parent = nullptr);

  void OnWeldDetail();  // button 1037
  void OnMemberSpec();  // button 1104, F6
  // Button 3, F12: validates, asks, writes and closes; a failed write is reported and the dialog
  // stays open.
  void OnRegister();
  void reject() override;  // button 2, Escape: closes without saving

  // Leaving one of the two diameter edits of a range: an empty range (0 ~ 0) loses its grade.
  void OnRangeLeft(int range);

  const CMethodGeneralBlock& Record() const { return m_record; }
  QLineEdit* RangeEdit(int range, int end) const { return m_range[range][end]; }
  QComboBox* GradeList(int range) const { return m_grades[static_cast<size_t>(range)]; }
  QComboBox* StandardList() const { return m_standard; }
  QLineEdit* JointSizeEdit() const { return m_jointSize; }
  QRadioButton* LapOnly() const { return m_lapOnly; }
  QRadioButton* Welded() const { return m_welded; }
  QPushButton* Button(int id) const;

 protected:
  bool HandleKey(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Reads entries 0..14 from the controls into `values`; false (with the standard message) when
  // a diameter is not an integer from 0 to 51.
  bool ReadControls(CMethodGeneralBlock& values);
  void ShowValues(const CMethodGeneralBlock& values);

  CLauncherApp& m_app;
  CMethodGeneralBlock m_record;
  QComboBox* m_standard;
  QLineEdit* m_range[kSizeRangeCount][2];
  std::array<QComboBox*, kSizeRangeCount> m_grades{};
  QRadioButton* m_lapOnly;
  QRadioButton* m_welded;
  QLineEdit* m_jointSize;
  QPushButton* m_btnWeld;
  QPushButton* m_btnRegister;
  QPushButton* m_btnMember;
  QPushButton* m_btnCancel;
  rbtime::CKeyGuard m_enterGuard;  // stamped when the dialog is built
  bool m_bRangeCheckPending = false;
  bool m_bCheckingRange = false;
};

}  // namespace rblaunch
