#pragma once
// The form of the method-setting programs (OverallSpecs, ColumnSpecs, FootingSpecs): the one row
// of the program's settings table, a labelled field per column (a choice list where the column
// holds a choice, else a number with its unit and range). 登録 (F12) checks every field (a value
// outside its range is refused with a message naming the field) and writes the row in one
// transaction; a failed write is reported and the form stays open. 中断 (Esc) asks before it
// drops edits. 初期値 (F5) fills the defaults of data/settings without saving them.
#include <string>
#include <vector>

#include "common/ui/settingsdialog.h"
#include "settings/methodspecs.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace rbsettings {

inline constexpr char kMsgNotANumber[] = "「%s」には数値を入力してください。";
inline constexpr char kMsgCancelAsk[] = "中断しますか？";

class CDlgMethodSpecs : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  CDlgMethodSpecs(const CSpecTable& table, std::string projectFolder, const CSpecValues& values,
                  QWidget* parent = nullptr);

  void OnRegister();       // button 1, F12
  void OnDefaults();       // button 3, F5
  void reject() override;  // button 2, Escape

  // The control of field i: a QLineEdit, or a QComboBox for a choice.
  QLineEdit* FieldEdit(int i) const { return m_edits[static_cast<size_t>(i)]; }
  QComboBox* FieldChoice(int i) const { return m_choices[static_cast<size_t>(i)]; }
  bool Edited() const { return m_bEdited; }
  const CSpecValues& Saved() const { return m_saved; }
  QPushButton* KeyButton(int id) const;

 private:
  void ShowValues(const CSpecValues& values);
  // The form's values; false (its message shown, the field focused) for a field that is no number.
  bool ReadForm(CSpecValues& values);

  const CSpecTable& m_table;
  std::string m_strProjectFolder;
  CSpecValues m_saved;
  std::vector<QLineEdit*> m_edits;     // null for a choice
  std::vector<QComboBox*> m_choices;   // null for a number
  QPushButton* m_btnRegister = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnDefaults = nullptr;
  bool m_bEdited = false;
};

}  // namespace rbsettings
