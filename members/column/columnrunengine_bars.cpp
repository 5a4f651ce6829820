// The bars only columns have: diamond bars across the section, auxiliary bars of the sub-bar
// groups, and the taper bars where the column above is smaller.
#include <algorithm>
#include <cmath>

#include "common/rebar/rounding.h"
#include "members/column/columnrunengine.h"
#include "members/column/columnrunvalues.h"

namespace {

using namespace colrun;

// Levels over a height at a pitch: round(height / pitch) + 1.
int Sets(int height, int pitch) {
  // The clamp comes before the conversion, so a huge quotient cannot leave int range. Halves go to
  // the even number: 2500 at 200 is 12.5, which gives 12 and so 13 levels, while 2700 at 200 is
  // 13.5, which gives 14 and so 15. Callers must keep a pitch of 0 out.
  const double q = static_cast<double>(height) / pitch;
  return C32(static_cast<I64>(RoundHalfEvenInt(std::clamp(q, -2.0e9, 2.0e9)))) + 1;
}

// Reads l.Multiple, so that field must hold its final value before the call. The product is formed
// in 64 bits from the already clamped Piece and clamped again.
void SetCounts(CColumnBarLine& l, I64 piece) {
  l.Piece = C32(piece);
  l.SumPiece = C32(static_cast<I64>(l.Multiple) * l.Piece);
}

}  // namespace

// The checks refuse with false before a line is added. True means the input was usable, even if
// AddFabLine took nothing.
bool CColumnRunEngine::GenerateDiamondBars(CColumnBarSection section, CColumnBarLine line, int height, int) {
  if (height <= 0) return false;
  CColumnBarLine l = WorkingLine(line);
  l.PartName = "ダイア筋";
  const int series = section.DiaKind;
  if (series < 0 || series > 2) return false;
  l.Series = Letter(series);
  const int pitch = section.DiaPitch;
  if (pitch <= 0) return false;
  const int n = Sets(height, pitch);
  const int d = section.DiaSize;
  if (d <= 0) return false;

  const bool halves = section.DiaHookType != 0;
  l.TypeCode = static_cast<std::int16_t>(halves ? 4721 : 3121);
  l.Size = static_cast<std::int16_t>(d);
  l.Multiple = line.Multiple;
  // Two pieces per level in both shapes. A height of 2800 at pitch 200 gives 15 levels and 30
  // pieces.
  SetCounts(l, 2LL * n);

  // Lengths come from the diagonal of the section less StdSpace on both sides. With 900 by 900 and
  // StdSpace 40, x and y are 820 and D is 1159.66. The unhalved shape gets one leg of 1160; the
  // halved one gets two legs of 580, half the diagonal being the side of a diamond that joins the
  // middles of the faces.
  const I64 c2 = 2LL * Settings.Chain.StdSpace;
  const double x = static_cast<double>(section.SizeX - c2);
  const double y = static_cast<double>(section.SizeY - c2);
  const double s = x * x + y * y;
  if (!(s > 0)) return false;
  double D = std::sqrt(s);
  if (halves) D *= 0.5;
  const int L = RoundHalfEvenInt(std::min(D, 2.0e9));
  const int hook = series == 2 ? FixedHookExtension(d, 1) : HookExtension(d, 1);
  if (halves) {
    SetSegments(L, L, hook, hook, 0, 0, 0, 0, &l);
  } else {
    SetSegments(L, hook, hook, 0, 0, 0, 0, 0, &l);
  }
  // The grade is stamped after AddFabLine has accepted the line, so a refused line leads to no
  // stamp.
  if (l.SumPiece > 0 && AddFabLine(l)) StampHoopGrade(section.DiaGrade);
  return true;
}

bool CColumnRunEngine::GenerateAuxiliaryBars(CColumnBarSection section, CColumnBarLine line, int height, int) {
  if (height <= 0) return false;
  struct Group {
    int Grade, Series, Size, Pitch, CountX, CountY;
  };
  const Group g[2] = {
      {section.SubSpareA, section.SubKind, section.SubSize, section.SubPitch, section.SubCountX, section.SubCountY},
      {section.SubSpareB, section.SubSpare[0], section.SubSpare[1], section.SubSpare[2], section.SubSpare[3],
       section.SubSpare[4]},
  };
  auto seriesOk = [](int s) { return s >= 0 && s <= 2; };
  // These two checks give up only when both groups fail them. A single unusable group is dropped
  // later, inside the loop.
  if (!seriesOk(g[0].Series) && !seriesOk(g[1].Series)) return false;
  if (g[0].Size <= 0 && g[1].Size <= 0) return false;
  if (g[0].Pitch <= 0 && g[1].Pitch != 0) return false;
  // A pitch of 0 means no levels. That avoids the division in Sets and leaves SumPiece at 0, so
  // the group adds no line.
  const int sets[2] = {g[0].Pitch != 0 ? Sets(height, g[0].Pitch) : 0, g[1].Pitch != 0 ? Sets(height, g[1].Pitch) : 0};

  const bool straight = section.SubHookType == 0;
  // k / 2 picks the group and k % 2 the direction: 0 and 1 are the first group in X and Y, 2 and 3
  // the second.
  for (int k = 0; k < 4; ++k) {
    const Group& grp = g[k / 2];
    // A group whose series is not one of the three makes no bars (the other group may).
    if (!seriesOk(grp.Series)) continue;
    CColumnBarLine l = WorkingLine(line);
    l.PartName = "補助筋";
    l.Series = Letter(grp.Series);
    l.Size = static_cast<std::int16_t>(grp.Size);
    const bool acrossX = k % 2 == 0;
    l.TypeCode = static_cast<std::int16_t>(straight ? (acrossX ? 3084 : 3081) : (acrossX ? 3074 : 3071));
    // Bars per level times levels: CountX 2 over 15 levels is 30 pieces. The product is 64-bit
    // until SetCounts clamps it.
    SetCounts(l, static_cast<I64>(acrossX ? grp.CountX : grp.CountY) * sets[k / 2]);
    ComputeBarLength(l.TypeCode, section, section.Hoop[0], &l, k < 2 ? 2 : 3);
    if (l.Size > 0 && l.SumPiece > 0 && AddFabLine(l)) StampHoopGrade(g[0].Grade);
  }
  return true;
}

// Returns -1 for a diameter or series it cannot place, and d itself when nothing larger exists, so
// callers must test for a negative result before using it.
int CColumnRunEngine::NextLargerDiameter(int d, int series) const {
  if (series == 0) {
    const int index = CMatrials::GetSizeIndex(d, 0);
    if (index < 0) return -1;
    // The round trip proves that index + 1 is a real entry: its diameter must map back to the same
    // index, otherwise d is kept.
    const int next = CMatrials::GetSizeIndex(CMatrials::GetDiameter(index + 1), 0) == index + 1
                         ? CMatrials::GetDiameter(index + 1)
                         : d;  // the largest "D" diameter has none above it
    return next;
  }
  if (series == 1) {
    // "U" diameters are the size master's codes 2001..2999.
    bool found = false;
    int next = -1;
    // The scan does not rely on the order of Sizes. It keeps the smallest value above d, and also
    // notes whether d itself is listed, since an unlisted d is refused.
    for (const CSizeEntry& e : Sizes) {
      if (e.Code < 2001 || e.Code > 2999) continue;
      if (e.Value == d) found = true;
      if (e.Value > d && (next < 0 || e.Value < next)) next = e.Value;
    }
    if (!found) return -1;
    return next < 0 ? d : next;
  }
  return -1;
}

bool CColumnRunEngine::GenerateTaperBars(CColumnBarSection lower, CColumnBarSection above, CColumnBarLine line,
                                         int f) {
  if (Settings.Chain.ForceTypeIndex == 0 || f < 0 || f + 1 > 50 || f + 1 >= kTableSlots) return false;
  if (FloorFlag[static_cast<std::size_t>(f + 1)] == 0) return false;
  if (!(lower.SizeX > above.SizeX || lower.SizeXX > above.SizeXX || lower.SizeY > above.SizeY ||
        lower.SizeYY > above.SizeYY))
    return false;
  // This is a member, so it stays set even when a later check refuses the bars.
  TaperLimitIndex = Settings.Chain.ForceTypeLimitIndex;
  const int limit = TaperLimitIndex == 0 ? 13 : TaperLimitIndex == 1 ? 16 : TaperLimitIndex == 2 ? 19 : 16;

  const CHoopSpec& hoop = lower.Hoop[1];
  const int series = hoop.Series;
  if (series < 0 || series > 2) return false;
  int codes[2] = {0, 0};
  ShapeCodesForHoop(lower, 1, codes);
  if (codes[0] == 0) return false;
  if (codes[0] == 9971) codes[0] = 6001;
  if (codes[0] == 9981) codes[0] = 3171;

  int d = std::max<int>(hoop.Size, hoop.SecondSize);
  // In series 2, sizes 9 and 11 count as 10, which lets 9 pass the minimum of 10 below.
  if (series == 2 && (d == 9 || d == 11)) d = 10;
  if (d < 10) return false;
  int count = 1;
  // Index 1 keeps the hoop's diameter and doubles the count. Other indexes keep the count and take
  // the next larger diameter, capped at the limit: a next size of 22 under a limit of 19 becomes
  // 19.
  if (TaperLimitIndex == 1) {
    count = 2;
  } else {
    if (series == 2) return false;
    d = NextLargerDiameter(d, series);
    if (d < 0) return false;
    d = std::min(d, limit);
  }

  CColumnBarLine l1 = WorkingLine(line), l2 = WorkingLine(line);
  for (CColumnBarLine* l : {&l1, &l2}) {
    l->PartName = "絞補強";
    l->Size = static_cast<std::int16_t>(d);
    l->Series = series == 0 ? "D" : Letter(series);
  }
  l1.TypeCode = static_cast<std::int16_t>(codes[0]);
  ComputeBarLength(codes[0], lower, hoop, &l1, d);
  // A second shape code means a second line, and the doubled count goes to both lines: 2 becomes 4
  // on l1 and 4 on l2. The doubling therefore has to come before SetCounts.
  if (codes[1] != 0) {
    l2.TypeCode = static_cast<std::int16_t>(codes[1]);
    ComputeBarLength(codes[1], lower, hoop, &l2, d);
    count *= 2;
  }
  SetCounts(l1, count);
  SetCounts(l2, count);
  AddFabLine(l1);
  if (codes[1] != 0) AddFabLine(l2);
  return true;
}
