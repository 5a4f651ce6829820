#pragma once
// " ｽ ﾊ ﾟ ﾝ 登 録": the grid lines of the project in the X and Y directions (51 positions each, a
// name and, from the second position on, the span length in mm), edited in memory and written
// to "[SpanInfo]" only by the register button, all 102 rows in one transaction.
// "スパン登録(詳細)": one grid line.
#include <string>

#include "common/db/settingstables.h"
#include "launcher/settingsdialog.h"

class QLineEdit;
class QPushButton;

namespace rblaunch {

class CDlgSpanDetail : public CSettingDetailDialog {
  Q_OBJECT

 public:
  // The start position (position 0) has no length of its own: its length edit is disabled.
  CDlgSpanDetail(const std::string& label, std::int32_t length, const std::string& name,
                 bool startPosition, QWidget* parent = nullptr);

  // Button 1, F12: the length must be an integer of 0..100,000 mm (CheckSpanLength).
  void accept() override;

  std::int32_t Length() const { return m_nLength; }
  const std::string& Name() const { return m_strName; }
  QLineEdit* LengthEdit() const { return m_editLength; }

 private:
  std::int32_t m_nLength;
  std::string m_strName;
  std::string m_strLabel;
  bool m_bStart;
  QLineEdit* m_editLength;
};

class CDlgSpanList : public CSettingListDialog {
  Q_OBJECT

 public:
  CDlgSpanList(const std::string& projectFolder, QWidget* parent = nullptr);

  void OnSwitch();             // button 1094: X <-> Y
  void OnEdit() override;      // double-click, Enter on the list
  void OnDelete() override;    // button 3, F8
  void OnRegister() override;  // button 1, F12
  // Button 2, Escape: after an edit or deletion asks before the changes are dropped.
  void reject() override;

  const CSpanTable& Table() const { return m_table; }
  int Direction() const { return m_nDirection; }
  bool Modified() const { return m_bModified; }
  QPushButton* Button(int id) const;  // 1, 2, 3 or 1094

 private:
  void Fill();

  std::string m_strProjectFolder;
  CSpanTable m_table;
  int m_nDirection = 1;  // X
  bool m_bModified = false;
  QPushButton* m_btnSwitch;
};

}  // namespace rblaunch
