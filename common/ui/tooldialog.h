#pragma once
// The opening dialog of a checking tool: the project folder and the site name shown read only, a
// box of conditions the tool fills, and "実行(F10)" / "中断(ESC)". F1..F3 are swallowed, every
// function key is guarded and Enter moves the focus. "中断" and Escape ask before closing.
#include <string>

#include "common/ui/suitedialog.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace rbui {

// Asks "中断しますか？"; on yes beeps and closes the dialog as cancelled.
void AbortOnConfirm(QDialog& dialog);

class CToolConditionDialog : public CSuiteDialog {
  Q_OBJECT

 public:
  explicit CToolConditionDialog(QWidget* parent = nullptr) : CSuiteDialog(parent) {}

  virtual void OnRun() = 0;
  void OnAbort() { AbortOnConfirm(*this); }

  QLineEdit* m_editFolder = nullptr;
  QLineEdit* m_editSite = nullptr;
  QPushButton* m_btnRun = nullptr;
  QPushButton* m_btnAbort = nullptr;

 protected:
  // Lays out the folder and site lines, the filled conditions box and the buttons, in that
  // order (which is also the order Enter moves the focus in). Called once by the tool's
  // constructor.
  void BuildFrame(const std::string& folder, const std::string& site, QGroupBox* conditions);
  void reject() override { OnAbort(); }
};

}  // namespace rbui
