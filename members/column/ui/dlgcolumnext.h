#pragma once
// "拡張機能" of the column program: the 22 extension settings of this run (CColumnExtSettings:
// calculation scope with its numbers, joints, pressure-weld counts, classification, screw bars,
// plates and the special-steel hook lengths). The dialog edits its own copy and writes it into
// the program's settings only after "登録しますか？" is answered Yes on "登　　録" (F12);
// "中　　断", Escape and Shift+Ctrl+F4 leave them as they were. Which inputs are in force and
// what a choice clears are the plain rules of columnextrules.h.
#include <cstdint>
#include <map>
#include <vector>

#include "common/rebar/masterstore.h"
#include "common/ui/suitedialog.h"
#include "members/column/columnextrules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

inline constexpr char kMsgColumnExtAsk[] = "登録しますか？";

class CDlgColumnExt : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // `settings` are the program's (written on OK); the combo lists the store's member kinds.
  CDlgColumnExt(CColumnExtSettings& settings, const CMasterStore& masters,
                QWidget* parent = nullptr);

  void accept() override;  // "登　　録", F12: asks first

  const CColumnExtSettings& Values() const { return m_values; }
  // Controls by their dialog ids ("radio1036", "edit1039", "check1197", "combo1051", ...).
  QWidget* Control(int id) const;

 private:
  struct CEditField {
    int id;
    std::int32_t CColumnExtSettings::*value;
    QLineEdit* edit = nullptr;
  };
  struct CRadioGroup {
    std::vector<int> ids;
    std::int32_t CColumnExtSettings::*value;
    EColumnExtChoice choice;
    QButtonGroup* group = nullptr;
  };
  struct CCheckField {
    int id;
    std::int32_t CColumnExtSettings::*value;
    QCheckBox* box = nullptr;
  };

  void BuildControls(const CMasterStore& masters);
  bool ReadControls();
  void WriteControls();
  // A radio or check that changes which inputs are in force.
  void OnChoice(EColumnExtChoice choice);

  CColumnExtSettings& m_settings;
  CColumnExtSettings m_values;
  std::vector<CEditField> m_edits;
  std::vector<CRadioGroup> m_radios;
  std::vector<CCheckField> m_checks;
  std::map<int, QWidget*> m_controls;
  QComboBox* m_comboPart = nullptr;
};
