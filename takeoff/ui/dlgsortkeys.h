#pragma once
// The sort-key dialog "仕分基準設定": seven priorities of the order in which quantity output and
// the export read the take-off results back, each a key (member kind, floor, grade, size, shape,
// cut length, stock length) and a direction, kept in "[AmountLoadMode]" of the project. 解除
// leaves a priority out; 登録 (F12) stores all seven and closes, 中断 (ESC) closes. A failed
// store keeps the dialog open as typed. Rows that cannot be read disable 登録 (LoadFault).
#include "common/db/sortkeys.h"
#include "common/ui/suitedialog.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace rbtakeoff {

class CDlgSortKeys : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgSortKeys(const std::string& projectFolder, QWidget* parent = nullptr);

  const CAmountSortKeys& Keys() const { return m_keys; }
  // kMsgSettingUnreadable when the stored keys could not be read (登録 is then disabled, so
  // the defaults shown are never stored over them); empty otherwise.
  const std::string& LoadFault() const { return m_loadFault; }

  // Controls per priority 0..6, named for tests.
  QComboBox* m_key[kSortPriorities];
  QPushButton* m_clear[kSortPriorities];  // 解除
  QRadioButton* m_ascending[kSortPriorities];
  QRadioButton* m_descending[kSortPriorities];
  QPushButton* m_register;
  QPushButton* m_cancel;

 private:
  void ShowKeys();
  void ReadControls(CAmountSortKeys& keys) const;
  void OnClear(int priority);
  void OnRegister();

  std::string m_projectFolder;
  CAmountSortKeys m_keys;
  std::string m_loadFault;
};

}  // namespace rbtakeoff
