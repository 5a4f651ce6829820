// The ends of the main and top bars: anchorage into the neighbouring members, laps through them,
// separate dowels beside the bars and bent tails where a member is too thin.
#include <algorithm>

#include "members/wall/wallengine.h"
#include "members/wall/wallenginesteps.h"

using wallsteps::NonNegative;
using wallsteps::SetSegment;

namespace {

using wallsteps::kBar;
using wallsteps::kDowel;
using wallsteps::kTail;

// Horizontal bars anchored into a thin end zone are bent down at least this far.
constexpr long long kMinimumSideTail = 150;

// What one bar's ends need: its lengths (anchorage A, lap B, dowel parts C outside and D inside
// the wall), the dowel offset, the hook added to lapped and dowelled ends, and the basement rule.
struct CEndRule {
  long long A = 0, B = 0, C = 0, D = 0;
  long long p8 = 0;
  long long hook = 0;  // added to a lower dowel and bent at a lapped top (main bars only)
  long long minTopTail = 0, foot = 0;
  bool basement = false;
  bool top = false;  // a top bar: fewer end types act
};

class CEndTreatment {
 public:
  CEndTreatment(const CWallInput& wall, CWallBarEntry* group, std::int32_t* count)
      : m_wall(wall), m_group(group), m_count(count),
        m_L(wall.SpanLength), m_Hc(wall.ClearHeight()) {}

  void Vertical(int k, const CEndRule& r) {
    CWallBarEntry& e = m_group[k];
    const int number = e.Position, size = e.Size;
    long long x1 = e.Seg[0], y1 = e.Seg[1], x2 = e.Seg[2], y2 = e.Seg[3];
    if (y1 <= 0) {
      switch (m_wall.LowerEstTypeIndex) {
        case 0: y1 -= r.A; break;
        case 1:
          if (!r.top) y1 -= m_wall.LowerThickness + r.D;
          break;
        case 3:
          if (r.B >= y2 - y1) {
            y1 -= r.A;
          } else {
            const long long x = x1 + r.p8, inside = y1 + r.D + r.hook;
            if (r.basement) {
              const long long footY = y1 - m_wall.LowerThickness + 100;
              Add(x, footY, x, inside, kDowel, number, size);
              Add(x, footY, x + r.foot, footY, kTail, number, 0);
            } else {
              Add(x, y1 - r.C, x, inside, kDowel, number, size);
            }
          }
          break;
        default: break;
      }
    }
    if (y2 >= m_Hc) {
      const long long t = static_cast<long long>(m_wall.UpperThickness) - 40;
      switch (m_wall.UpperEstTypeIndex) {
        case 0:
          if (r.basement || t < r.A) {
            y2 += NonNegative(t);
            Add(x2, y2, x2 + std::max(r.A - NonNegative(t), r.minTopTail), y2, kTail, number, 0);
          } else {
            y2 += r.A;
          }
          break;
        case 1:
          y2 += r.B + m_wall.UpperThickness;
          if (!r.top && r.hook) Add(x2, y2, x2 + r.hook, y2, kTail, number, 0);
          break;
        case 3:
          if (r.B >= y2 - y1)
            y2 += r.A;
          else
            Add(x2 + r.p8, y2 - r.C, x2 + r.p8, y2 + r.D, kDowel, number, size);
          break;
        default: break;
      }
    }
    SetSegment(m_group[k].Seg, x1, y1, x2, y2);
  }

  void Horizontal(int k, const CEndRule& r) {
    CWallBarEntry& e = m_group[k];
    const int number = e.Position, size = e.Size;
    long long x1 = e.Seg[0], y1 = e.Seg[1], x2 = e.Seg[2], y2 = e.Seg[3];
    // Top bars take the anchorage at a dowelled end.
    auto type = [&](std::int32_t t) { return r.top && t == 2 ? 0 : t; };
    if (x1 <= 0) {
      const long long w = m_wall.Detail[0].Thickness, t = w - 40;
      switch (type(m_wall.LeftEstTypeIndex)) {
        case 0:
          if (t < r.A && w >= 40) {
            x1 -= NonNegative(t);
            const long long tail = std::max(r.A - NonNegative(t), kMinimumSideTail);
            Add(x1, y1, x1, y1 - tail, kTail, number, 0);
          } else {
            x1 -= r.A;
          }
          break;
        case 1: x1 += 40; break;
        case 2: Add(x1 - r.C, y1 + r.p8, x1 + r.D, y1 + r.p8, kDowel, number, size); break;
        case 3: x1 -= w - 40; break;
        default: break;
      }
    }
    if (x2 >= m_L) {
      const long long w = m_wall.Detail[1].Thickness, t = w - 40;
      switch (type(m_wall.RightEstTypeIndex)) {
        case 0:
          if (t < r.A && w >= 40) {
            x2 += NonNegative(t);
            const long long tail = std::max(r.A - NonNegative(t), kMinimumSideTail);
            Add(x2, y2, x2, y2 - tail, kTail, number, 0);
          } else {
            x2 += r.A;
          }
          break;
        case 1: x2 -= 40; break;
        case 2: Add(x2 - r.D, y2 + r.p8, x2 + r.C, y2 + r.p8, kDowel, number, size); break;
        case 3: x2 += w - 40; break;
        default: break;
      }
    }
    SetSegment(m_group[k].Seg, x1, y1, x2, y2);
  }

 private:
  void Add(long long x1, long long y1, long long x2, long long y2, int kind, int number,
           std::int32_t size) {
    if (*m_count >= CWallBarTables::kBars) return;
    CWallBarEntry& e = m_group[(*m_count)++];
    SetSegment(e.Seg, x1, y1, x2, y2);
    e.Position = number;
    e.Kind = kind;
    e.Size = size;
  }

  const CWallInput& m_wall;
  CWallBarEntry* m_group;
  std::int32_t* m_count;
  long long m_L, m_Hc;
};

}  // namespace

void CWallCalcEngine::ApplyAnchorage(const CWallInput& wall, const CWallSectionInput& section,
                                     CWallBarTables* tables) {
  if (!tables) return;
  CWallBarTables& t = *tables;
  // A layer with one diameter given uses it for both.
  CWallLayerInput layers[CWallBarTables::kGroups];
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    layers[g] = section.Layer(g);
    CWallLayerInput& l = layers[g];
    if (l.Size0 <= 0 && l.Size1 > 0) l.Size0 = l.Size1;
    if (l.Size1 <= 0 && l.Size0 > 0) l.Size1 = l.Size0;
  }
  const bool basementSection = section.Type == 1;
  const bool basementFace[2] = {basementSection && Method[kWallBaseStdOuterTypePos] != 0,
                                basementSection && Method[kWallBaseStdInnerTypePos] != 0};
  const long long hookMultiple = AddHook ? HookLength : 0;

  auto rule = [&](std::int32_t d, std::int32_t anchorIndex, bool top) {
    CEndRule r;
    r.A = EstLength(anchorIndex, 2, d, 35);
    r.B = EstLength(Method[kWallUpperVertJointIndex], 3, d, 40);
    r.C = EstLength(Method[kWallVertJointL1Index], 2, d, 35);
    r.D = EstLength(Method[kWallVertJointS1Index], 3, d, 40);
    r.minTopTail = static_cast<long long>(Method[kWallBaseUpAnchorD]) * d +
                   Method[kWallBaseUpAnchorLength];
    r.foot = static_cast<long long>(Method[kWallBaseUnderAnchorD]) * d +
             Method[kWallBaseUnderAnchorLength];
    r.hook = top ? 0 : hookMultiple * d;
    r.top = top;
    return r;
  };

  // Main bars: each takes diameter 1 of its layer at an even position number, 2 at an odd one.
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    const bool vertical = g < 2;
    const std::int32_t anchorIndex = Method[vertical ? kWallVertEstIndex : kWallHorizEstIndex];
    const long long pitch = (g % 2 == 0 ? section.VerOuter : section.VerInner).Pitch;
    CEndTreatment ends(wall, t.Main[g], &t.MainCount[g]);
    const int count = std::clamp<int>(t.MainCount[g], 0, CWallBarTables::kBars);
    for (int k = 0; k < count; ++k) {
      CWallBarEntry& e = t.Main[g][k];
      if (e.Kind != kBar) continue;
      e.Size = e.Position % 2 == 0 ? layers[g].Size0 : layers[g].Size1;
      CEndRule r = rule(e.Size, anchorIndex, false);
      r.p8 = pitch / 8;
      r.basement = basementFace[g % 2];
      if (vertical)
        ends.Vertical(k, r);
      else
        ends.Horizontal(k, r);
    }
  }

  // Top bars: the diameter of their entry; anchorage by the vertical index throughout.
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    const bool vertical = g < 2;
    const CWallTopInput* entries = vertical ? section.TopVertical : section.TopHorizon;
    const long long pitch = section.TopVertical[g % 2 == 0 ? 0 : 2].Pitch;
    CEndTreatment ends(wall, t.Top[g], &t.TopCount[g]);
    const int count = std::clamp<int>(t.TopCount[g], 0, CWallBarTables::kBars);
    for (int k = 0; k < count; ++k) {
      CWallBarEntry& e = t.Top[g][k];
      if (e.Kind != kBar) continue;
      e.Size = entries[2 * (g % 2) + (e.Position == 1 ? 1 : 0)].Size;
      CEndRule r = rule(e.Size, Method[kWallVertEstIndex], true);
      r.p8 = pitch / 8;
      r.basement = vertical && basementFace[g % 2];
      if (vertical)
        ends.Vertical(k, r);
      else
        ends.Horizontal(k, r);
    }
  }
}
