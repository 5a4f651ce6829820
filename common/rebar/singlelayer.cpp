/*
 * Sets to zero, in a wall or slab record, the values that belong to the second layer when the
 * section is single, so that stored leftovers lay no bars. The record passed in is itself changed,
 * and clearing it twice gives the same result.
 */
#include "common/rebar/singlelayer.h"

#include <algorithm>
#include <iterator>

void ClearSingleWallFields(CPartWallRecord& s) {
  // Any kind other than 1 leaves here untouched, so an unexpected value counts as double.
  if (LaysSecondLayer(s.SW)) return;
  // VerHorType[direction][face]: face 1 is the inner face.
  for (auto& direction : s.VerHorType) std::fill(std::begin(direction[1]), std::end(direction[1]), 0);
  for (int group = 0; group < 4; ++group) {
    if (!IsInnerWallTopGroup(group)) continue;
    std::fill(std::begin(s.TopVertical[group]), std::end(s.TopVertical[group]), 0);
    std::fill(std::begin(s.TopHorizon[group]), std::end(s.TopHorizon[group]), 0);
  }
  s.RSize = s.RHPitch = s.RVPitch = 0;
  s.RestFSizeH1 = s.RestFSizeH2 = s.RestFPitchH = 0;
  s.RestFSizeV1 = s.RestFSizeV2 = s.RestFPitchV = 0;
  s.RestFLength = 0;
}

void ClearSingleSlabFields(CPartSlabRecord& s) {
  if (LaysSecondLayer(s.SW)) return;
  // Bar[direction][face][zone]: face 1 is the lower layer.
  for (auto& direction : s.Bar)
    for (auto& zone : direction[1]) std::fill(std::begin(zone), std::end(zone), 0);
  s.Force0LowerSize = s.Force0LowerPiece = 0;
  s.Force1LowerSize = s.Force1LowerPiece = 0;
}
