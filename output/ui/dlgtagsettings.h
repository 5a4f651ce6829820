#pragma once
// The two settings dialogs of the fabrication tags, opened from the fabrication output screen:
// "絵符印字設定" (the tag form, captions, ruled lines, monochrome, single-sheet margins; stored in
// "[PrintMarkDetail]" of the control database, one setting for the installation) and
// "絵 符 カ ラ ー 設 定" (a colour per size, per grade and for the site name; stored in
// "[PrintMarkRGB]" of the project). Each stores on 登録 (F12) after its question; a store that
// fails is reported and the dialog stays open with what was chosen. 中断 (ESC) closes without
// storing.
#include <array>
#include <string>

#include "common/db/fabtagtables.h"
#include "common/ui/settingsdialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgTagPrintSetting : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  // `programFolder` holds the control database the setting is stored in. `loadFault`: the
  // stored setting could not be read (kMsgSettingUnreadable); it is told as the dialog opens,
  // and 登録 stores nothing over it (rbui::CSettingsDialog::TellLoadFault).
  CDlgTagPrintSetting(const CTagPrintSetting& setting, const std::string& programFolder,
                      QWidget* parent = nullptr, const std::string& loadFault = {});

  // The setting as handed in (margins below 0 as 0) or, after 登録, as stored.
  const CTagPrintSetting& Setting() const { return m_setting; }
  int Form() const;  // the checked form, -1 for none

  void OnOK();
  void OnFormClicked(int form);
  void OnMonochromeClicked();

  QRadioButton* m_radioForm[3];  // 2044 連票形式A, 2045 連票形式B, 1987 単票形式
  QCheckBox* m_checkRuled;       // 1030 罫線印字
  QCheckBox* m_checkCaptions;    // 1031 題目印字
  QCheckBox* m_checkMono;        // 1032 モノクロ印字
  QLineEdit* m_editTop;          // 1033 上マージン (0.1 mm)
  QLineEdit* m_editLeft;         // 1034 左マージン
  QPushButton* m_btnOK;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;

 private:
  // Form A takes neither captions, ruled lines nor margins.
  void ShowFormOptions(bool formA);

  CTagPrintSetting m_setting;
  std::string m_programFolder;
  QButtonGroup* m_formGroup;
};

class CDlgTagColor : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  // `projectFolder` holds the project database the colours are stored in; `loadFault` as
  // CDlgTagPrintSetting's.
  CDlgTagColor(const CTagColorSet& colors, const std::string& projectFolder,
               QWidget* parent = nullptr, const std::string& loadFault = {});

  const CTagColorSet& Colors() const { return m_colors; }

  void OnOK();

  // 1035..1046 by size D10..D51, 1047..1051 by grade SD295A..SD490, 1052 the site name.
  std::array<QComboBox*, 18> m_lists{};
  QPushButton* m_btnOK;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;

 private:
  // The colour-set entry each list edits.
  static int EntryOfList(int list);

  CTagColorSet m_colors;
  std::string m_projectFolder;
};
