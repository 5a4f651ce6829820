#pragma once
// The rules of the slab list's extension dialog ("拡張"): which inputs are in force and what a
// choice clears. The dialog edits a copy of the program's extension settings (CSlabExtSettings)
// and holds no rule of its own.
#include "members/slab/slabapp.h"

struct CSlabExtStates {
  bool Range = false;     // first and last number of the calculation range (1049, 1050)
  bool Classify = false;  // classification range and member kind (1045, 1046, 1047)
  bool operator==(const CSlabExtStates&) const = default;
};
CSlabExtStates SlabExtStates(const CSlabExtSettings& ext);

// "計算対象を設定" off sets the range to 0, 0; "仕訳無効" the classification to 0, 0, -1.
void ClearSlabExtOutOfForce(CSlabExtSettings& ext);
