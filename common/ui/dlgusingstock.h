#pragma once
// "使用材料の設定（計算集計）": for each grade and diameter, which standard stock lengths the
// calculation and the take-off of a project may use ("[StockList]", one row with "[Flag]" 1 per
// usable length). The launcher's calculation run and the calculation-settings program open it,
// each on its own project folder.
#include <string>
#include <vector>

#include "common/db/projectsettings.h"
#include "common/ui/settingsdialog.h"

class QComboBox;
class QPushButton;

namespace rbui {

class CSettingListCtrl;

class CDlgUsingStock : public CSettingsDialog {
  Q_OBJECT

 public:
  // The masters ("[StockMaster]", "[Matrial]", "[SizeInfo]") come from the program folder, the
  // choices from the project folder.
  CDlgUsingStock(const std::string& programFolder, const std::string& projectFolder,
                 QWidget* parent = nullptr);

  // Reads the choice of the selected grade and diameter; unsaved toggles are dropped.
  void Fill();
  // Double-click: toggles the one selected length between "可" and "不可".
  void OnToggle();
  // Button 1, F12: after asking, replaces the rows of the selected grade and diameter. The
  // dialog stays open for the next grade and diameter; a failed write is reported.
  void OnRegister();
  void reject() override;  // button 2, Escape

  const std::vector<std::int32_t>& Flags() const { return m_flags; }
  const CStockChoices& Choices() const { return m_choices; }
  CSettingListCtrl* List() const { return m_list; }
  QComboBox* GradeList() const { return m_grade; }
  QComboBox* SizeList() const { return m_size; }
  QPushButton* Button(int id) const {
    return id == 1 ? m_btnRegister : id == 2 ? m_btnCancel : nullptr;
  }

 private:
  std::string m_strProjectFolder;
  CStockChoices m_choices;
  std::vector<std::int32_t> m_flags;  // one per row of the list
  CSettingListCtrl* m_list;
  QComboBox* m_grade;
  QComboBox* m_size;
  QPushButton* m_btnRegister;
  QPushButton* m_btnCancel;
};

}  // namespace rbui
