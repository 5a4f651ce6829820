#pragma once
// " ｽ ﾊ ﾟ ﾝ 登 録": the grid lines of the project in the X and Y directions (51 positions each, a
// name and, from the second position on, the span length in mm), edited in memory and written
// to "[SpanInfo]" only by the register button, all 102 rows in one transaction.
// "スパン登録(詳細)": one grid line.
#include <string>

#include "common/db/settingstables.h"
#include "common/platform/timeofday.h"
#include "launcher/settingsdialog.h"

class QLineEdit;
class QPushButton;

namespace rbui {
class CSettingListCtrl;
}

namespace rblaunch {

class CDlgSpanDetail : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  // The start position (position 0) has no length of its own: its length edit is disabled.
  CDlgSpanDetail(const std::string& label, std::int32_t length, const std::string& name,
                 bool startPosition, QWidget* parent = nullptr);

  void accept() override;  // button 1, F12: the length must be an integer
  void reject() override;

  std::int32_t Length() const { return m_nLength; }
  const std::string& Name() const { return m_strName; }
  QLineEdit* NameEdit() const { return m_editName; }
  QLineEdit* LengthEdit() const { return m_editLength; }

 private:
  std::int32_t m_nLength;
  std::string m_strName;
  QLineEdit* m_editName;
  QLineEdit* m_editLength;
};

class CDlgSpanList : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  CDlgSpanList(const std::string& projectFolder, QWidget* parent = nullptr);

  void OnSwitch();    // button 1094: X <-> Y
  void OnEdit();      // double-click, Enter on the list
  void OnDelete();    // button 3, F8
  void OnRegister();  // button 1, F12
  // Button 2, Escape: after an edit or deletion asks before the changes are dropped.
  void reject() override;

  const CSpanTable& Table() const { return m_table; }
  int Direction() const { return m_nDirection; }
  bool Modified() const { return m_bModified; }
  rbui::CSettingListCtrl* List() const { return m_list; }
  QPushButton* Button(int id) const;

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  void Fill();

  std::string m_strProjectFolder;
  CSpanTable m_table;
  int m_nDirection = 1;  // X
  bool m_bModified = false;
  rbui::CSettingListCtrl* m_list;
  QPushButton* m_btnSwitch;
  QPushButton* m_btnRegister;
  QPushButton* m_btnDelete;
  QPushButton* m_btnCancel;
  rbtime::CKeyGuard m_enterGuard;  // stamped when the dialog is built
};

}  // namespace rblaunch
