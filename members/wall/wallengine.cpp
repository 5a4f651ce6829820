/*
 * Lays out the reinforcing bars of one wall in millimetres, with x along the span and y up the
 * clear height from the lower left corner. Run empties the work tables, fills them through
 * LayoutBars and then hands them to ApplyAnchorage, so anchorage works on bars already cut at the
 * openings. Main and top bars share one path: a line at a position is crossed with the outline and
 * the enlarged openings, sorted into segments and appended to a group's list. The lists have fixed
 * sizes and stop growing when full, so a caller must check the counts afterwards, as FullWallList
 * does.
 */
#include "members/wall/wallengine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/rebar/rounding.h"

namespace {

// A rectangle as the crossing and placement geometry takes it, counter-clockwise.
void Rectangle(double x1, double y1, double x2, double y2, double (*out)[2]) {
  out[0][0] = x1, out[0][1] = y1;
  out[1][0] = x2, out[1][1] = y1;
  out[2][0] = x2, out[2][1] = y2;
  out[3][0] = x1, out[3][1] = y2;
}

constexpr std::int32_t kRectFlags[4] = {1, 1, 1, 1};

// Appends the crossings of one closed polygon, weights alternating from `first`.
void AddPolygonCrossings(const double (*points)[2], int n, const std::int32_t* flags,
                         double position, int axis, int first, std::int32_t* values,
                         std::int32_t* weights, int* count) {
  // CrossPolygon's first crossing must be the one where the line enters the polygon, because the
  // alternating signs mark entry and exit by order alone.
  CCrossingList list;
  const int m = CBarGeometry::CrossPolygon(points, position, axis, flags, &list, n);
  const int along = axis == 0 ? 1 : 0;
  for (int k = 0; k < m; ++k) {
    // Once the arrays are full, further crossings overwrite the last slot and the count stays at
    // kMaxCrossings, so nothing is written past the end.
    const int at = std::min(*count, CWallCalcEngine::kMaxCrossings - 1);
    values[at] = TruncToInt32(list.Points[k][along]);
    weights[at] = k % 2 == 0 ? first : -first;
    *count = std::min(*count + 1, CWallCalcEngine::kMaxCrossings);
  }
}

}  // namespace

// The multiple for method i is picked from a fixed place in All, and ConcreteFlag moves it one
// place on: i = 1 reads All[5], or All[6] with the flag set. An i outside 0 to 3 gives 0.
std::int32_t CWallCalcEngine::Est(int i) const {
  static constexpr int kPositions[4] = {1, 5, 9, kMethodAllS100};
  if (i < 0 || i > 3) return 0;
  return All[kPositions[i] + (ConcreteFlag ? 1 : 0)];
}

// An index outside 0 to limit takes the fallback multiple instead of reading the table. The
// product with the diameter is formed in 64 bits and clamped, so large input cannot wrap around.
std::int32_t CWallCalcEngine::EstLength(std::int32_t index, int limit, std::int32_t d,
                                        int fallback) const {
  const long long multiple = index >= 0 && index <= limit ? Est(index) : fallback;
  return ClampToInt32(multiple * d);
}

// The first call zeroes the whole structure and sets Cleared; later calls find the mark and only
// empty the individual lists. Without the mark each run would wipe the full tables again.
void CWallCalcEngine::ClearTables(CWallBarTables* tables) {
  if (!tables) return;
  CWallBarTables& t = *tables;
  if (t.Cleared != 1) {
    std::memset(static_cast<void*>(tables), 0, sizeof *tables);
    t.Cleared = 1;
    return;
  }
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    EmptyWallList(t.Main[g], &t.MainCount[g]);
    EmptyWallList(t.Top[g], &t.TopCount[g]);
  }
  EmptyWallList(t.Opening, &t.OpeningCount);
  EmptyWallList(t.WidthStops, &t.WidthStopCount);
  EmptyWallList(t.Caps, &t.CapCount);
  for (int z = 0; z < 2; ++z) EmptyWallList(t.End[z], &t.EndCount[z]);
}

// Width and height grow by twice the clearance because the origin moves back by one clearance,
// which leaves the opening centred where it was. Openings without a positive size stay as they
// are, so later steps still pass over them. The caller's wall is not changed, since LayoutBars
// needs both forms.
CWallInput CWallCalcEngine::EnlargeOpenings(const CWallInput& wall) {
  CWallInput enlarged = wall;
  for (CWallOpeningEntry& o : enlarged.Openings) {
    if (o.Width <= 0 || o.Height <= 0) continue;
    o.Horiz = SaturatingAdd(o.Horiz, -kOpeningClearance);
    o.Vert = SaturatingAdd(o.Vert, -kOpeningClearance);
    o.Width = SaturatingAdd(o.Width, 2 * kOpeningClearance);
    o.Height = SaturatingAdd(o.Height, 2 * kOpeningClearance);
  }
  return enlarged;
}

// Axis 0 is a vertical line at x = position and yields y values; axis 1 is a horizontal line and
// yields x values. The outline enters with -2 and leaves with +2, an opening enters with +1 and
// leaves with -1, which LineSegments relies on for its running sum. Only the first 10 outline
// points are used.
int CWallCalcEngine::CrossWallLine(const double (*outline)[2], int pointCount,
                                   const CWallOpeningEntry* openings, int openingCount,
                                   double position, int axis, std::int32_t values[kMaxCrossings],
                                   std::int32_t weights[kMaxCrossings]) {
  if (!values || !weights) return 0;
  int count = 0;
  if (outline && pointCount > 0) {
    std::int32_t flags[10];
    const int n = std::min(pointCount, 10);
    for (int k = 0; k < n; ++k) flags[k] = 1;
    AddPolygonCrossings(outline, n, flags, position, axis, -2, values, weights, &count);
  }
  for (int i = 0; openings && i < openingCount; ++i) {
    const CWallOpeningEntry& o = openings[i];
    if (o.Width == 0 || o.Height == 0) continue;
    const double from = axis == 0 ? o.Horiz : o.Vert;
    const double size = axis == 0 ? o.Width : o.Height;
    // The comparison is strict, so a line lying exactly on an opening's edge is not cut by it.
    if (!(from < position && position < from + size)) continue;
    double rect[4][2];
    Rectangle(o.Horiz, o.Vert, static_cast<double>(o.Horiz) + o.Width,
              static_cast<double>(o.Vert) + o.Height, rect);
    AddPolygonCrossings(rect, 4, kRectFlags, position, axis, 1, values, weights, &count);
  }
  return count;
}

// For a vertical line in a wall 3000 high with an opening from 1000 to 2000, the sums after the
// crossings are -2, -1, -2 and 0. All four crossings are kept and pair up as 0 to 1000 and 2000 to
// 3000. Overlapping openings only raise the sum further, so the gap runs from the first entry to
// the last exit. The caller's array must hold kMaxCrossings / 2 segments.
int CWallCalcEngine::LineSegments(const double (*outline)[2], int pointCount,
                                  const CWallOpeningEntry* openings, int openingCount,
                                  double position, int axis, std::int32_t (*segments)[4]) {
  std::int32_t values[kMaxCrossings], weights[kMaxCrossings];
  const int n = CrossWallLine(outline, pointCount, openings, openingCount, position, axis, values,
                              weights);
  // Ascending by value; at equal values an entry into an opening (+) before a way out, so two
  // openings that touch leave no piece of no length between them.
  int order[kMaxCrossings];
  for (int k = 0; k < n; ++k) order[k] = k;
  std::sort(order, order + n, [&](int a, int b) {
    return values[a] != values[b] ? values[a] < values[b] : weights[a] > weights[b];
  });
  // A crossing is kept where the running sum before or after it is -2: inside the outline and
  // outside every opening.
  std::int32_t kept[kMaxCrossings];
  int keptCount = 0, sum = 0;
  for (int k = 0; k < n; ++k) {
    const int before = sum;
    sum += weights[order[k]];
    if ((before < -1 || sum < -1) && keptCount < kMaxCrossings) kept[keptCount++] = values[order[k]];
  }
  const std::int32_t at = TruncToInt32(position);
  int m = 0;
  for (int k = 0; k + 1 < keptCount; k += 2) {
    // Truncation to whole millimetres can make both ends equal; such a piece is dropped.
    if (kept[k] >= kept[k + 1]) continue;
    std::int32_t* s = segments[m++];
    if (axis == 0) {
      s[0] = at, s[1] = kept[k], s[2] = at, s[3] = kept[k + 1];
    } else {
      s[0] = kept[k], s[1] = at, s[2] = kept[k + 1], s[3] = at;
    }
  }
  return m;
}

void CWallCalcEngine::Run(const CWallInput& wall, const CWallSectionInput& section,
                          CWallBarTables* tables) {
  if (!tables) return;
  ClearTables(tables);
  LayoutBars(wall, section, tables);
  ApplyAnchorage(wall, section, tables);
}

namespace {

// The extra offset of the first or last vertical bar kept clear of an end detail's bars.
long long EndDetailOffset(const CWallDetailInput& d, int activeLayers) {
  // The detail's bars are shared among the active vertical layers, and the offset is how far their
  // row reaches beyond the side width. With 6 pieces, 2 layers, pitch 100 and thickness 150, each
  // layer has 3 bars reaching 200, so the offset is 50.
  if (activeLayers <= 0) return 0;
  const long long m = d.Piece / activeLayers;
  if (m <= 0) return 0;
  const long long reach = (m - 1) * static_cast<long long>(d.Pitch);
  if (reach <= static_cast<long long>(d.Thickness) - 40) return 0;
  return std::max<long long>(reach - d.Thickness, 0);
}

bool IsActiveLayer(const CWallLayerInput& l) {
  return l.Pitch != 0 && (l.Size0 != 0 || l.Size1 != 0);
}

// Appends the pieces of one line to a bar group until it is full.
void AppendPieces(const double (*band)[2], const CWallOpeningEntry* openings, int openingCount,
                  long long position, int axis, int number, CWallBarEntry* group,
                  std::int32_t* count) {
  std::int32_t segments[CWallCalcEngine::kMaxCrossings / 2][4];
  const int m = CWallCalcEngine::LineSegments(band, 4, openings, openingCount,
                                              static_cast<double>(position), axis, segments);
  // The limit counts pieces, not lines: a bar cut once by an opening takes two entries. Pieces
  // beyond kBars are dropped, leaving the count at the limit.
  for (int k = 0; k < m && *count < CWallBarTables::kBars; ++k) {
    CWallBarEntry& e = group[(*count)++];
    std::memcpy(e.Seg, segments[k], sizeof e.Seg);
    e.Position = number;
    e.Kind = 0;
    e.Size = 0;
  }
}

}  // namespace

void CWallCalcEngine::LayoutBars(const CWallInput& wall, const CWallSectionInput& section,
                                 CWallBarTables* tables) {
  if (!tables) return;
  CWallBarTables& t = *tables;
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    EmptyWallList(t.Main[g], &t.MainCount[g]);
    EmptyWallList(t.Top[g], &t.TopCount[g]);
  }

  const CWallInput enlarged = EnlargeOpenings(wall);
  const int openings = wall.OpeningCount();
  const CWallOpeningEntry* holes = enlarged.Openings;
  const long long L = wall.SpanLength;
  const long long Hc = wall.ClearHeight();
  double outline[4][2];
  Rectangle(0, 0, static_cast<double>(L), static_cast<double>(Hc), outline);

  // Main bars.
  const int active =
      (IsActiveLayer(section.VerOuter) ? 1 : 0) + (IsActiveLayer(section.VerInner) ? 1 : 0);
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    const long long p = section.Layer(g).Pitch;
    if (p <= 0) continue;
    long long start, end;
    if (g < 2) {
      // Only vertical bars give way to the end details, the first by the left detail's offset and
      // the last by the right one's.
      start = VerticalPosition + EndDetailOffset(wall.Detail[0], active);
      end = L - EndDetailOffset(wall.Detail[1], active) - VerticalPosition;
    } else {
      start = HorizontalPosition;
      end = Hc - HorizontalPosition;
    }
    if (start > end) continue;
    const int axis = g < 2 ? 0 : 1;
    int number = 0;
    for (long long pos = start; t.MainCount[g] < CWallBarTables::kBars; ++number) {
      AppendPieces(outline, holes, openings, pos, axis, number, t.Main[g], &t.MainCount[g]);
      if (pos >= end) break;
      // The last line is pulled to the end position, so the final gap may be shorter than the
      // pitch: from 100 to 1000 at pitch 400 the lines stand at 100, 500, 900 and 1000. The number
      // advances even for a line that an opening swallows whole.
      pos = pos + p >= end ? end : pos + p;
    }
  }

  // Top bars: per group two entries, each over its band.
  long long r = 0;
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    const bool vertical = g < 2;
    for (int j = 0; j < 2; ++j) {
      const int entry = 2 * (g % 2) + j;
      const CWallTopInput& top = vertical ? section.TopVertical[entry] : section.TopHorizon[entry];
      const long long other = vertical ? Hc : L;
      switch (top.TypeIndex) {
        case 0: r = other / 2; break;
        case 1: r = other / 3; break;
        case 2: r = other / 4; break;
        case 3: r = top.Length; break;
        default: break;  // the previous entry's range
      }
      const long long p = top.Pitch;
      // This test follows the switch on purpose of order: an entry without a pitch still sets r,
      // which a later entry with an unlisted TypeIndex takes over.
      if (p <= 0) continue;
      double bands[2][4][2];
      int bandCount = 1;
      if (vertical) {
        if (j == 0)
          Rectangle(0, 0, static_cast<double>(L), static_cast<double>(r), bands[0]);
        else
          Rectangle(0, static_cast<double>(Hc - r), static_cast<double>(L),
                    static_cast<double>(Hc), bands[0]);
      } else if (j == 0) {
        // The first horizontal entry covers a band of length r at both ends of the span, the
        // second a single band of length r at mid-span: 1500 to 3500 for L = 5000 and r = 2000.
        Rectangle(0, 0, static_cast<double>(r), static_cast<double>(Hc), bands[0]);
        Rectangle(static_cast<double>(L - r), 0, static_cast<double>(L), static_cast<double>(Hc),
                  bands[1]);
        bandCount = 2;
      } else {
        Rectangle(static_cast<double>(L - r) * 0.5, 0, static_cast<double>(L - (L - r) / 2),
                  static_cast<double>(Hc), bands[0]);
      }
      const long long limit = vertical ? L : Hc;
      const int axis = vertical ? 0 : 1;
      // Top bars start half a pitch in and get no closing bar at the limit: pitch 400 over 900
      // gives 200 and 600.
      for (long long pos = p / 2; pos <= limit && t.TopCount[g] < CWallBarTables::kBars;
           pos += p) {
        for (int b = 0; b < bandCount; ++b) {
          // The right-hand end band is laid without regard to the openings.
          const int holesHere = b == 1 ? 0 : openings;
          // Position receives the entry index j here, not a running line number as for main bars.
          AppendPieces(bands[b], holes, holesHere, pos, axis, j, t.Top[g], &t.TopCount[g]);
        }
      }
    }
  }

  LayoutOpeningBars(wall, enlarged, section, tables, openings);

  // Width stops on a grid stepped by whole vertical inner pitches, outside every opening.
  EmptyWallList(t.WidthStops, &t.WidthStopCount);
  if (section.RHPitch != 0 && section.RVPitch != 0) {
    const double q = section.VerInner.Pitch;
    // The horizontal step is rounded down to whole inner vertical pitches, so 500 at pitch 200
    // becomes 400, and a value below one pitch becomes 0. The vertical step is taken unrounded.
    const int step[2] = {
        q == 0 ? 0 : ClampToInt(std::floor(section.RHPitch / q) * q), section.RVPitch};
    const int anchorX = q == 0 ? 0 : ClampToInt(std::floor(500 / q) * q);
    CPlanHole planHoles[kWallOpenings];
    int holeCount = 0;
    for (int i = 0; i < openings; ++i) {
      const CWallOpeningEntry& o = enlarged.Openings[i];
      // Skipped openings leave no gap in planHoles, so holeCount can be lower than the number of
      // openings.
      if (wall.Openings[i].Width <= 0 || wall.Openings[i].Height <= 0) continue;
      CPlanHole& h = planHoles[holeCount++];
      Rectangle(o.Horiz, o.Vert, static_cast<double>(o.Horiz) + o.Width,
                static_cast<double>(o.Vert) + o.Height, h.Points);
      h.Count = 4;
    }
    CPlanExtents extents{};
    extents.Max[0] = static_cast<double>(L);
    extents.Max[1] = static_cast<double>(Hc);
    PlaceAtPitch(outline, 4, planHoles, holeCount, extents, step, anchorX, 500, 1,
                 &t.WidthStopCount, t.WidthStops, CWallBarTables::kBars);
  }

  LayoutCaps(wall, enlarged, section, tables);
  LayoutEndZoneBars(wall, enlarged, section, tables);
}
