/*
 * Derives from the two switches which extension inputs are in force, and resets the values of the
 * others.
 */
#include "members/slab/slabextrules.h"

CSlabExtStates SlabExtStates(const CSlabExtSettings& ext) {
  return {ext.RangeOn != 0, ext.ClassifyOn == 1};
}

void ClearSlabExtOutOfForce(CSlabExtSettings& ext) {
  if (ext.RangeOn == 0) ext.RangeFrom = ext.RangeTo = 0;
  if (ext.ClassifyOn != 1) {
    ext.ClassFrom = ext.ClassTo = 0;
    ext.ClassKind = -1;
  }
}
