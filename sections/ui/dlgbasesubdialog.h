#pragma once
// The frame of the footing section editor's small dialogs (bar arrangement, skirt bars,
// anchorage, dimension check): 登録 (F12) reads the fields, asks "登録しますか？" and closes on
// Yes; 中断 (Escape) asks "中断しますか？" and closes on Yes without handing anything back;
// F1 to F3 are swallowed; Enter moves the focus (Shift+Enter back) under the 150 ms guard, and
// the function keys act at once. Each dialog works on its own copy of the data, which its
// opener takes back only after OK.
#include <QDialog>
#include <functional>

#include "common/ui/suitedialog.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;

inline constexpr char kMsgBaseRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgBaseCancelAsk[] = "中断しますか？";

// How the editor runs a dialog modally; tests answer the dialogs through it instead of a modal
// loop. An empty runner runs QDialog::exec().
using BaseModalRunner = std::function<int(QDialog&)>;
int RunBaseModal(const BaseModalRunner& run, QDialog& dialog);

class CDlgBaseSubDialog : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // When the cancel beeps: before its question, or after a Yes.
  enum class ECancelBeep { BeforeAsking, AfterYes, Never };
  // When OK beeps: after a Yes, or not at all.
  enum class EOkBeep { AfterYes, Never };

  CDlgBaseSubDialog(ECancelBeep cancelBeep, EOkBeep okBeep, QWidget* parent);

  void accept() override;  // 登録, F12
  void reject() override;  // 中断, Escape

 protected:
  // Reads the fields into the dialog's copy; false (the field's message shown) when one is
  // refused.
  virtual bool StoreFields() { return true; }
  // A check after the fields were read and before the question; false keeps the dialog open.
  virtual bool CheckFields() { return true; }
  // What a Yes to the question does before the dialog closes.
  virtual void Commit() {}

  static constexpr int kFieldWidth = 70;  // the fields' usual width, pixels
  // The 登録 and 中断 buttons (ids 1 and 2) in a row.
  QHBoxLayout* MakeOkCancelRow();

 private:
  ECancelBeep m_cancelBeep;
  EOkBeep m_okBeep;
};
