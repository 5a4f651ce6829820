#pragma once
// " 階 層 登 録": the 51 floor slots of the project (name, level in mm, concrete class), edited in
// memory and written to "[FloorInfo]" only by the register button, all rows in one transaction.
// "階層登録（詳細）": one slot.
#include <string>

#include "common/db/settingstables.h"
#include "launcher/settingsdialog.h"

class QComboBox;
class QLineEdit;

namespace rblaunch {

class CDlgFloorDetail : public CSettingDetailDialog {
  Q_OBJECT

 public:
  CDlgFloorDetail(const std::string& label, std::int32_t level, const std::string& name,
                  std::int32_t concreteIndex, QWidget* parent = nullptr);

  // OK (button 1, F12): reads the level (an integer within CheckFloorLevel's range) and the
  // name (at most 10 bytes); a rejected field keeps the dialog open.
  void accept() override;

  std::int32_t Level() const { return m_nLevel; }
  const std::string& Name() const { return m_strName; }
  std::int32_t ConcreteIndex() const { return m_nConcrete; }  // -1: none chosen
  QLineEdit* LevelEdit() const { return m_editLevel; }
  QComboBox* ConcreteList() const { return m_concrete; }

 private:
  std::int32_t m_nLevel;
  std::string m_strName;
  std::string m_strLabel;
  std::int32_t m_nConcrete;
  QLineEdit* m_editLevel;
  QComboBox* m_concrete;
};

class CDlgFloorList : public CSettingListDialog {
  Q_OBJECT

 public:
  CDlgFloorList(const std::string& projectFolder, QWidget* parent = nullptr);

  void OnEdit() override;      // double-click, Enter on the list
  void OnDelete() override;    // button 3, F8
  void OnRegister() override;  // button 1, F12

  const CFloorTable& Table() const { return m_table; }

 private:
  void Fill();
  void ShowRow(int slot);

  std::string m_strProjectFolder;
  CFloorTable m_table;
};

}  // namespace rblaunch
