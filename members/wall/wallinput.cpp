/*
 * Turns the two database records into the plain inputs of the wall bar engine, reordering fields
 * where record and input differ. Values are copied unchecked; ClearHeight and OpeningCount apply
 * their limits only when they are called.
 */
#include "members/wall/wallinput.h"

#include <algorithm>

#include "common/rebar/rounding.h"

const CWallLayerInput& CWallSectionInput::Layer(int g) const {
  switch (g) {
    case 0: return VerOuter;
    case 1: return VerInner;
    case 2: return HorOuter;
    // An index outside 0..3 also ends here and yields the horizontal inner layer.
    default: return HorInner;
  }
}

CWallLayerInput& CWallSectionInput::Layer(int g) {
  // Casting const away is valid because this overload runs on a non-const object; the group order
  // stays in one switch.
  return const_cast<CWallLayerInput&>(static_cast<const CWallSectionInput&>(*this).Layer(g));
}

std::int32_t CWallInput::ClearHeight() const {
  // The first operand is widened, so the whole sum runs in 64 bits and is clamped only at the end:
  // 3000 + 0 - 150 - 0 gives 2850.
  return ClampToInt32(static_cast<long long>(Height) + UpperLevel - UpperThickness - LowerLevel);
}

int CWallInput::OpeningCount() const { return std::clamp<int>(OpenCount, 0, kWallOpenings); }

void MakeWallSectionInput(const CPartWallRecord& s, CWallSectionInput* in) {
  if (!in) return;
  in->RcdNo = s.RcdNo;
  in->Mark = s.Mark;
  in->FloorIndex = s.FloorIndex;
  in->Thickness = s.Thickness;
  in->Type = s.Type;
  // The record holds VerHorType[a][b] = {Size0, Size1, Pitch} of layer "ab".
  auto layer = [&](int a, int b) {
    // The pitch comes last in the record but first in the input: {13, 10, 200} becomes Pitch 200,
    // Size0 13, Size1 10.
    return CWallLayerInput{s.VerHorType[a][b][2], s.VerHorType[a][b][0], s.VerHorType[a][b][1]};
  };
  in->HorInner = layer(1, 1);
  in->HorOuter = layer(1, 0);
  in->VerInner = layer(0, 1);
  in->VerOuter = layer(0, 0);
  in->RestFSizeH1 = s.RestFSizeH1;
  in->RestFSizeH2 = s.RestFSizeH2;
  in->RestFPitchH = s.RestFPitchH;
  in->RestFSizeV1 = s.RestFSizeV1;
  in->RestFSizeV2 = s.RestFSizeV2;
  in->RestFPitchV = s.RestFPitchV;
  in->RestFLength = s.RestFLength;
  in->ForceTypeIndex = s.ForceTypeIndex;
  // The record keeps the diameter before the count, hence the swapped indices.
  for (int i = 0; i < 6; ++i) in->Force[i] = CWallForceInput{s.Force[i][1], s.Force[i][0]};
  in->RSize = s.RSize;
  in->RHPitch = s.RHPitch;
  in->RVPitch = s.RVPitch;
  for (int i = 0; i < 4; ++i) {
    in->TopHorizon[i] = CWallTopInput{s.TopHorizon[i][0], s.TopHorizon[i][1],
                                      s.TopHorizon[i][2], s.TopHorizon[i][3]};
    in->TopVertical[i] = CWallTopInput{s.TopVertical[i][0], s.TopVertical[i][1],
                                       s.TopVertical[i][2], s.TopVertical[i][3]};
  }
}

void MakeWallInput(const CSingleWallRecord& w, CWallInput* in) {
  if (!in) return;
  in->RcdNo = w.RcdNo;
  in->Floor = w.Floor;
  in->Group = w.GroupInfo;
  in->Mark = w.Mark;
  in->Multiple = w.Multiple;
  in->UpperThickness = w.UpperThickness;
  in->UpperLevel = w.UpperLevel;
  in->LowerThickness = w.LowerThickness;
  in->LowerLevel = w.LowerLevel;
  in->Height = w.Height;
  in->SpanLength = w.SpanLength;
  in->LeftEstTypeIndex = w.LeftEstTypeIndex;
  in->RightEstTypeIndex = w.RightEstTypeIndex;
  in->UpperEstTypeIndex = w.UpperEstTypeIndex;
  in->LowerEstTypeIndex = w.LowerEstTypeIndex;
  in->OpenCount = w.OpenCount;
  for (int i = 0; i < 2; ++i) {
    const CWallDetailEntry& d = w.Detail[i];
    in->Detail[i] = CWallDetailInput{d.Piece, d.Pitch, d.Thickness, d.MatrialIndex, d.Size};
  }
  // Every slot is copied whatever OpenCount says, so loops over openings should take their bound
  // from OpeningCount().
  for (int i = 0; i < kWallOpenings; ++i) in->Openings[i] = w.Openings[i];
}
