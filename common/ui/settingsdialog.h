#pragma once
// The base of the settings dialogs of the suite: running their sub-dialogs (replaceable in tests),
// buttons with the key that presses them written underneath, and the register step that asks,
// writes and reports a register that could not be written.
#include <QDialog>
#include <functional>
#include <string>

#include "common/ui/suitedialog.h"

class QGridLayout;
class QPushButton;

namespace rbui {

// Shown (caption "エラー") when a register could not be written; nothing was changed.
inline constexpr char kMsgRegisterFailed[] =
    "登録できませんでした。\nデータベースが使用中か、書き込めない状態です。";
inline constexpr char kMsgRegisterAsk[] = "登録しますか？";

class CSettingsDialog : public CSuiteDialog {
  Q_OBJECT

 public:
  explicit CSettingsDialog(QWidget* parent = nullptr);

  // Shows a sub-dialog modally and returns its result; tests answer the sub-dialogs with it.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

 protected:
  int RunModal(QDialog& dialog);
  // A button in `column` of a button row with its key text ("F12", "ESC") under it; the object
  // name is "button<id>".
  QPushButton* AddKeyButton(QGridLayout* row, int column, int id, const char* text,
                            const char* key);
  // "登録できませんでした。..." with caption "エラー".
  static void ReportRegisterFailed();
  // The register step of the settings dialogs: asks "登録しますか？" under `caption`; on yes beeps
  // and runs `write` under the wait cursor. True when written; false when declined or when the
  // write failed (CDBException), which is reported. After TellLoadFault it writes nothing: it
  // tells the fault again instead of asking.
  bool AskAndRegister(const char* caption, const std::function<void()>& write);
  // Tells a stored setting the dialog shows that could not be read (kMsgSettingUnreadable; empty:
  // nothing to tell), an error box, and keeps the dialog from storing what it shows instead over
  // the rows (KeepLoadFault): its registers write nothing (TellIfLoadFailed). The dialog stays
  // open for viewing.
  void TellLoadFault(const std::string& fault);

 private:
  ModalRunner m_runModal;
};

}  // namespace rbui
