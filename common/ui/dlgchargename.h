#pragma once
// The person-in-charge dialog "担当者登録": one name, stored in "[ChargeName]" of a project
// database. It reads the stored name when built and stores it itself on 登録 (F12); 中断 (ESC)
// closes without writing. The fabrication output screen and the project information open it.
// A name that cannot be stored is reported and the dialog stays open with it.
#include <string>

#include "common/ui/settingsdialog.h"

class QLineEdit;
class QPushButton;

namespace rbui {

class CDlgChargeName : public CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgChargeName(const std::string& projectFolder, QWidget* parent = nullptr);

  // The name as stored or, after 登録, as registered.
  const std::string& Name() const { return m_name; }
  // Replaces the name shown (a caller that holds a newer one than the database).
  void SetName(const std::string& name);

  void OnOK();

  QLineEdit* m_editName;  // 1044
  QPushButton* m_btnOK;   // 1 登録
  QPushButton* m_btnCancel;

 protected:
  void reject() override;  // 中断 and Escape: a beep, nothing written

 private:
  std::string m_projectFolder;
  std::string m_name;
};

}  // namespace rbui
