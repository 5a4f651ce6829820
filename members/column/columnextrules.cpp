/*
 * Turns the choices held in the extension settings into input states, cleared values, a batch
 * filter and a member kind. The functions keep no state of their own, and just the clearing one
 * changes the settings passed in. The batch filter lets every number through while either end is
 * 0; the member kind falls back to kColumnPartCode instead.
 */
#include "members/column/columnextrules.h"

CColumnExtStates ColumnExtStates(const CColumnExtSettings& s) {
  CColumnExtStates states;
  states.Numbers = s.Scope != 0;
  states.LowerLimit = s.JointMethod == 1;
  states.Classify = s.Classify == 1;
  states.ScrewSize = s.ScrewBars != 0;
  return states;
}

void ClearColumnExtOutOfForce(CColumnExtSettings& s, EColumnExtChoice group) {
  switch (group) {
    case EColumnExtChoice::Scope:
      if (s.Scope == 0) s.StartNumber = s.EndNumber = 0;
      break;
    case EColumnExtChoice::Joint:
      break;
    case EColumnExtChoice::Classify:
      if (s.Classify != 1) {
        s.ClassifyPart = -1;
        s.ClassifyFrom = s.ClassifyTo = 0;
      }
      break;
    case EColumnExtChoice::Screw:
      if (s.ScrewBars == 0) s.ScrewBarsFromSize = 0;
      break;
  }
}

bool ColumnBatchRangeOn(const CColumnExtSettings& s) {
  return s.StartNumber != 0 && s.EndNumber != 0;
}

bool ColumnBatchChooses(const CColumnExtSettings& s, int rcdNo) {
  return !ColumnBatchRangeOn(s) || (rcdNo >= s.StartNumber && rcdNo <= s.EndNumber);
}

int ColumnPartCode(const CColumnExtSettings& s, const CMasterStore& masters, int rcdNo) {
  // ClassifyPart must pass both m_nPartCount and kMaxParts before it indexes m_Parts; its default
  // of -1 fails here.
  const bool chosen = s.Classify == 1 && s.ClassifyPart >= 0 &&
                      s.ClassifyPart < masters.m_nPartCount && s.ClassifyPart < kMaxParts;
  if (!chosen || rcdNo < s.ClassifyFrom || rcdNo > s.ClassifyTo) return kColumnPartCode;
  return masters.m_Parts[s.ClassifyPart].Code;
}
