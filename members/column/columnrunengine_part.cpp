// The lines of one part of a column run: rising bars, bars continuing through the floor's joint,
// bars starting in the head section, and (lower half of pass 0) the floor's other bars.
#include <algorithm>
#include <cstdlib>

#include "members/column/columnrunengine.h"
#include "members/column/columnrunvalues.h"

namespace {

using namespace colrun;

// Per-floor values of the input, 0 outside their arrays.
template <typename A>
I64 At(const A& a, int i) {
  // Lets PartContext ask for floors f + 1 and f + 2 above the top of the run without a check of
  // its own. Widening to 64 bits here keeps the length sums from overflowing before C32 clamps
  // them.
  return i >= 0 && i < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(i)] : 0;
}

}  // namespace

// Joint heights travel through the bar tables, so order matters. RisingBars stores them for this
// floor, ContinuingBars reads them and stores those of the next floor, and HeadBars lines its bars
// up with the ones already stored. The lower half must thus come before the upper, and floors must
// run upward. A floor or half out of range counts as nothing to do and returns true.
bool CColumnRunEngine::CalculateColumnPart(const CColumnRunInput& input, CColumnBarLine line, int f, int h,
                                           int pass) {
  if (f < 0 || f >= kFloorSlots || h < 0 || h > 1) return true;
  const ColumnPartContext c = PartContext(input, line, f, pass);
  if (c.Threaded) line.MemberText = "ネジ";

  const bool mainBars = Ext.Scope != 2;   // not "主筋以外を計算"
  const bool otherBars = Ext.Scope != 1;  // not "主筋のみ計算"
  // Passes other than 0 carry grade 0, which EmitMain turns into the default grade.
  const int grade = pass == 0 ? Sections[static_cast<std::size_t>(2 * f + h)].MainGrade : 0;

  if (h == 0 && mainBars) RisingBars(line, f, grade, c);
  if (h == 0 && pass == 0 && otherBars && f == c.Rise) {
    // The hoops inside the foundation girder of the rise floor.
    const CColumnBarSection& s0 = Sections[static_cast<std::size_t>(2 * f)];
    // The height covered is the girder plus the added length below, less 100: 1800 and 200 give
    // 1900.
    const int net = C32(At(input.GirderHeight, f) + input.UnderAddLength - 100);
    GenerateHoops(s0, line, net, 2);
    GenerateRestraintBars(s0, line, net, 2);
  }
  // Set after the rising bars and the foundation hoops, which keep the caller's floor index.
  // Moving it up would change the floor on those lines.
  line.FloorIndex = static_cast<std::int16_t>(f + 1);
  if (h == 0 && mainBars) ContinuingBars(line, f, grade, c);
  if (h == 1 && mainBars) HeadBars(line, f, grade, c);
  if (h == 0 && pass == 0 && otherBars) OtherBars(line, f, c);
  return true;
}

CColumnRunEngine::ColumnPartContext CColumnRunEngine::PartContext(const CColumnRunInput& input,
                                                                   const CColumnBarLine& line, int f, int pass) const {
  ColumnPartContext c;
  c.Pass = pass;
  c.d = line.Size;
  c.Rise = input.HeadFloor - 1;
  c.Top = -1;
  // Top is the last slot of the unbroken flagged stretch that starts at Rise. A gap ends the
  // stretch, and Top stays -1 if the first slot is not flagged. ContinuingBars uses it to choose
  // between the top and middle plate settings.
  for (int s = std::max(c.Rise, 0); s < kFloorSlots && FloorFlag[static_cast<std::size_t>(s)] != 0; ++s) c.Top = s;
  c.Multiple = line.Multiple;
  const I64 H0 = At(input.ChainHeight, f), H1 = At(input.ChainHeight, f + 1);
  const I64 lv0 = At(input.GirderLevel, f), lv1 = At(input.GirderLevel, f + 1), lv2 = At(input.GirderLevel, f + 2);
  const I64 g0 = At(input.GirderHeight, f), g1 = At(input.GirderHeight, f + 1), g2 = At(input.GirderHeight, f + 2);
  c.g0 = g0;
  c.g1 = g1;
  c.lv1 = lv1;
  c.H0 = H0;
  // Floor height corrected by the two girder levels, less the girder above: 3500 with both levels
  // 0 and a girder of 700 leaves 2800. A girder deeper than the floor gives 0 instead of a
  // negative length.
  c.Clear0 = std::max<I64>(lv1 - g1 - lv0 + H0, 0);
  const I64 clear1 = std::max<I64>(lv2 - g2 - lv1 + H1, 0);
  // Index 0 splits the clear height at the middle, so 2800 gives 1400 for both Low0 and Up0.
  if (Settings.Chain.UnderLimitIndex == 0) {
    c.Low0 = c.Up0 = c.Clear0 / 2;
    c.Low1 = clear1 / 2;
  } else {
    c.Low0 = c.Low1 = Settings.Chain.UnderLimitLength;
    c.Up0 = c.Clear0;
  }
  // J is the smallest diameter joined without a lap. It comes from the general settings only when
  // both switches are on, and is 32 otherwise.
  c.J = General[1] != 0 && General[15] != 0 ? General[2] : 32;
  c.Base0 = JointBaseHeight(f) + std::llabs(lv0);
  c.Base1 = JointBaseHeight(f + 1) + std::llabs(lv1);
  // A girder level below zero lengthens the storey: a height of 3500 at level -100 gives 3600.
  c.Hp = lv0 < 0 ? H0 - lv0 : H0;
  c.A = AnchorLength(c.d);
  // E is the length below the girder of this floor. Above the rise floor, RisingBars adds g0 to
  // it, so the 35 d term guarantees at least 35 diameters in total. For d 29, a girder of 700 and
  // UpperRemain 15, the choice is between 435 and 315, and 435 wins.
  c.E = f == c.Rise ? static_cast<I64>(input.UnderAddLength) - Settings.Chain.LowerSpace
                    : std::max<I64>(static_cast<I64>(c.d) * Settings.Chain.UpperRemain, 35LL * c.d - g0);
  c.Threaded = Ext.ScrewBars != 0 && c.d >= Ext.ScrewBarsFromSize;
  c.Plate = Ext.PlateFromSize;
  return c;
}

// With joint method 0, neighbouring stagger groups have their joints 500 apart; other methods put
// them at one height.
I64 CColumnRunEngine::StaggerOffset(int stagger) const {
  return Ext.JointMethod == 0 ? 500LL * stagger : 0;
}

// Grade 0 means none was given. Other grades are passed as 1000 plus the grade.
void CColumnRunEngine::EmitMain(const CColumnBarLine& line, int grade) {
  if (grade != 0) {
    AddMainBarLine(line, C32(1000LL + grade));
  } else {
    AddMainBarLineDefaultGrade(line);
  }
}

// Compares positions in the size table, not millimetres, so a step is one listed size however far
// apart the diameters are.
bool CColumnRunEngine::SizesClose(int d1, int d2, int steps) const {
  return std::abs(CMatrials::GetSizeIndex(d1, 0) - CMatrials::GetSizeIndex(d2, 0)) <= steps;
}

// Step 2: bars that start in the lower half, rising from the foundation or from this floor.
void CColumnRunEngine::RisingBars(const CColumnBarLine& line, int f, int grade, const ColumnPartContext& c) {
  CColumnBarTable& t = Table(f, 0);
  const CColumnBarTable* above = Part(f, 1);
  const int d = c.d;
  const bool rise = f == c.Rise;
  const bool align = Ext.AlignToLowerLimit != 0;
  for (int i = 0; i < t.Count; ++i) {
    if (t.Down[i] != -1) continue;
    CColumnBarLine l = line;
    // -1 remains for a bar that ends in this half. ContinuingBars skips such a bar, because its
    // Cont is not 1, and does not read the value.
    I64 jh = -1;
    const I64 off = StaggerOffset(t.Stagger[i]);
    if (t.Cont[i] == 1) {
      l.PartName += " 立上";
      // From J upward the bar ends plain for welding. Below J it gets a lap of 20 d and a hook at
      // the top, which the other branch adds to its length.
      if (t.Size[i] >= c.J) {
        l.TypeCode = static_cast<std::int16_t>(rise ? 2007 : 1002);
        const I64 L0 = c.Base0 + c.g0 + c.E + c.A;
        const I64 R = RoundUp(C32(L0), 250);
        // Aligned to the lower limit, the bar keeps its joint there and the anchorage takes up
        // what rounding would have added.
        const I64 L = align ? L0 : R;
        // With L0 4130, R is 4250. Unaligned, the bar grows by 120 and its joint rises by 120.
        // Aligned, the joint stays at Base0 plus the stagger, and the 120 lengthens the anchorage
        // leg, which is drawn only on the rise floor.
        const I64 surplus = align ? std::max<I64>(R - L0, 0) : 0;
        const I64 s1 = L - c.A + off;
        const I64 s2 = c.A + surplus;
        if (rise) {
          SetSegments(C32(s1), C32(s2), 0, 0, 0, 0, 0, 0, &l);
        } else {
          SetSegments(C32(s1), 0, 0, 0, 0, 0, 0, 0, &l);
        }
        // L - L0 is the rounding alone. The stagger is added after rounding, so it shifts the
        // joint by its exact amount.
        jh = c.Base0 + (L - L0) + off;
      } else {
        l.TypeCode = static_cast<std::int16_t>(rise ? 3113 : 2025);
        const I64 K = HookExtension(d, 0);
        const I64 L0 = 20LL * d + K + c.Base0 + c.g0 + c.E + c.A;
        const I64 L = align ? L0 : RoundUp(C32(L0), 250);
        const I64 s1 = L - K - c.A + off;
        if (rise) {
          SetSegments(C32(s1), C32(c.A), C32(K), 0, 0, 0, 0, 0, &l);
        } else {
          SetSegments(C32(s1), C32(K), 0, 0, 0, 0, 0, 0, &l);
        }
        // The joint is measured to the start of the lap. The 20 d and the hook are in both L and
        // L0 and cancel out.
        jh = c.Base0 + (L - L0) + off;
      }
      l.PressJointCount = 0;
      // With PressWeldAt 1, a weld is counted on the lower bar, and only if some bar of the upper
      // half names this one as its lower neighbour.
      if (Ext.PressWeldAt == 1 && above != nullptr && ContainsIndex(above->Down, i)) l.PressJointCount = c.Multiple;
    } else if (t.Cont[i] == 0) {
      l.PartName += " TOP";
      l.TypeCode = static_cast<std::int16_t>(rise ? 2007 : 1002);
      // A bar that ends in this half runs 15 d past Low0 and has no joint above.
      const I64 s1 = 15LL * d + c.g0 + c.E + c.Low0;
      SetSegments(C32(s1), rise ? C32(c.A) : 0, 0, 0, 0, 0, 0, 0, &l);
      if (Ext.PressWeldAt == 1) l.PressJointCount = 0;
    } else {
      // Other values of Cont produce no line and leave the stored joint height untouched.
      continue;
    }
    // Stored for ContinuingBars, which measures the bar above from this height.
    t.JointHeight[i] = C32(jh);
    EmitMain(l, grade);
  }
}

// Step 4: every bar of the lower half, from its joint to the joint (or the end) above.
void CColumnRunEngine::ContinuingBars(const CColumnBarLine& line, int f, int grade, const ColumnPartContext& c) {
  CColumnBarTable& t = Table(f, 0);
  CColumnBarTable& up = Table(f, 1);
  CColumnBarTable* next = Part(f + 1, 0);
  const CColumnBarTable* below = Part(f - 1, 1);
  const int d = c.d;
  const bool align = Ext.AlignToLowerLimit != 0;
  const bool plateHere = Ext.MiddlePlate != 0 && d >= c.Plate;
  const bool plateNut = Ext.PlateAsScrew != 0 && d >= c.Plate;
  const bool below1 = Ext.PressWeldAt == 1;
  for (int i = 0; i < t.Count; ++i) {
    // Three links decide how the bar ends: j1 is its place in the upper half, j2 in the next
    // floor's lower half, and j3 shows that it goes on beyond that. The branches below test them
    // from the farthest reach to the shortest.
    const int j1 = t.Cont[i] == 1 ? t.Up[i] : -1;
    if (j1 < 0 || j1 >= up.Count) continue;  // the floor below already ended the bar
    const int j2 = up.Cont[j1] == 1 ? up.Up[j1] : -1;
    const bool j2ok = j2 >= 0 && next != nullptr && j2 < next->Count;
    const int j3 = j2ok && next->Cont[j2] != 0 ? next->Up[j2] : -1;
    const I64 jh = t.JointHeight[i];
    const int d1 = t.Size[i];
    const int d2 = j2ok ? next->Size[j2] : 0;
    const bool rose = t.Down[i] == -1;
    // db is the diameter under the joint at the foot of the bar. A bar that rose on this floor has
    // no separate bar below, so its own diameter stands in and cannot count as a change of size.
    const int db = !rose && below != nullptr && t.Down[i] < below->Count ? below->Size[t.Down[i]] : d1;
    const I64 K = HookExtension(d1, 0);
    // Extra length for the joint at the foot: nothing when both bars reach J, otherwise 20
    // diameters plus the hook. A result of 0 therefore also tells the branches below that no
    // bottom hook is needed.
    auto lapBelow = [&](int dl) -> I64 { return d1 >= c.J && db >= c.J ? 0 : 20LL * dl + K; };
    const bool pressHere = !below1 || ContainsIndex(up.Down, i);

    CColumnBarLine l = line;
    if (j3 >= 0) {
      const I64 off2 = StaggerOffset(next->Stagger[j2]);
      if (d1 >= c.J && d2 >= c.J && SizesClose(d1, d2, 2)) {
        // Pressure-welded from joint to joint.
        const I64 L0 = c.Hp - jh + c.Base1;
        const I64 L = (align ? L0 : RoundUp(C32(L0), 250)) + off2;
        l.TypeCode = 1002;
        SetSegments(C32(L), 0, 0, 0, 0, 0, 0, 0, &l);
        l.PressJointCount = pressHere ? c.Multiple : 0;
        // Carries the rounding into the next floor: 900 + 3750 - 3600 stores 1050 instead of 1000.
        // The bar above is then measured from the real joint, so roundings do not add up unseen
        // over the floors.
        next->JointHeight[j2] = C32(jh + L - c.Hp);
      } else {
        // Lapped (or a change of diameter) at the joint above.
        const int dl = rose || d1 == db ? std::min(d1, d2) : std::max(d1, db);
        const I64 lap = lapBelow(dl);
        // The length holds the lap of 20 diameters at the upper joint with its hook, and the lap
        // below with its own hook if there is one.
        const I64 L0 = 20LL * std::min(d1, d2) + lap + K + (c.Hp - jh) + c.Base1;
        const I64 R = align ? L0 : RoundUp(C32(L0), 250);
        const I64 L = R + off2;
        if (lap == 0) {
          l.TypeCode = 2025;
          SetSegments(C32(L - K), C32(K), 0, 0, 0, 0, 0, 0, &l);
          l.PressJointCount = c.Multiple;
          if (below1) {
            l.PressJointCount = 0;
            if (Ext.TopAnchorL2 != 0) {
              l.TypeCode = 1002;
              SetSegments(C32(L), C32(25LL * d1), 0, 0, 0, 0, 0, 0, &l);
              l.PartName += " TopEst";
            }
          }
        } else {
          l.TypeCode = 3053;
          // Both hooks are already inside L, so they are taken off the straight part.
          SetSegments(C32(L - 2 * K), C32(K), C32(K), 0, 0, 0, 0, 0, &l);
          l.PressJointCount = 0;
        }
        next->JointHeight[j2] = C32(c.Base1 + off2 - (R - L0));
      }
    } else if (j2ok) {
      // The bar ends in the next floor.
      const I64 lap = lapBelow(std::max(d1, db));
      l.PartName += " TOP";
      // No joint height is stored for the next floor, because a bar that ends there is skipped
      // when that floor is handled. The length reaches 15 d past Low1: with levels 0, H0 3500, jh
      // 1000, d 29 and Low1 1400 it is 4335, without a lap.
      const I64 T = c.lv1 - jh + c.H0 + 15LL * d + c.Low1 + lap;
      if (lap != 0) {
        l.TypeCode = 2028;
        SetSegments(C32(T - K), C32(K), 0, 0, 0, 0, 0, 0, &l);
        l.PressJointCount = 0;
      } else {
        l.TypeCode = 1002;
        SetSegments(C32(T), 0, 0, 0, 0, 0, 0, 0, &l);
        l.PressJointCount = below1 ? 0 : c.Multiple;
      }
    } else if (up.Cont[j1] == 2) {
      // Its face has no bars above: the bar ends in the girder at the head of this floor.
      const I64 lap = lapBelow(std::max(d1, db));
      // The end stays UpperSpace below the top of the girder.
      const I64 T = lap - jh - Settings.Chain.UpperSpace + c.lv1 + c.H0;
      // The top floor has its own plate switch; floors below it use the middle one. In both cases
      // the diameter must reach PlateFromSize.
      const bool plate = (f == c.Top ? Ext.TopPlate : Ext.MiddlePlate) != 0 && d >= c.Plate;
      if (lap != 0) {
        l.TypeCode = 3053;
        SetSegments(C32(T - K), C32(K), C32(K), 0, 0, 0, 0, 0, &l);
        l.PressJointCount = 0;
      } else {
        l.CutCount = c.Multiple;
        l.PressJointCount = below1 ? 0 : c.Multiple;
        if (plate) {
          l.WeldCount = c.Multiple;
          l.TypeCode = 1002;
          SetSegments(C32(T), 0, 0, 0, 0, 0, 0, 0, &l);
          l.PartName += " PL";
          if (plateNut) l.MemberText = "ネジ";
        } else if (Ext.TopAnchorL2 != 0) {
          l.TypeCode = 1002;
          SetSegments(C32(T + Settings.Chain.UpperSpace), C32(25LL * d), 0, 0, 0, 0, 0, 0, &l);
          l.PartName += " TopEst";
        } else {
          l.TypeCode = 2025;
          // Without a plate, the bar is bent over at the top by HookRemain diameters.
          SetSegments(C32(T), C32(static_cast<I64>(d) * Settings.Chain.HookRemain), 0, 0, 0, 0, 0, 0, &l);
        }
      }
    } else if (up.Cont[j1] == 0) {
      // The bar stops while its face goes on: anchored in the girder above.
      const I64 lap = lapBelow(std::max(d1, db));
      // T below takes off the girder depth, so N counts from the girder's underside. Without a
      // plate it is the larger of 35 d and the full girder plus UnderRemain diameters: for d 29, a
      // girder of 700 and UnderRemain 15, 1135 against 1015 gives 1135.
      const I64 N = plateHere ? 0
                              : std::max<I64>(35LL * d, static_cast<I64>(d) * Settings.Chain.UnderRemain + c.g1);
      const I64 T = c.Hp - jh - c.g1 + c.lv1 + N + lap;
      l.PartName += " 定着";
      if (lap != 0) {
        l.TypeCode = 2028;
        SetSegments(C32(T - K), C32(K), 0, 0, 0, 0, 0, 0, &l);
        l.PressJointCount = 0;
      } else {
        l.TypeCode = 1002;
        SetSegments(C32(T), 0, 0, 0, 0, 0, 0, 0, &l);
        l.PressJointCount = below1 ? 0 : c.Multiple;
      }
      if (plateHere) {
        l.WeldCount = c.Multiple;
        l.PartName += " PL";
        if (plateNut) l.MemberText = "ネジ";
      }
    } else {
      // Reached, for example, when the upper half says the bar goes on but the next floor has no
      // such bar. No line is made.
      continue;
    }
    EmitMain(l, grade);
  }
}

// Step 5: bars that start in the head section (the face has more bars above than below).
void CColumnRunEngine::HeadBars(const CColumnBarLine& line, int f, int grade, const ColumnPartContext& c) {
  const CColumnBarTable& t = Table(f, 1);
  CColumnBarTable* next = Part(f + 1, 0);
  const int d = c.d;
  const bool plate = Ext.MiddlePlate != 0 && d >= c.Plate;
  const bool plateNut = Ext.PlateAsScrew != 0 && d >= c.Plate;
  for (int i = 0; i < t.Count; ++i) {
    if (t.Down[i] != -1) continue;
    // An index outside the next floor's table counts as no bar above, so the reads through j1
    // below stay in range.
    const int j1 = next != nullptr && t.Up[i] >= 0 && t.Up[i] < next->Count ? t.Up[i] : -1;
    const int j2 = j1 >= 0 ? next->Up[j1] : -1;
    const int d1 = t.Size[i];
    const int d2 = j1 >= 0 ? next->Size[j1] : 0;
    CColumnBarLine l = line;
    if (j1 >= 0 && j2 >= 0) {
      I64 jh = JointBaseHeight(f + 1) + 500LL * next->Stagger[j1];
      // The joint lines up with the first bar of the same stagger above, when that bar's joint
      // is already known; otherwise the default above stands.
      for (int b = 0; b < next->Count; ++b) {
        if (next->Stagger[b] != next->Stagger[j1]) continue;
        if (next->JointHeight[b] != -1) jh = next->JointHeight[b];
        // The search ends at the first bar of the stagger, whether or not its joint is known. Bars
        // handled by ContinuingBars have theirs by now, which is why the head half comes second.
        break;
      }
      // Stored so that ContinuingBars can measure from this joint when it handles the next floor.
      next->JointHeight[j1] = C32(jh);
      l.PartName += " 頭立";
      // From 15 d below the upper zone, through it and the girder, up to the joint: for d 29, Up0
      // 1400, a girder of 700 and a joint at 1000 this is 3535. It is not rounded to 250, so the
      // joint stays exactly where it was lined up.
      const I64 run = 15LL * d + c.Up0 + c.g1 + jh;
      if (d1 >= c.J && d2 >= c.J && SizesClose(d1, d2, 1)) {
        l.TypeCode = 1002;
        SetSegments(C32(run), 0, 0, 0, 0, 0, 0, 0, &l);
      } else {
        l.TypeCode = 2025;
        SetSegments(C32(run + 20LL * std::min(d1, d2)), HookExtension(d1, 0), 0, 0, 0, 0, 0, 0, &l);
      }
    } else if (j1 >= 0) {
      l.PartName += " TOP";
      l.TypeCode = 1002;
      // The 30 d are 15 d past the zone at each end.
      SetSegments(C32(30LL * d + c.Up0 + c.g1 + c.Low1), 0, 0, 0, 0, 0, 0, 0, &l);
    } else if (t.Cont[i] == 2) {
      l.PartName += " 頭止";
      const I64 T = 15LL * d - Settings.Chain.UpperSpace + c.Up0 + c.g1;
      if (plate) {
        l.WeldCount = c.Multiple;
        l.TypeCode = 1002;
        SetSegments(C32(T), 0, 0, 0, 0, 0, 0, 0, &l);
        l.PartName += " PL";
        if (plateNut) l.MemberText = "ネジ";
      } else {
        l.TypeCode = 2025;
        SetSegments(C32(T), C32(static_cast<I64>(d) * Settings.Chain.HookRemain), 0, 0, 0, 0, 0, 0, &l);
      }
    } else {
      l.PartName += " 頭定";
      l.TypeCode = 1002;
      // The same anchorage rule as for a bar that stops in ContinuingBars, again counted from the
      // girder's underside.
      const I64 N = std::max<I64>(35LL * d, static_cast<I64>(d) * Settings.Chain.UnderRemain + c.g1);
      SetSegments(C32(15LL * d + N + c.Up0), 0, 0, 0, 0, 0, 0, 0, &l);
    }
    EmitMain(l, grade);
  }
}

// Step 6: hoops, ties, diamond and auxiliary bars over the clear height (one call over the
// whole height when both halves have the same bars), joint hoops and ties in the girder above,
// and the taper bars where the column above is smaller.
void CColumnRunEngine::OtherBars(const CColumnBarLine& line, int f, const ColumnPartContext& c) {
  const CColumnBarSection& s0 = Sections[static_cast<std::size_t>(2 * f)];
  const CColumnBarSection& s1 = Sections[static_cast<std::size_t>(2 * f + 1)];
  const int clear = C32(c.Clear0), low = C32(c.Low0), up = C32(c.Up0);
  const CHoopSpec &a = s0.Hoop[0], &b = s1.Hoop[0];

  const bool sameHoops = a.Series == b.Series && a.Size == b.Size && a.SecondSize == b.SecondSize &&
                         a.Pitch == b.Pitch && a.HookType == b.HookType;
  if (sameHoops) {
    GenerateHoops(s0, line, clear, 0);
  } else {
    GenerateHoops(s0, line, low, 0);
    GenerateHoops(s1, line, up, 0);
  }
  const bool sameTies = a.SubSeries == b.SubSeries && a.SubSize == b.SubSize && a.CountX == b.CountX &&
                        a.CountY == b.CountY && a.Spare[2] == b.Spare[2] && a.Spare[3] == b.Spare[3] &&
                        a.Spare[5] == b.Spare[5] && a.Spare[6] == b.Spare[6];
  if (sameTies) {
    GenerateRestraintBars(s0, line, clear, 0);
  } else {
    GenerateRestraintBars(s0, line, low, 0);
    GenerateRestraintBars(s1, line, up, 0);
  }
  // Merging changes the count, since Sets adds one level per call. At pitch 200, one call over
  // 2800 gives 15 levels, while two calls over 1400 give 8 each, 16 together.
  const bool sameDiamond = s0.DiaKind == s1.DiaKind && s0.DiaSize == s1.DiaSize && s0.DiaPitch == s1.DiaPitch &&
                           s0.DiaHookType == s1.DiaHookType;
  if (sameDiamond) {
    GenerateDiamondBars(s0, line, clear, 0);
  } else {
    GenerateDiamondBars(s0, line, low, 0);
    GenerateDiamondBars(s1, line, up, 0);
  }
  const bool sameAux = s0.SubSpareA == s1.SubSpareA && s0.SubKind == s1.SubKind && s0.SubSize == s1.SubSize &&
                       s0.SubPitch == s1.SubPitch && s0.SubCountX == s1.SubCountX && s0.SubCountY == s1.SubCountY &&
                       s0.SubSpareB == s1.SubSpareB && std::equal(std::begin(s0.SubSpare), std::end(s0.SubSpare), std::begin(s1.SubSpare));
  if (sameAux) {
    GenerateAuxiliaryBars(s0, line, clear, 0);
  } else {
    GenerateAuxiliaryBars(s0, line, low, 0);
    GenerateAuxiliaryBars(s1, line, up, 0);
  }
  // The last argument separates the zones: 0 is the clear height, 1 the girder above, and 2 the
  // foundation girder in CalculateColumnPart. The girder zone takes the lower half's section.
  GenerateHoops(s0, line, C32(c.g1), 1);
  GenerateRestraintBars(s0, line, C32(c.g1), 1);
  // The last slot has no section above it. Comparing s0 with itself finds nothing smaller, so no
  // taper bars result and the array is not read past its end.
  const CColumnBarSection& above = f + 1 < kFloorSlots ? Sections[static_cast<std::size_t>(2 * (f + 1))] : s0;
  GenerateTaperBars(s0, above, line, f);
}
