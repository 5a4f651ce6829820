#pragma once
// What the launcher's list dialogs share: the frame of the floor and span lists and of their
// one-row detail dialogs, and the row choice. Their base is the suite's settings dialog
// (common/ui/settingsdialog.h).
#include <string>
#include <vector>

#include "common/platform/timeofday.h"
#include "common/ui/settingsdialog.h"

class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace rbui {
class CSettingListCtrl;
struct CListColumn;
}

namespace rblaunch {

// The row to edit in a floor or span list: with no row selected "選択が不十分です！" (caption
// "エラー") and -1; otherwise a short beep, then the row when exactly one is selected, else -1.
int RowToEdit(const rbui::CSettingListCtrl& list);
// The rows to clear: with none selected "選択が不十分です。" (caption the launcher's name) and
// none; otherwise the selected rows from the top once the user confirmed the deletion.
std::vector<int> RowsToDelete(const rbui::CSettingListCtrl& list);

// A floor or span list: the list (1096, several rows selectable) and under it 登録 (button 1,
// F12), 削除 (button 3, F8) and 中断 (button 2, ESC). A double-click on the list, or Enter on it,
// edits the chosen row; the function keys act from the dialog's opening on.
class CSettingListDialog : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  virtual void OnEdit() = 0;
  virtual void OnDelete() = 0;
  virtual void OnRegister() = 0;
  void reject() override;  // button 2, Escape: beeps and closes without asking

  rbui::CSettingListCtrl* List() const { return m_list; }
  QPushButton* Button(int id) const;  // 1, 2 or 3

 protected:
  explicit CSettingListDialog(QWidget* parent);
  // Adds the list with `columns` at least `minimumWidth` x 360 pixels and the button row to
  // `layout`.
  void AddListAndButtons(QVBoxLayout* layout, const std::vector<rbui::CListColumn>& columns,
                         int minimumWidth);
  bool HandleKey(QKeyEvent* event) override;

  rbui::CSettingListCtrl* m_list = nullptr;
  QPushButton* m_btnRegister = nullptr;
  QPushButton* m_btnDelete = nullptr;
  QPushButton* m_btnCancel = nullptr;

 private:
  rbtime::CKeyGuard m_enterGuard;  // stamped when the dialog is built
};

// The detail of one list row: the row's label (read-only, 1097) and its name (1099) in the top
// rows of a grid the dialog completes; the dialog then calls AddButtons.
class CSettingDetailDialog : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  void reject() override;  // beeps

  QLineEdit* NameEdit() const { return m_editName; }

 protected:
  CSettingDetailDialog(const char* title, const std::string& label, const char* nameCaption,
                       const std::string& name, QWidget* parent);
  // 登録 (button 1, F12, the dialog's accept) and 中断 (button 2, ESC) under the grid; F1 to F3
  // do nothing, Enter moves the focus, and the name has it first.
  void AddButtons();
  // A value outside its range: `message` (naming the field) under "入力エラー", the field
  // focused with its text selected; returns false.
  bool RefuseValue(QLineEdit* field, const std::string& message);

  QVBoxLayout* m_layout;
  QGridLayout* m_grid;
  QLineEdit* m_editName;
};

}  // namespace rblaunch
