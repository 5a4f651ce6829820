#pragma once
// The windows of the calculation settings program: the main dialog " 計 算 設 定", the part
// selection " 部 位 別 設 定" and the girder, wall and slab settings dialogs. Each settings
// dialog shows the one row of its table (zeros when there is none) and writes it on a confirmed
// "登録"; a write that fails is reported and the dialog stays open.
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/settingsdialog.h"
#include "settings/calcsettings.h"

class QLineEdit;
class QPushButton;

namespace rbsettings {

// Texts of one value: its group box (empty: the group of the value before), the text before
// and after the field.
struct CCalcFieldText {
  const char* group;
  const char* before;
  const char* after;
};

// The common part of the three settings dialogs: one integer field per column.
class CDlgCalcMethod : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  using Values = std::vector<std::int32_t>;
  using SaveFn = std::function<void(const Values&)>;
  // Reads the stored values; a read that failed sets its argument (kMsgSettingUnreadable).
  using LoadFn = std::function<Values(std::string*)>;

  void OnRegister();       // button 1, F12
  void reject() override;  // button 2, Escape: beep, closes without writing

  const Values& Shown() const { return m_values; }
  QLineEdit* Field(int column) const { return m_fields[static_cast<size_t>(column)]; }
  QPushButton* Button(int id) const {
    return id == 1 ? m_btnRegister : id == 2 ? m_btnCancel : nullptr;
  }

 protected:
  // `fields` and `texts` in column order; `values` the loaded row.
  CDlgCalcMethod(const char* caption, const CCalcField* fields, const CCalcFieldText* texts,
                 int count, const LoadFn& load, SaveFn save, QWidget* parent);

 private:
  const CCalcField* m_ranges;
  Values m_values;
  SaveFn m_save;
  std::vector<QLineEdit*> m_fields;
  QPushButton* m_btnRegister;
  QPushButton* m_btnCancel;
};

// "梁全般計算設定": "[CalcMethodGirder]".
class CDlgGirderCalcSettings : public CDlgCalcMethod {
  Q_OBJECT
 public:
  explicit CDlgGirderCalcSettings(const std::string& projectFolder, QWidget* parent = nullptr);
};

// "壁計算設定": "[CalcMethodWall]".
class CDlgWallCalcSettings : public CDlgCalcMethod {
  Q_OBJECT
 public:
  explicit CDlgWallCalcSettings(const std::string& projectFolder, QWidget* parent = nullptr);
};

// "床版計算設定": "[CalcMethodSlab]".
class CDlgSlabCalcSettings : public CDlgCalcMethod {
  Q_OBJECT
 public:
  explicit CDlgSlabCalcSettings(const std::string& projectFolder, QWidget* parent = nullptr);
};

// " 部 位 別 設 定": F7 girders, F8 slabs, F9 walls; Escape goes back.
class CDlgPartSettings : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgPartSettings(const CCalcSettingsApp& app, QWidget* parent = nullptr);

  void OnGirder();  // button 1003, F7
  void OnSlab();    // button 1004, F8
  void OnWall();    // button 1005, F9
  void reject() override;
  QPushButton* Button(int id) const;

 private:
  const CCalcSettingsApp& m_app;
  std::vector<std::pair<int, QPushButton*>> m_buttons;
};

// " 計 算 設 定": the part selection (F5) and the materials in use (F6); Escape ends the program.
class CDlgCalcSettings : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgCalcSettings(const CCalcSettingsApp& app, QWidget* parent = nullptr);

  void OnPartSettings();  // button 1000, F5
  void OnUsingStock();    // button 1001, F6
  void OnAbout();         // the window menu's "ComputeRules のﾊﾞｰｼﾞｮﾝ情報(&A)..."
  void reject() override;
  QPushButton* Button(int id) const;

 private:
  const CCalcSettingsApp& m_app;
  std::vector<std::pair<int, QPushButton*>> m_buttons;
};

}  // namespace rbsettings
