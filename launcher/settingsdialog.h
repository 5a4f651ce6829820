#pragma once
// What the launcher's settings dialogs share: running their sub-dialogs (replaceable in tests),
// buttons with the key that presses them written underneath, the row choice of the list
// dialogs and the report of a register that could not be written.
#include <QDialog>
#include <functional>
#include <vector>

#include "common/ui/suitedialog.h"

class QGridLayout;
class QPushButton;

namespace rbui {
class CSettingListCtrl;
}

namespace rblaunch {

class CSettingsDialog : public rbui::CSuiteDialog {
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
  // write failed (CDBException), which is reported.
  static bool AskAndRegister(const char* caption, const std::function<void()>& write);

 private:
  ModalRunner m_runModal;
};

// The row to edit in a floor or span list: with no row selected "選択が不十分です！" (caption
// "エラー") and -1; otherwise a short beep, then the row when exactly one is selected, else -1.
int RowToEdit(const rbui::CSettingListCtrl& list);
// The rows to clear: with none selected "選択が不十分です。" (caption the launcher's name) and
// none; otherwise the selected rows from the top once the user confirmed the deletion.
std::vector<int> RowsToDelete(const rbui::CSettingListCtrl& list);

}  // namespace rblaunch
