#pragma once
// "拡張機能" of the footing and footing-column programs: the target range of the batch and the
// member kind the lines carry (CCalcTargetSettings). The dialog edits its own copy and writes it
// into the program's settings only on "登　録" (F12); "中断" and Escape leave them as they were.
// The settings hold for the program's run only.
#include <cstdint>
#include <map>

#include "common/rebar/masterstore.h"
#include "common/ui/suitedialog.h"
#include "members/common/calctargetrules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class CMemberApp;
struct CMemberListHooks;

class CDlgCalcTarget : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // `settings` are the program's (written on OK); the combo lists the store's member kinds.
  CDlgCalcTarget(CCalcTargetSettings& settings, const CMasterStore& masters, ECalcTargetForm form,
                 QWidget* parent = nullptr);

  void accept() override;  // "登　録", F12: no question
  void reject() override;  // "中断(ESC)"

  void OnTargetCheck();         // 1005
  void OnPartChoice(int id);    // radios 1001 (0), 1002 (1)

  const CCalcTargetSettings& Values() const { return m_values; }
  QWidget* Control(int id) const;

 private:
  bool ReadControls();
  void WriteControls();

  CCalcTargetSettings& m_settings;
  CCalcTargetSettings m_values;
  ECalcTargetForm m_form;
  std::map<int, QWidget*> m_controls;
  QCheckBox* m_checkTarget;
  QLineEdit* m_editTargetFrom;
  QLineEdit* m_editTargetTo;
  QButtonGroup* m_groupChoice;
  QLineEdit* m_editPartFrom;
  QLineEdit* m_editPartTo;
  QComboBox* m_comboPart;
};

// The list window's hooks with its 拡張 button opening the calculation-target dialog of `form`.
CMemberListHooks WithCalcTargetExtension(CMemberListHooks hooks, CMemberApp& app,
                                         CCalcTargetSettings& settings, ECalcTargetForm form);
