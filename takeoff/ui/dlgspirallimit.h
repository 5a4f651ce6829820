#pragma once
// The spiral limit dialog "スパイラル加工制限設定": per bar size with the spiral flag a weight
// limit (kg) and a turn-count limit, edited line by line in the detail dialog "詳　細　制　限"
// (double-click), and the joint values shared by every size. 登録 (F12) stores one
// "[MethodSPR]" row per spiral size and closes, 中断 (ESC) closes. A failed store keeps the
// dialog open as typed. Rows that cannot be read disable 登録 (LoadFault): the defaults shown
// instead are never stored over them.
#include <QDialog>
#include <functional>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/ui/suitedialog.h"
#include "takeoff/spiralsettings.h"

class QLineEdit;
class QPushButton;

namespace rbui {
class CSettingListCtrl;
}

namespace rbtakeoff {

class CDlgSpiralLimit : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgSpiralLimit(const std::string& projectFolder, const std::vector<CSizeEntry>& sizes,
                  QWidget* parent = nullptr);

  // Shows the detail dialog modally and returns its result; tests answer it with this.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  const CSpiralLimitTable& Table() const { return m_table; }
  // kMsgSettingUnreadable when the stored rows could not be read; empty otherwise.
  const std::string& LoadFault() const { return m_loadFault; }
  // The double-click on the list: edits the selected line in the detail dialog.
  void EditSelectedLine();

  // Controls, named for tests.
  rbui::CSettingListCtrl* m_list;
  QLineEdit* m_jointD;   // multiples of the bar diameter
  QLineEdit* m_addRoll;  // turns
  QPushButton* m_register;
  QPushButton* m_cancel;

 private:
  void FillList();
  void OnRegister();

  std::string m_projectFolder;
  std::vector<CSizeEntry> m_sizes;
  CSpiralLimitTable m_table;
  std::string m_loadFault;
  ModalRunner m_runModal;
};

// The detail dialog of one spiral size: weight limit (kg) and turn limit, 0..100 each.
class CDlgSpiralDetail : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgSpiralDetail(std::int32_t weight, std::int32_t roll, QWidget* parent = nullptr);

  std::int32_t Weight() const { return m_weightValue; }
  std::int32_t Roll() const { return m_rollValue; }

  QLineEdit* m_weight;
  QLineEdit* m_roll;
  QPushButton* m_register;
  QPushButton* m_cancel;

 private:
  void OnRegister();

  std::int32_t m_weightValue;
  std::int32_t m_rollValue;
};

}  // namespace rbtakeoff
