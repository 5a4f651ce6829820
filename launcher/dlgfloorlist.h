#pragma once
// " 階 層 登 録": the 51 floor slots of the project (name, level in mm, concrete class), edited in
// memory and written to "[FloorInfo]" only by the register button, all rows in one transaction.
// "階層登録（詳細）": one slot.
#include <string>

#include "common/db/settingstables.h"
#include "common/platform/timeofday.h"
#include "launcher/settingsdialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace rbui {
class CSettingListCtrl;
}

namespace rblaunch {

class CDlgFloorDetail : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  CDlgFloorDetail(const std::string& label, std::int32_t level, const std::string& name,
                  std::int32_t concreteIndex, QWidget* parent = nullptr);

  // OK (button 1, F12): reads the level (an integer) and the name (at most 10 bytes); a rejected
  // field keeps the dialog open.
  void accept() override;
  void reject() override;

  std::int32_t Level() const { return m_nLevel; }
  const std::string& Name() const { return m_strName; }
  std::int32_t ConcreteIndex() const { return m_nConcrete; }  // -1: none chosen
  QLineEdit* NameEdit() const { return m_editName; }
  QLineEdit* LevelEdit() const { return m_editLevel; }
  QComboBox* ConcreteList() const { return m_concrete; }

 private:
  std::int32_t m_nLevel;
  std::string m_strName;
  std::int32_t m_nConcrete;
  QLineEdit* m_editName;
  QLineEdit* m_editLevel;
  QComboBox* m_concrete;
};

class CDlgFloorList : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  CDlgFloorList(const std::string& projectFolder, QWidget* parent = nullptr);

  void OnEdit();      // double-click, Enter on the list
  void OnDelete();    // button 3, F8
  void OnRegister();  // button 1, F12
  void reject() override;  // button 2, Escape: closes without asking

  const CFloorTable& Table() const { return m_table; }
  rbui::CSettingListCtrl* List() const { return m_list; }
  QPushButton* Button(int id) const;

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  void Fill();
  void ShowRow(int slot);

  std::string m_strProjectFolder;
  CFloorTable m_table;
  rbui::CSettingListCtrl* m_list;
  QPushButton* m_btnRegister;
  QPushButton* m_btnDelete;
  QPushButton* m_btnCancel;
  rbtime::CKeyGuard m_enterGuard;  // stamped when the dialog is built
};

}  // namespace rblaunch
