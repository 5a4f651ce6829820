#pragma once
// "拡張機能" of the column program: the 22 extension settings of this run (CColumnExtSettings:
// calculation scope with its numbers, joints, pressure-weld counts, classification, screw bars,
// plates and the special-steel hook lengths). The dialog edits its own copy and writes it into
// the program's settings only after "登録しますか？" is answered Yes on "登　　録" (F12);
// "中　　断", Escape and Shift+Ctrl+F4 leave them as they were. Which inputs are in force and
// what a choice clears are the plain rules of columnextrules.h.
#include "common/rebar/masterstore.h"
#include "common/ui/optionsdialog.h"
#include "members/column/columnextrules.h"

inline constexpr char kMsgColumnExtAsk[] = "登録しますか？";

class CDlgColumnExt : public rbui::COptionsDialog {
  Q_OBJECT

 public:
  // `settings` are the program's (written on OK); the combo lists the store's member kinds.
  CDlgColumnExt(CColumnExtSettings& settings, const CMasterStore& masters,
                QWidget* parent = nullptr);

  void accept() override;  // "登　　録", F12: asks first

  const CColumnExtSettings& Values() const { return m_values; }

 private:
  void BuildControls(const CMasterStore& masters);
  // The record in the controls, and which inputs are in force.
  void WriteControls();
  // A radio or check that changes which inputs are in force.
  void OnChoice(EColumnExtChoice choice);

  CColumnExtSettings& m_settings;
  CColumnExtSettings m_values;
};
