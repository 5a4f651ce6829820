#pragma once
// "描画確認": which laid-out bars the footing plan draws (base bars, skirt bars). The caller
// sets the two flags, shows the dialog and takes them back when it ends with "登録".
#include "common/ui/suitedialog.h"

class QCheckBox;
class QPushButton;

class CDlgFootingDrawCheck : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgFootingDrawCheck(QWidget* parent = nullptr);

  void SetFlags(bool baseBars, bool skirtBars);
  bool BaseBars() const { return m_bBase; }
  bool SkirtBars() const { return m_bSkirt; }

  void OnRegister();  // 1 "登録", F12: takes the boxes and ends the dialog accepted

  QCheckBox* BaseBox() const { return m_boxBase; }    // 2543 "ベース筋描画"
  QCheckBox* SkirtBox() const { return m_boxSkirt; }  // 2544 "袴筋描画"
  QPushButton* Button(int id) const;                  // 1 or 2

 private:
  bool m_bBase = false, m_bSkirt = false;
  QCheckBox* m_boxBase;
  QCheckBox* m_boxSkirt;
  QPushButton* m_buttonRegister;
  QPushButton* m_buttonCancel;
};
