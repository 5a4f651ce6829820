// The bar generators of a footing column: main bars, hoops, restraint ties, hairpins and top
// hoops. Each fills working lines from the template, computes their lengths and emits them;
// every emitted line except the top hoops then gets its grade's material code.
#include <algorithm>
#include <cstdint>

#include "common/rebar/rounding.h"
#include "members/pier/columnbarengine.h"

namespace {

// Generates the bar lines of a footing column from compact section data. Each generator checks its
// input, builds working lines from the template, derives piece counts from the net height and
// pitch, and lets ComputeBarLength or SetSegments fill the lengths. AddFabLine then appends or
// refuses the line, and only an accepted one may have its material code set through the last
// record. With HairpinMode on, the restraint ties hand their pairs over to the hairpin generator.
int Clamp32(std::int64_t v) { return CColumnBarEngine::Clamp32(v); }

// Levels over the net height at a pitch: round(net / pitch) + 1.
int LevelCount(int net, int pitch) {
  // A net height of 1000 at pitch 150 gives 6.67, rounded to 7, plus 1 = 8 levels. The pitch must
  // be positive, which the callers check first; the cap of 2.0e9 keeps both the rounding and the
  // added level within int.
  const double q = static_cast<double>(net) / pitch;
  return Clamp32(static_cast<std::int64_t>(RoundHalfEvenInt(std::min(q, 2.0e9)))) + 1;
}

void SetCounts(CColumnBarLine& line, std::int64_t piece) {
  line.Piece = Clamp32(piece);
  // Multiple must already be on the line. If it is 0, SumPiece becomes 0 and AddFabLine drops the
  // line.
  line.SumPiece = Clamp32(static_cast<std::int64_t>(line.Multiple) * line.Piece);
}

// The turns added at the ends of a spiral: twice the end factor, rounded.
int SpiralEndTurns(double factor) {
  // The default factor of 1.5 adds 3 turns.
  const double t = 2 * factor;
  if (!(t > -1.0e9 && t < 1.0e9)) return 0;  // not a usable factor (also NaN)
  return RoundHalfEvenInt(t);
}

std::string HoopName(int block) {
  if (block == 1) return "帯筋 仕口";
  if (block == 2) return "帯筋 立上";
  return "帯筋";
}

}  // namespace

int CColumnBarEngine::GenerateMainBars(CColumnBarSection section, CPedestalInput input, CColumnBarLine line,
                                       int group) {
  // Widened before subtracting, so extreme heights or spaces cannot overflow ahead of the test for
  // a positive net height.
  const std::int64_t net64 = static_cast<std::int64_t>(input.Height) - input.LowerSpace - input.UpperSpace;
  if (net64 <= 0) return 0;
  const int net = Clamp32(net64);
  if (group < 0 || group > 2) group = 0;
  const CMainBarGroup& g = section.Main[group];
  const int d = g.Size;
  const int n = g.Count;

  CColumnBarLine l1 = WorkingLine(line), l2 = WorkingLine(line);
  for (CColumnBarLine* l : {&l1, &l2}) {
    l->PartName = "主筋";
    l->Series = "D";
    l->Size = g.Size;
  }
  const std::int64_t hookRemain = static_cast<std::int64_t>(Settings.Chain.HookRemain) * d;
  const bool straightAnchor = input.LowerAnchorType == 0;
  // A straight anchor is the larger of AnchorD bar diameters and the length AnchorM: 40 x 25 =
  // 1000 wins over 800. The other anchor type takes the hook remainder, as the top does.
  const int anchor = straightAnchor
                         ? Clamp32(std::max(static_cast<std::int64_t>(input.AnchorD) * d,
                                            static_cast<std::int64_t>(input.AnchorM)))
                         : Clamp32(hookRemain);
  const int top = Clamp32(hookRemain);

  l1.TypeCode = straightAnchor ? 3113 : 3053;
  // l1 has the top hook as its third segment; l2 below is the same bar without it.
  SetSegments(net, anchor, top, 0, 0, 0, 0, 0, &l1);
  int pieces1 = n, pieces2 = 0;
  if (input.UpperHookType != 0) {
    l2.TypeCode = straightAnchor ? 2006 : 2028;
    SetSegments(net, anchor, 0, 0, 0, 0, 0, 0, &l2);
    // In group 0 up to four bars keep the top hook and the rest go without: 12 bars split into 4
    // and 8, 3 bars into 3 and 0. The other groups have no hooked bars in this case.
    if (group == 0) {
      pieces1 = n >= 4 ? 4 : n;
      pieces2 = n >= 4 ? n - 4 : 0;
    } else {
      pieces1 = 0;
      pieces2 = n;
    }
  }
  SetCounts(l1, pieces1);
  SetCounts(l2, pieces2);
  for (const CColumnBarLine* l : {&l1, &l2}) {
    // A line with 0 pieces is refused here, and skipping it keeps the grade from being written
    // onto the record before it.
    if (!AddFabLine(*l)) continue;
    CProcDataRecord& r = ResultLines->back();
    // A main grade of 0 leaves the material code at -1.
    if (section.MainGrade != 0 && r.MatrialTypeIndex == 0) r.MatrialCode = Clamp32(1000LL + section.MainGrade);
  }
  return 1;
}

void CColumnBarEngine::GenerateHoops(CColumnBarSection section, CColumnBarLine line, int net, int block) {
  if (net <= 0) return;
  const CHoopSpec& h = section.Hoop[block == 1 || block == 2 ? block : 0];
  if (h.Series < 0 || h.Series > 2) return;
  if (h.Size <= 0 && h.SecondSize <= 0) return;
  if (h.Pitch <= 0) return;

  CColumnBarLine l1 = WorkingLine(line), l2 = WorkingLine(line);
  for (CColumnBarLine* l : {&l1, &l2}) {
    l->PartName = HoopName(block);
    l->Series = Letter(h.Series);
  }
  bool two = h.Size > 0 && h.SecondSize > 0;
  // Only the second diameter given: it is the hoop's diameter, and its lengths are worked out
  // with it (diameter argument 1), not with the empty first diameter.
  const bool secondOnly = h.Size <= 0;
  const int first = secondOnly ? h.SecondSize : h.Size;
  const int firstArg = secondOnly ? 1 : 0;

  // Must start at zero, because ShapeCodesForHoop leaves entries unwritten when the hook type has
  // one code or none.
  int codes[2] = {0, 0};
  ShapeCodesForHoop(section, block, codes);
  if (codes[0] == 0) return;

  const int n = LevelCount(net, h.Pitch);
  // A spiral is emitted as a single line in the first diameter, so there is no split into two.
  if (codes[0] == 9971 || codes[0] == 9981) two = false;
  int count1 = n, count2 = 0;
  if (two) {
    // The second count is the remainder, so the two always add up to n: 7 levels become 4 and 3.
    count1 = RoundHalfEvenInt(n * 0.5);
    count2 = n - count1;
  }
  count1 = std::max(count1, 0);
  count2 = std::max(count2, 0);

  for (int code : codes) {
    if (code == 0) continue;
    l1.TypeCode = l2.TypeCode = static_cast<std::int16_t>(code);
    l1.Size = static_cast<std::int16_t>(first);
    l2.Size = two ? h.SecondSize : 0;
    if (code == 9971 || code == 9981) {
      // Set before ComputeBarLength, which does not touch the total for spirals. Left at 0, the
      // record's total would become the sum of sizes, turns and pitch.
      l1.TotalLength = net;
      ComputeBarLength(code, section, h, &l1, firstArg);
      // With 8 levels and the default end factor the spiral has 8 + 3 = 11 turns.
      l1.Segment[2] = Clamp32(static_cast<std::int64_t>(n) + SpiralEndTurns(SpiralEndFactor));
      l1.Segment[3] = h.Pitch;
      l1.Piece = 1;
      l1.SumPiece = l1.Multiple;
      if (AddFabLine(l1)) StampHoopGrade(h.Grade);
      continue;
    }
    ComputeBarLength(code, section, h, &l1, firstArg);
    if (two) ComputeBarLength(code, section, h, &l2, 1);
    const bool pairs = code == 2001 || code == 2005;
    const bool welded = pairs || code == 1101 || code == 1111 || code == 5061;
    // Codes 2001 and 2005 describe one side plus an end length, so each level needs two of each: 8
    // levels give 16 pieces per code.
    SetCounts(l1, static_cast<std::int64_t>(count1) * (pairs ? 2 : 1));
    SetCounts(l2, static_cast<std::int64_t>(count2) * (pairs ? 2 : 1));
    for (CColumnBarLine* l : {&l1, &l2}) {
      l->WeldCount = welded ? l->SumPiece : 0;
      // Without a second diameter l2 has no pieces, so it is refused here and nothing is stamped
      // for it.
      if (AddFabLine(*l)) StampHoopGrade(h.Grade);
    }
  }
}

void CColumnBarEngine::GenerateRestraintBars(CColumnBarSection section, CColumnBarLine line, int net, int block) {
  if (net <= 0) return;
  const CHoopSpec& h = section.Hoop[block == 1 || block == 2 ? block : 0];
  const bool seriesOk = (h.SubSeries >= 0 && h.SubSeries <= 2) || (h.Value16() >= 0 && h.Value16() <= 2);
  if (!seriesOk || !(h.SubSize > 0 || h.Value17() > 0) || h.SubHoopPitch <= 0) return;

  const int n = LevelCount(net, h.SubHoopPitch);
  int cx = h.CountX, cy = h.CountY;
  // Only the odd tie stays straight: a count of 5 leaves 1 here, and the other four become two
  // hairpins.
  if (HairpinMode != 0) {
    cx %= 2;
    cy %= 2;
  }
  // The X count goes with the shape measured along y, and the Y count with the one along x,
  // because ties spaced across one side run along the other.
  const int codes[2] = {3084, 3081};
  const int counts[2] = {cx, cy};
  for (int k = 0; k < 2; ++k) {
    CColumnBarLine l = WorkingLine(line);
    l.PartName = "拘束筋";
    l.Series = Letter(h.SubSeries);
    l.TypeCode = static_cast<std::int16_t>(codes[k]);
    l.Size = h.SubSize;
    SetCounts(l, static_cast<std::int64_t>(counts[k]) * n);
    ComputeBarLength(codes[k], section, h, &l, 0);
    // The size needs its own test, since the check above also passes when only Value17 is set.
    if (l.Size > 0 && l.SumPiece > 0 && AddFabLine(l)) StampHoopGrade(h.SubGrade);
  }
  // Gets the same net height and block, so its level count matches that of the straight ties.
  if (HairpinMode != 0) GenerateHairpinRestraintBars(section, line, net, block);
}

void CColumnBarEngine::GenerateHairpinRestraintBars(CColumnBarSection section, CColumnBarLine line, int net,
                                                    int block) {
  if (net <= 0) return;
  const CHoopSpec& h = section.Hoop[block == 1 || block == 2 ? block : 0];
  const bool seriesOk = (h.SubSeries >= 0 && h.SubSeries <= 2) || (h.Value16() >= 0 && h.Value16() <= 2);
  if (!seriesOk || !(h.SubSize > 0 || h.Value17() > 0) || h.SubHoopPitch <= 0) return;

  const int n = LevelCount(net, h.SubHoopPitch);
  const int cx = h.CountX, cy = h.CountY;
  const int pairs[2] = {cx / 2, cy / 2};
  const int counts[2] = {cx, cy};
  // The sides a hairpin runs along are cut from the whole inside size to one tie spacing
  // (count + 1 bays) times the pairs plus an odd tie, never below 170 mm.
  const int shortened[2][2] = {{0, 3}, {1, 2}};
  for (int k = 0; k < 2; ++k) {
    CColumnBarLine l = WorkingLine(line);
    l.PartName = "拘束筋(松葉)";
    l.Series = Letter(h.SubSeries);
    l.TypeCode = 6001;
    l.Size = h.SubSize;
    SetCounts(l, static_cast<std::int64_t>(pairs[k]) * n);
    // Fills the full closed shape first; the loop below then shortens two of its sides.
    ComputeBarLength(6001, section, h, &l, 0);
    if (counts[k] > 0) {
      for (int s : shortened[k]) {
        // With an inside size of 600 and 4 ties, a bay is 600 / 5 = 120 and two pairs give 240.
        // With 5 ties it is 600 / 6 = 100, times 2 + 1 = 300.
        const std::int64_t part = static_cast<std::int64_t>(l.Segment[s]) / (counts[k] + 1);
        l.Segment[s] = std::max(Clamp32(part * (pairs[k] + counts[k] % 2)), 170);
      }
    }
    // The total from SetSegments still belongs to the uncut sides, so it is summed again, hooks
    // included.
    std::int64_t sum = 0;
    for (int s = 0; s < 8; ++s) sum += l.Segment[s];
    l.TotalLength = Clamp32(sum);
    if (l.Size > 0 && l.SumPiece > 0 && AddFabLine(l)) StampHoopGrade(h.SubGrade);
  }
}

int CColumnBarEngine::GenerateTopHoops(CColumnBarSection section, CColumnBarLine line, int block, int topSize,
                                       int topPiece) {
  const CHoopSpec& h = section.Hoop[block == 1 || block == 2 ? block : 0];
  if (h.Series < 0 || h.Series > 2) return 0;
  int codes[2] = {0, 0};
  ShapeCodesForHoop(section, block, codes);
  if (codes[0] == 0) return 0;
  int code = codes[0];
  // The spirals are replaced by single hoops: the square one by the closed rectangle, the circular
  // one by a full circle with two hooks. Only the first shape code is used.
  if (code == 9971) code = 6001;
  if (code == 9981) code = 3171;

  CColumnBarLine l = WorkingLine(line);
  l.PartName = "帯筋(ﾄｯﾌﾟ)";
  l.TypeCode = static_cast<std::int16_t>(code);
  l.Series = Letter(h.Series);
  // A size of 0 or 1 asks for the hoop's own first or second diameter; the line then carries
  // that diameter, not the selector.
  l.Size = static_cast<std::int16_t>(topSize == 0 ? h.Size : topSize == 1 ? h.SecondSize : topSize);
  // Receives the selector itself, not l.Size, because ComputeBarLength resolves 0 and 1 in the
  // same way.
  ComputeBarLength(code, section, h, &l, topSize);
  SetCounts(l, topPiece);
  AddFabLine(l);
  // The result says that a line was built, even if AddFabLine refused it, for instance because
  // topPiece is 0.
  return 1;
}
