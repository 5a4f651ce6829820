#include "launcher/settingsdialog.h"

#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "launcher/launcherapp.h"

namespace rblaunch {

int RowToEdit(const rbui::CSettingListCtrl& list) {
  const std::vector<int> rows = list.SelectedRows();
  if (rows.empty()) {
    rbui::Ui().MessageBox(rbui::kMsgSelectionIncomplete, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return -1;
  }
  rbui::Ui().Beep();
  return rows.size() == 1 ? rows.front() : -1;
}

std::vector<int> RowsToDelete(const rbui::CSettingListCtrl& list) {
  std::vector<int> rows = list.SelectedRows();
  if (rows.empty()) {
    rbui::Ui().MessageBox("選択が不十分です。", kLauncherName, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return {};
  }
  if (rbui::Ui().MessageBox("一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、"
                            "登録して下さい。\n削除しますか？",
                            kLauncherName, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return {};
  return rows;
}

}  // namespace rblaunch
