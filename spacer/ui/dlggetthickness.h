#pragma once
// The pile depth dialog "ベース下長（杭）の指定": one integer field "ベース下端長" (mm).
// "登　　録" reads it (the standard "入力エラー" message when it is not an integer) and closes
// accepted; "中　　断" closes without a question. F1, F2, F3 and F10 are swallowed; Enter moves
// the focus.
#include <cstdint>

#include "common/ui/suitedialog.h"

class QLineEdit;
class QPushButton;

class CDlgGetThickness : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgGetThickness(QWidget* parent = nullptr);

  void OnOK();
  void OnCancel();

  std::int32_t m_nDepth = 0;

  QLineEdit* m_editDepth;
  QPushButton* m_btnOK;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;
};
