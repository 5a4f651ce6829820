/*
 * Keeps the girder program's extended options consistent: dependent values are cleared when their
 * choice is off, and TOP values and hook lengths are filled from the project's methods.
 */
#include "members/beam/girderextoptions.h"

CGirderExtOptionStates ApplyExtOptionRules(CGirderExtOptions& o) {
  CGirderExtOptionStates s;
  s.Range = o.RangeMode != 0;
  if (!s.Range) o.RangeFrom = o.RangeTo = 0;

  s.AnchorSize = o.AnchorMode == 2;
  if (!s.AnchorSize) o.AnchorSize = 0;

  switch (o.MainJointMode) {
    case 0:
      o.ScrewBars = 0;
      o.ButtSize = 0;
      break;
    case 1:
      s.ScrewBars = true;
      // Mode 1 has no size limit; with ButtSize 0 the line generation's test diameter >= ButtSize
      // holds for every bar.
      o.ButtSize = 0;
      break;
    case 2:
      s.ScrewBars = true;
      s.ButtSize = true;
      break;
    default: break;
  }

  // Without sort-as the member kind is dropped; the run numbers are kept.
  s.SortAs = o.SortAsMode != 0;
  if (!s.SortAs) o.SortAsPart = -1;

  s.AddPressWeldSize = o.AddPressWeld != 0;
  if (!s.AddPressWeldSize) o.AddPressWeldSize = 0;

  // Neither of these two clears its values, so they come back when the choice is switched on
  // again.
  s.SingleSpanJointLength = o.SingleSpanJointLimit != 0;
  s.TopValues = o.TopMode != 0;
  return s;
}

void SetStandardTopValues(CGirderExtOptions& o, const CGirderMethodBlock& method) {
  o.TopFoundationCentre = method.B[0][kGirderB_BCTRLD0];
  o.TopFoundationEnd = method.B[0][kGirderB_BSTRD0];
  o.TopGirderCentre = method.G[0][kGirderG_GCTRD0];
  o.TopGirderEnd = method.G[0][kGirderG_GSTRD0];
}

void TakeStartValues(CGirderExtOptions& o, const CMethodAllBlock& all) {
  o.StpHook180 = all[kMethodAllRem1600];
  o.StpHook135 = all[kMethodAllRem1600 + 1];
  o.StpHook90 = all[kMethodAllRem1600 + 2];
  o.StpJointLength = all[kMethodAllS100];
}
