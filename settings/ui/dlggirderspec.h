#pragma once
// " 梁 仕 様 登 録": the girder general method of the project, two variants (girders and small
// beams) of 53 values each, one shown at a time. Switching variants keeps the edits of both in
// memory; "登録" replaces every "[MethodGirder]" row by the two variants in one transaction (a
// failure is reported, the old rows stay and the dialog stays open). "増打設定" opens the
// extra-thickness rules, which that dialog writes itself.
#include <QString>
#include <map>
#include <string>

#include "common/db/settingstables.h"
#include "common/ui/settingsdialog.h"
#include "settings/girderspec.h"

class QBoxLayout;
class QComboBox;
class QPushButton;

namespace rbsettings {

class CDlgGirderSpec : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgGirderSpec(const std::string& projectFolder, QWidget* parent = nullptr);

  // The controls into variant `variant` of the block; false (block unchanged) when a number is
  // refused, after its message.
  bool StoreVariant(int variant);
  // Variant `variant` of the block into the controls.
  void LoadVariant(int variant);
  void OnVariantChange(int index);  // combo 1000
  void OnRegister();                // button 1, F12
  void OnAddSetting();              // button 1005, F10
  void reject() override;           // button 2, Escape: beep, closes without writing

  const CGirderMethodBlock& Block() const { return m_block; }
  int Variant() const { return m_nVariant; }
  QComboBox* VariantCombo() const { return m_comboVariant; }
  // A control by its number (a radio pair: either button), buttons 1, 2 and 1005 included.
  QWidget* Control(int id) const;

 private:
  void AddPanel(QBoxLayout* layout, const char* title, bool foundation);

  std::string m_strFolder;
  CGirderMethodBlock m_block;
  int m_nVariant = 0;
  std::map<int, QWidget*> m_controls;
  QComboBox* m_comboVariant = nullptr;
  QPushButton* m_btnRegister = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnAdd = nullptr;
};

}  // namespace rbsettings
