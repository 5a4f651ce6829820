// The bars that belong to the openings and to the two ends of a wall: opening reinforcement,
// caps and end-zone bars.
#include <algorithm>

#include "members/wall/wallengine.h"
#include "members/wall/wallenginesteps.h"

using wallsteps::NonNegative;
using wallsteps::SetSegment;

namespace {

// The diagonal bars stand at 45 degrees; this factor is part of the rule (it is not sqrt(2)/2).
constexpr double kDiagonalFactor = 0.707106782373095;

// Bars shorter than the clear width beyond the member above are anchored at least this far.
constexpr long long kMinimumTail = 150;

// Other indexes give 0, which callers read as "no large opening", since they ask for a threshold
// above 0 first. The limit itself counts as large: with index 1 a height of 1000 is large, 999 is
// not.
int OpeningThreshold(std::int32_t forceTypeIndex) {
  switch (forceTypeIndex) {
    case 1: return 1000;
    case 2: return 1500;
    case 3: return 2000;
    default: return 0;
  }
}

// Enters one opening bar `n` times while the list has room.
void AddOpeningBar(CWallBarTables& t, long long x1, long long y1, long long x2, long long y2,
                   int direction, std::int32_t size, long long n) {
  // A count of 0 or less enters nothing, and bars past the limit are dropped without a sign to the
  // caller, so the bars laid out first take precedence.
  for (long long i = 0; i < n && t.OpeningCount < CWallBarTables::kOpeningBarLimit; ++i) {
    CWallOpeningBar& b = t.Opening[t.OpeningCount++];
    SetSegment(b.Seg, x1, y1, x2, y2);
    b.Direction = direction;
    b.Size = size;
  }
}

void AddCap(CWallBarTables& t, long long x, long long y, std::int32_t size) {
  if (t.CapCount >= CWallBarTables::kBars) return;
  CWallCapPoint& c = t.Caps[t.CapCount++];
  c.Point[0] = ClampToInt32(x);
  c.Point[1] = ClampToInt32(y);
  c.Size = size;
}

// `zone` indexes the lists unchecked and must be 0 or 1. A full list drops the bar silently.
void AddEndBar(CWallBarTables& t, int zone, long long x1, long long y1, long long x2,
               long long y2, int kind, std::int32_t size) {
  if (t.EndCount[zone] >= CWallBarTables::kBars) return;
  CWallEndBar& b = t.End[zone][t.EndCount[zone]++];
  SetSegment(b.Seg, x1, y1, x2, y2);
  b.Kind = kind;
  b.Size = size;
}

}  // namespace

// Rebuilds the opening bar list from scratch. The enlarged opening says where bars stand, while
// the opening itself gives their lengths, so both inputs must hold the same openings at the same
// index. Coordinates start at the wall's lower left corner with y upwards. Directions are 0
// vertical, 1 horizontal and 2 diagonal.
void CWallCalcEngine::LayoutOpeningBars(const CWallInput& wall, const CWallInput& enlarged,
                                        const CWallSectionInput& section, CWallBarTables* tables,
                                        int openingCount) {
  if (!tables) return;
  CWallBarTables& t = *tables;
  EmptyWallList(t.Opening, &t.OpeningCount);
  const long long L = wall.SpanLength, Hc = wall.ClearHeight();
  const long long VP = VerticalPosition, HP = HorizontalPosition;
  const long long upper = wall.UpperThickness;
  const long long tt = upper - 40;
  const int threshold = OpeningThreshold(section.ForceTypeIndex);
  // The additional reinforcement of the section record, as count and diameter.
  auto extra = [&](int i) {
    // Rows 6 to 11 mirror section.Force[0..5]: vertical, horizontal and diagonal, each as a
    // small/large pair. The same index therefore picks the matching bar in both sets.
    return CWallForceInput{Section.Force[6 + i][1], Section.Force[6 + i][0]};
  };
  // The upper end of a side bar anchored into the member above.
  auto anchoredTop = [&](long long y2, long long a) {
    // With an upper member of 200, tt is 160: a = 400 gives y2 + 160 + 240, while a = 250 leaves
    // only 90 and is raised to y2 + 160 + 150. A member thinner than 40 counts as no clear width.
    return y2 + NonNegative(tt) + std::max(a - NonNegative(tt), kMinimumTail);
  };

  const int count = std::clamp(openingCount, 0, kWallOpenings);
  for (int i = 0; i < count; ++i) {
    const CWallOpeningEntry& o = wall.Openings[i];
    if (o.Width <= 0 || o.Height <= 0) continue;
    const CWallOpeningEntry& e = enlarged.Openings[i];
    const long long x0 = o.Horiz, y0 = o.Vert, w = o.Width, h = o.Height;
    const bool largeV = threshold > 0 && h >= threshold;
    const bool largeH = threshold > 0 && w >= threshold;
    const bool largeD = largeV || largeH;
    // Widened before adding, so a large position plus width cannot overflow 32 bits.
    const long long sides[2] = {e.Horiz, static_cast<long long>(e.Horiz) + e.Width};

    // Vertical bars of the reinforcement set.
    const CWallForceInput v1 = section.Force[largeV ? 1 : 0];
    const long long a1 = EstLength(Method[kWallVertForceIndex], 2, v1.Size, 40);
    const long long l1 = EstLength(Method[kWallUpperVertJointIndex], 3, v1.Size, 40);
    for (const long long x : sides) {
      // A bar must stand strictly inside the outermost vertical positions. One falling on or
      // beyond them is left out, on each side of the opening separately.
      if (!(VP < x && x < L - VP) || v1.Piece <= 0) continue;
      long long y1 = y0 - a1, y2 = y0 + h + a1;
      // Type 1 makes the side bars run the full height: the lower end is at 0 or below and the
      // upper end at Hc or above, whatever the opening's own position.
      if (o.Type == 1) {
        if (y1 > 0) y1 = 0;
        y2 = std::max(y2, Hc);
        // The bar passes through the member above and sticks out by the joint length l1. Otherwise
        // it is reworked only when the clear width tt is shorter than the anchorage a1.
        if (wall.UpperEstTypeIndex == 1)
          y2 += upper + l1;
        else if (tt < a1)
          y2 = anchoredTop(y2, a1);
        // Ending the bar at the wall's foot also suppresses the dowel below, which is entered only
        // for y1 < 0.
        if (wall.LowerEstTypeIndex == 2) y1 = 0;
      } else if (o.Type != 0) {
        continue;
      }
      AddOpeningBar(t, x, y1, x, y2, 0, v1.Size, v1.Piece);
      // The dowel stands 30 beside the bar, reaching a1 below the wall's foot and l1 up into the
      // wall.
      if (y1 < 0) AddOpeningBar(t, x + 30, -a1, x + 30, l1, 0, v1.Size, v1.Piece);
    }

    // Vertical bars of the additional set.
    const CWallForceInput v2 = extra(largeV ? 1 : 0);
    const long long a2 = EstLength(Method[kWallVertForceIndex], 2, v2.Size, 40);
    const long long l2 = EstLength(Method[kWallUpperVertJointIndex], 3, v2.Size, 40);
    for (const long long x : sides) {
      if (!(VP < x && x < L - VP) || v2.Piece <= 0) continue;
      long long y1, y2;
      if (o.Type == 0) {
        y1 = y0 - a2, y2 = y0 + h + a2;
      } else if (o.Type == 1) {
        y1 = 0, y2 = Hc;
      } else {
        y1 = y0 - a1, y2 = y0 + h + a2;
      }
      // The ends are kept as laid out, because the dowel tests below must not depend on the
      // anchorage added in between.
      const long long lower = y1, top = y2;
      // A type 1 bar always meets this test, as its top was just set to Hc.
      if (y2 == Hc) {
        if (wall.UpperEstTypeIndex == 0 && tt < a2)
          y2 = anchoredTop(y2, a2);
        else if (wall.UpperEstTypeIndex == 1)
          y2 += upper + l2;
      }
      if (y1 <= 0 && wall.LowerEstTypeIndex == 3) y1 = 0;
      AddOpeningBar(t, x, y1, x, y2, 0, v2.Size, v2.Piece);
      if (lower <= 0 && wall.LowerEstTypeIndex != 0)
        AddOpeningBar(t, x + 30, -a2, x + 30, l2, 0, v2.Size, v2.Piece);
      if (top == Hc && wall.UpperEstTypeIndex == 3)
        AddOpeningBar(t, x + 30, Hc - l2, x + 30, Hc + a2, 0, v2.Size, v2.Piece);
    }

    // Horizontal bars below and above the opening, the reinforcement set then the additional.
    const long long edges[2] = {e.Vert, static_cast<long long>(e.Vert) + e.Height};
    // The width picks the small or large horizontal row, whereas the height picked the vertical
    // one. With x0 = 1000, w = 900 and a = 300 each bar runs from 700 to 2200.
    for (int set = 0; set < 2; ++set) {
      const CWallForceInput f = set == 0 ? section.Force[largeH ? 3 : 2] : extra(largeH ? 3 : 2);
      const long long a = EstLength(Method[kWallHorizForceIndex], 2, f.Size, 40);
      for (const long long y : edges) {
        if (!(HP < y && y < Hc - HP) || f.Piece <= 0) continue;
        AddOpeningBar(t, x0 - a, y, x0 + w + a, y, 1, f.Size, f.Piece);
      }
    }

    // Diagonal bars across the four corners of the enlarged opening; their anchorage comes from
    // the set's small-opening diameter and is at least half the diagonal bar length.
    for (int set = 0; set < 2; ++set) {
      const CWallForceInput small = set == 0 ? section.Force[4] : extra(4);
      const CWallForceInput f = set == 0 ? section.Force[largeD ? 5 : 4] : extra(largeD ? 5 : 4);
      if (f.Piece <= 0) continue;
      const double a = std::max<double>(EstLength(Method[kWallDiaForceIndex], 2, small.Size, 40),
                                        Method[kWallDiaForceLimitLength] * 0.5);
      // The bar is centred on the corner and reaches d along both axes. For a = 400, d is about
      // 282.8: at corner (1000, 2000) with c = 0 it runs from (717, 2282) to (1282, 1717) after
      // truncation.
      const double d = a * kDiagonalFactor;
      for (int c = 0; c < 4; ++c) {
        // c runs round the opening: 0 lower left, 1 lower right, 2 upper right, 3 upper left. The
        // XOR gives the x side as 0, 1, 1, 0.
        double cx = e.Horiz + static_cast<double>(e.Width) * (((c / 2) ^ c) % 2);
        double cy = e.Vert + static_cast<double>(e.Height) * ((c / 2) % 2);
        // A corner below the wall's foot gets no bar. One past a wall end is moved onto that end,
        // unless it also lies above the top; one above the top within the span is lowered to Hc.
        if (cy < 0) continue;
        if (cx < 0 || cx > L) {
          if (cy > Hc) continue;
          cx = cx < 0 ? 0 : static_cast<double>(L);
        }
        cy = std::min<double>(cy, static_cast<double>(Hc));
        // The bar falls to the right at corners 0 and 2 and rises at 1 and 3, so it crosses the
        // corner instead of running into the opening.
        const double s = (c == 0 || c == 2) ? -1.0 : 1.0;
        AddOpeningBar(t, TruncToInt32(cx - d), TruncToInt32(cy - s * d), TruncToInt32(cx + d),
                      TruncToInt32(cy + s * d), 2, f.Size, f.Piece);
      }
    }
  }
}

void CWallCalcEngine::LayoutCaps(const CWallInput& wall, const CWallInput& enlarged,
                                 const CWallSectionInput& section, CWallBarTables* tables) {
  if (!tables) return;
  CWallBarTables& t = *tables;
  EmptyWallList(t.Caps, &t.CapCount);
  // One edge pair: positions from `from` to `to` at the pitch, alternating two diameters (the
  // second 0: the first again); a diameter of 0 ends the edge.
  auto edge = [&](long long from, long long to, std::int32_t pitch, std::int32_t size1,
                  std::int32_t size2, auto&& place) {
    // A pitch of 0 would stack caps on one spot until the list is full.
    if (pitch <= 0) return;
    long long k = 0;
    for (long long at = from; at <= to && t.CapCount < CWallBarTables::kBars; at += pitch, ++k) {
      // From 0 to 500 at pitch 200 the caps stand at 0, 200 and 400 with size1, size2, size1. With
      // size1 0 the edge ends before its first cap.
      const std::int32_t size = k % 2 == 0 || size2 == 0 ? size1 : size2;
      if (size == 0) return;
      place(at, size);
    }
  };
  const int count = wall.OpeningCount();
  for (int i = 0; i < count; ++i) {
    const CWallOpeningEntry& e = enlarged.Openings[i];
    if (e.Width <= 0 || e.Height <= 0) continue;
    const long long x0 = e.Horiz, y0 = e.Vert;
    const long long x1 = x0 + e.Width, y1 = y0 + e.Height;
    edge(x0, x1, section.RestFPitchH, section.RestFSizeH1, section.RestFSizeH2,
         [&](long long x, std::int32_t size) {
           AddCap(t, x, y0, size);
           AddCap(t, x, y1, size);
         });
    // Both passes start at (x0, y0), so that corner is entered twice when both have a pitch and a
    // first diameter.
    edge(y0, y1, section.RestFPitchV, section.RestFSizeV1, section.RestFSizeV2,
         [&](long long y, std::int32_t size) {
           AddCap(t, x0, y, size);
           AddCap(t, x1, y, size);
         });
  }
}

// Fills one list per wall end. Each bar enters as kind 0, followed by its dowels (kind 1) or its
// bent tail (kind 2), depending on how the wall joins the members below and above.
void CWallCalcEngine::LayoutEndZoneBars(const CWallInput& wall, const CWallInput& /*enlarged*/,
                                        const CWallSectionInput& /*section*/,
                                        CWallBarTables* tables) {
  if (!tables) return;
  CWallBarTables& t = *tables;
  const long long L = wall.SpanLength, Hc = wall.ClearHeight();
  const long long upper = wall.UpperThickness;
  const long long tt = upper - 40;
  for (int zone = 0; zone < 2; ++zone) {
    EmptyWallList(t.End[zone], &t.EndCount[zone]);
    const CWallDetailInput& detail = wall.Detail[zone];
    // The list was emptied first, so a zone skipped here keeps no bars of an earlier layout. A
    // MatrialIndex of -1 still passes.
    if (detail.MatrialIndex < -1 || detail.Size < 0 || detail.Piece <= 0) continue;
    const std::int32_t d = detail.Size;
    const long long a = EstLength(Method[kWallVertEstIndex], 2, d, 40);
    const long long l = EstLength(Method[kWallUpperVertJointIndex], 3, d, 40);
    const long long pitch = detail.Pitch, side = detail.Thickness;
    const long long p8 = pitch / 8;
    for (long long i = 0; i < detail.Piece && t.EndCount[zone] < CWallBarTables::kBars; ++i) {
      // Bars come in pairs sharing one x: five pieces at pitch 100 give offsets 0, 0, 100, 100,
      // 200.
      const long long offset = (i / 2) * pitch;
      // Zone 0 starts 40 inside its outer edge at -side and steps right; zone 1 mirrors this from
      // L + side and steps left. With side = 300 the first bar of zone 0 stands at -260.
      const long long x = zone == 0 ? offset - side + 40 : L + side - offset - 40;
      long long y1 = 0, y2 = Hc;
      bool lowerDowel = false, upperDowel = false, tail = false;
      long long tailLength = 0;
      switch (wall.LowerEstTypeIndex) {
        case 0: y1 -= a; break;
        case 3: lowerDowel = true; break;
        default: break;
      }
      const long long dowelFrom = y1;
      switch (wall.UpperEstTypeIndex) {
        case 0:
          // Too little height for straight anchorage: the bar stops at the clear width and the
          // rest turns sideways. For tt = 160, a = 400 leaves a tail of 240, and a = 200 leaves
          // 40, raised to 150.
          if (tt < a) {
            y2 += NonNegative(tt);
            tail = true;
            tailLength = std::max(a - NonNegative(tt), kMinimumTail);
          } else {
            y2 += a;
          }
          break;
        case 1: y2 += l + upper; break;
        case 3:
          // A separate dowel is used only when the wall bar is longer than the joint length; a
          // shorter bar runs on into the member by a instead.
          if (l < y2 - y1)
            upperDowel = true;
          else
            y2 += a;
          break;
        default: break;
      }
      AddEndBar(t, zone, x, y1, x, y2, 0, d);
      if (lowerDowel) AddEndBar(t, zone, x + p8, dowelFrom - a, x + p8, dowelFrom + l, 1, d);
      if (upperDowel) AddEndBar(t, zone, x + p8, y2 - a, x + p8, y2 + l, 1, d);
      if (tail) AddEndBar(t, zone, x, y2, x + tailLength, y2, 2, d);
    }
  }
}
