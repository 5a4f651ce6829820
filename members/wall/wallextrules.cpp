/*
 * Carries the dialog's values between the stored settings and one flat record, and blanks the
 * inputs that are switched off.
 */
#include "members/wall/wallextrules.h"

CWallExtForm MakeWallExtForm(const CWallExtSettings& ext, const CWallBatchRange& range) {
  CWallExtForm f;
  f.RangeOn = range.On ? 1 : 0;
  f.RangeFrom = range.From;
  f.RangeTo = range.To;
  f.AddHook = ext.AddHook;
  f.HookLength = ext.HookLength;
  f.PartOn = ext.PartOn;
  f.PartFrom = ext.PartFrom;
  f.PartTo = ext.PartTo;
  f.PartSelection = ext.PartSelection;
  return f;
}

void TakeWallExtForm(const CWallExtForm& f, CWallExtSettings* ext, CWallBatchRange* range) {
  // Either target may be null and is then skipped.
  if (range) *range = CWallBatchRange{f.RangeOn != 0, f.RangeFrom, f.RangeTo};
  if (!ext) return;
  ext->AddHook = f.AddHook != 0 ? 1 : 0;
  ext->HookLength = f.AddHook != 0 ? f.HookLength : 0;
  ext->PartOn = f.PartOn;
  ext->PartFrom = f.PartFrom;
  ext->PartTo = f.PartTo;
  ext->PartSelection = f.PartSelection;
}

CWallExtStates WallExtStates(const CWallExtForm& f) {
  // Any non-zero value turns the range or the hook on, while the classification needs exactly 1.
  return {f.RangeOn != 0, f.AddHook != 0, f.PartOn == 1};
}

void ClearWallExtOutOfForce(CWallExtForm& f) {
  // The hook length stays as typed here; TakeWallExtForm zeroes it on storing.
  if (f.RangeOn == 0) f.RangeFrom = f.RangeTo = 0;
  if (f.PartOn != 1) {
    f.PartFrom = f.PartTo = 0;
    f.PartSelection = -1;
  }
}
