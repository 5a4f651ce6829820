/*
 * Both functions test the same two choices, so a range reported as out of force is one the other
 * zeroes.
 */
#include "members/common/calctargetrules.h"

CCalcTargetStates CalcTargetStates(const CCalcTargetSettings& s, ECalcTargetForm form) {
  CCalcTargetStates states;
  states.TargetRange = s.TargetOn != 0;
  states.PartRange = s.PartChoice != 0;
  states.PartCombo = form == ECalcTargetForm::Pedestal || s.PartChoice != 0;
  return states;
}

void ClearOutOfForce(CCalcTargetSettings& s, ECalcTargetForm form, bool clearSelection) {
  if (s.TargetOn == 0) s.TargetFrom = s.TargetTo = 0;
  if (s.PartChoice == 0) {
    s.PartFrom = s.PartTo = 0;
    // Index 0 would be the first loaded kind, so -1 marks none.
    if (clearSelection && form == ECalcTargetForm::Footing) s.PartSelection = -1;
  }
}
