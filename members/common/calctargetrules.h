#pragma once
// The rules of the extension dialog of the footing and footing-column programs ("拡張機能",
// CCalcTargetSettings): which inputs are in force for the current choices, and the values a
// choice puts out of force. Plain C++, so the dialog holds no rule of its own.
#include "members/common/calctargetsettings.h"

// The two forms of the dialog. FootingLayout lists the loaded member kinds and ties the kind's
// combo to "仕訳指定"; PierLayout lists "標準" first and keeps the combo in force.
enum class ECalcTargetForm { Footing, Pedestal };

struct CCalcTargetStates {
  bool TargetRange = false;  // start and end of the target range (edits 1006, 1007)
  bool PartRange = false;    // start and end of the member-kind range (edits 1003, 1004)
  bool PartCombo = false;    // the member-kind combo (1000)
  bool operator==(const CCalcTargetStates&) const = default;
};

CCalcTargetStates CalcTargetStates(const CCalcTargetSettings& s, ECalcTargetForm form);

// Sets the values out of force to 0: the target range when it is off, the member-kind range
// with choice 0. `clearSelection` also clears the footing form's kind selection (-1) with
// choice 0, as a click on "仕訳無効（標準）" does (opening the dialog keeps it).
void ClearOutOfForce(CCalcTargetSettings& s, ECalcTargetForm form, bool clearSelection);
