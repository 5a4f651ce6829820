#pragma once
// The small dialogs of the fabrication book's commands:
// - "明細複写" (CDlgDetailCopy): how many lines are copied, and where to: 指定あり with an
//   optional target floor and member kind, or 指定なし (the copies keep their own);
// - "任意コード更新" (CDlgAnyCodeUpdate): the system arbitrary code and the new one (3 characters);
// - "詳細入力" (CDlgDetailInput): the cut, pressure-weld and weld points of the line in hand, its
//   total count (shown only) and the joint material among the flagged stock lengths.
// F12 runs 登録, Escape 中断, F1 to F3 are swallowed; Enter moves the focus unless a button has
// it, at most once in 150 ms.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ui/suitedialog.h"
#include "fabbook/fabbookcommands.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rbfab {

class CDlgDetailCopy : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgDetailCopy(const CFabBookApp& app, int lineCount, QWidget* parent = nullptr);

  // The choices as the copy applies them.
  CCopyTarget Target() const;

  void OnTargetMode(bool apply);  // 指定あり / 指定なし: both choices back to none
  void OnOK();                    // 登録: a beep, accepted
  void reject() override;         // 中断: a beep, rejected

  QComboBox* FloorList() const { return m_floor; }
  QComboBox* PartList() const { return m_part; }
  QRadioButton* ApplyButton() const { return m_apply; }
  QRadioButton* KeepButton() const { return m_keep; }
  QLineEdit* CountField() const { return m_count; }

 private:
  QLineEdit* m_count;
  QComboBox* m_floor;  // 1010
  QComboBox* m_part;   // 1015
  QRadioButton* m_apply;  // 1075
  QRadioButton* m_keep;   // 1076
};

class CDlgAnyCodeUpdate : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Both fields show "%03d" of `current`.
  CDlgAnyCodeUpdate(std::int32_t current, QWidget* parent = nullptr);

  // The new code as typed (at most 3 characters).
  std::string NewCodeText() const;
  void OnOK();             // 登録: "登録しますか？", on Yes a beep and accepted
  void reject() override;  // 中断: a beep, rejected

  QLineEdit* CurrentField() const { return m_current; }
  QLineEdit* NewField() const { return m_new; }

 private:
  QLineEdit* m_current;  // 1002
  QLineEdit* m_new;      // 1003
};

// The values the detail input shows and gives back.
struct CDetailInputValues {
  std::int32_t cut = 0, pressJoint = 0, weld = 0, sumPiece = 0;
  std::int32_t jointSlot = -1;  // stock-length slot of the joint material, -1 none
};

class CDlgDetailInput : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgDetailInput(const CFabBookApp& app, const CDetailInputValues& values,
                  QWidget* parent = nullptr);

  const CDetailInputValues& Values() const { return m_values; }
  void OnOK();             // 登録: the fields read; a beep and accepted
  void reject() override;  // 中断: a beep, rejected

  QLineEdit* Field(int id) const;  // 1022..1025
  QComboBox* JointList() const { return m_joint; }

 private:
  CDetailInputValues m_values;
  std::vector<CJointItem> m_items;
  QLineEdit* m_cut;     // 1024
  QLineEdit* m_press;   // 1023
  QLineEdit* m_total;   // 1022
  QLineEdit* m_weld;    // 1025
  QComboBox* m_joint;   // 1034
  QPushButton* m_cancel;
};

}  // namespace rbfab
