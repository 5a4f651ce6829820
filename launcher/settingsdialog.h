#pragma once
// What the launcher's list dialogs share: the row choice of the floor and span lists. Their base
// is the suite's settings dialog (common/ui/settingsdialog.h).
#include <vector>

#include "common/ui/settingsdialog.h"

namespace rbui {
class CSettingListCtrl;
}

namespace rblaunch {

// The row to edit in a floor or span list: with no row selected "選択が不十分です！" (caption
// "エラー") and -1; otherwise a short beep, then the row when exactly one is selected, else -1.
int RowToEdit(const rbui::CSettingListCtrl& list);
// The rows to clear: with none selected "選択が不十分です。" (caption the launcher's name) and
// none; otherwise the selected rows from the top once the user confirmed the deletion.
std::vector<int> RowsToDelete(const rbui::CSettingListCtrl& list);

}  // namespace rblaunch
