#pragma once
// The condition dialog "条件設定": the take-off conditions of the application object, grouped by
// member type, each in an integer field. "登　　録" reads every field (the standard "入力エラー"
// message for one that is not an integer, nothing stored then), asks "登録しますか？" and on Yes
// copies all of them into the application object; "中　　断" / Escape asks "中断しますか？" and
// leaves the conditions as they were.
#include "common/ui/suitedialog.h"
#include "spacer/spacerapp.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The integer conditions in the dialog's order, with their groups and labels.
struct CSpacerConditionField {
  const char* Group;
  const char* Label;
  std::int32_t CSpacerConditions::*Member;
};
inline constexpr int kSpacerConditionFieldCount = 25;
const CSpacerConditionField* SpacerConditionFields();  // kSpacerConditionFieldCount entries

class CDlgSetCondition : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgSetCondition(CSpacerApp& app, QWidget* parent = nullptr);

  void OnOK();
  void OnCancel();

  // Controls, named for tests; m_edit parallel to SpacerConditionFields().
  QLineEdit* m_edit[kSpacerConditionFieldCount];
  QCheckBox* m_checkWithPlate;  // ＰＬ付, kept but not shown
  QPushButton* m_btnOK;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;

 private:
  CSpacerApp& m_app;
};
