// The plan layout of one footing: the inner outline 60 mm inside the footing, the bar lines of
// every side setting across it, the centre-bar grid and the diagonal bars.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "members/footing/bargeometry.h"

namespace {

// Taken off each edge by InnerOutline and off the radius of a round footing, so a round footing
// 2000 mm across is laid out with radius 940.
constexpr int kCover = 60;  // mm between the footing's edge and its outermost bars

// Applied to computed intersections and rotated corners before they are compared, so that corners
// on one level also come out level after a rotation.
double Round6(double v) { return RoundHalfEven(v, -6); }

// Adds one point to extents that track whether each extreme is reached by a single point.
void TrackExtents(CPlanExtents* x, double px, double py, bool first) {
  const double p[2] = {px, py};
  for (int k = 0; k < 2; ++k) {
    // The first point is minimum and maximum at once, each reached by one point so far. Later
    // calls depend on this seeding, so a run must begin with first set.
    if (first) {
      x->Min[k] = x->Max[k] = p[k];
      x->MinUnique[k] = x->MaxUnique[k] = 1;
      continue;
    }
    // A point level with the extreme within 1e-6 is a second one there, so the extreme is no
    // longer a lone corner. A point that goes lower starts again with the flag at 1: values 5, 5,
    // 0 end with minimum 0, unique, and maximum 5, not unique.
    if (std::fabs(p[k] - x->Min[k]) <= 1e-6) {
      x->MinUnique[k] = 0;
    } else if (p[k] < x->Min[k]) {
      x->Min[k] = p[k];
      x->MinUnique[k] = 1;
    }
    if (std::fabs(p[k] - x->Max[k]) <= 1e-6) {
      x->MaxUnique[k] = 0;
    } else if (p[k] > x->Max[k]) {
      x->Max[k] = p[k];
      x->MaxUnique[k] = 1;
    }
  }
}

// Extents of n vertices taken in the order 1, 2, ..., n-1, 0.
CPlanExtents ExtentsOf(const double (*v)[2], int n) {
  CPlanExtents x{};
  for (int step = 0; step < n; ++step) {
    const int k = (step + 1) % n;
    TrackExtents(&x, v[k][0], v[k][1], step == 0);
  }
  return x;
}

struct CSubRow {
  int StartPos, EndPos, Pitch, Piece;
};

CSubRow SubRow(const CEdgeBarRow& row, int c) {
  if (c == 0) return {row.StartPos0, row.EndPos0, row.Pitch0, row.Piece0};
  return {row.StartPos1, row.EndPos1, row.Pitch1, row.Piece1};
}

// The inner outline of n footing vertices: each edge moved kCover to its left, inner vertex k
// where the moved edges ending and starting at vertex k meet. Two consecutive edges on one
// straight line meet at the shared vertex moved along their common inward normal. False for an
// outline without a meaningful inner outline: an edge of no length or an edge turning back.
bool InnerOutline(const double (*v)[2], int n, double (*inner)[2]) {
  // The work arrays hold eight edges, so n must not exceed 8. On false the contents of inner must
  // not be used, as some vertices may already have been written.
  if (n < 3) return false;
  double seg[8][4];
  for (int k = 0; k < n; ++k) {
    const int j = k + 1 < n ? k + 1 : 0;
    seg[k][0] = v[k][0];
    seg[k][1] = v[k][1];
    seg[k][2] = v[j][0];
    seg[k][3] = v[j][1];
    if (seg[k][0] == seg[k][2] && seg[k][1] == seg[k][3]) return false;
  }
  double moved[8][4];
  CBarGeometry::OffsetSegments(seg, moved, n, kCover);
  for (int k = 0; k < n; ++k) {
    const int prev = k > 0 ? k - 1 : n - 1;
    // The first four entries are the two moved edges, previous then current; the fifth receives
    // their meeting point.
    double pts[5][2] = {{moved[prev][0], moved[prev][1]}, {moved[prev][2], moved[prev][3]},
                        {moved[k][0], moved[k][1]},       {moved[k][2], moved[k][3]},
                        {0, 0}};
    if (!CBarGeometry::IntersectLines(pts)) {
      // Without a meeting point the sign of the dot product tells the two cases apart. Edges
      // (0,0)-(100,0) and (100,0)-(200,0) give 10000 and go straight on, so the moved end of the
      // previous edge serves as the vertex; (0,0)-(100,0) and (100,0)-(50,0) give -5000, an edge
      // running back over the last.
      const double dot = (seg[prev][2] - seg[prev][0]) * (seg[k][2] - seg[k][0]) +
                         (seg[prev][3] - seg[prev][1]) * (seg[k][3] - seg[k][1]);
      if (dot <= 0) return false;
      pts[4][0] = moved[prev][2];
      pts[4][1] = moved[prev][3];
    }
    inner[k][0] = Round6(pts[4][0]);
    inner[k][1] = Round6(pts[4][1]);
  }
  return true;
}

}  // namespace

void CBarGeometry::ClearLayout(CFootingLayoutTable* table) {
  if (!table) return;
  // All bytes 0xFF is -1 in every 32-bit field. The bar entries (0.9 MB in all) are cleared
  // where they were written since the last clear: a batch clears the table before every footing.
  std::memset(table->Counts, 0, sizeof table->Counts);
  if (table->Cleared != 1) {
    std::memset(table->Bars, 0, sizeof table->Bars);
    std::memset(table->BarEdges, 0xFF, sizeof table->BarEdges);
    std::memset(table->BarLines, 0xFF, sizeof table->BarLines);
    table->Cleared = 1;
  } else {
    for (int g = 0; g < CFootingLayoutTable::kGroups; ++g) {
      // The clamp keeps a damaged count from clearing beyond the group's own entries.
      const auto n = static_cast<std::size_t>(
          std::clamp(table->Written[g], 0, CFootingLayoutTable::kBarsPerGroup));
      std::memset(table->Bars[g], 0, n * sizeof table->Bars[g][0]);
      std::memset(table->BarEdges[g], 0xFF, n * sizeof table->BarEdges[g][0]);
      std::memset(table->BarLines[g], 0xFF, n * sizeof table->BarLines[g][0]);
    }
  }
  // Must come after the loop above, which takes from Written how far each group has to be cleared.
  // Counts would not do there, because laying a group again restarts it at 0 while older entries
  // stay behind.
  std::memset(table->Written, 0, sizeof table->Written);
  table->OutlineCount = 0;
  std::memset(table->Outline, 0, sizeof table->Outline);
  table->GridCount = 0;
  std::memset(table->Grid, 0, sizeof table->Grid);
  table->DiagonalCount = 0;
  std::memset(table->Diagonals, 0, sizeof table->Diagonals);
  table->Full = 0;
}

// Turns a setting's offsets into the first and last bar position. Both offsets count in the
// direction from start to end, so a positive start offset and a negative end offset shorten the
// range: a = 0, b = 1000 with offsets 100 and -100 gives 100 to 900. For index 1 the range runs
// from the maximum down to the minimum and a and b are not used. The result may have start above
// end; LayBarsAcrossPolygon swaps them.
void CBarGeometry::ClampRange(double a, double b, CPlanExtents* x, int startOffset,
                              int endOffset, int index, double* start, double* end) {
  double s, e;
  if (index == 0) {
    const double sign = a < b ? 1.0 : -1.0;
    s = a + sign * startOffset;
    e = b + sign * endOffset;
  } else {
    s = x->Max[1] - startOffset;
    e = x->Min[1] - endOffset;
  }
  // A position moved off the extreme no longer falls on a lone corner, so a bar can lie there.
  // Clearing the flag makes LinePitch and LayBarsAcrossPolygon count that end as a bar position.
  if (s <= x->Min[index])
    s = x->Min[index];
  else
    x->MinUnique[index] = 0;
  if (e >= x->Max[index])
    e = x->Max[index];
  else
    x->MaxUnique[index] = 0;
  *start = s;
  *end = e;
}

// Spreads count bars evenly between a and b, or returns the given pitch for a count below 2. Five
// bars over 1000 mm have 4 intervals of 250 when both ends carry a bar, and 6 intervals of about
// 166.7 when both ends are lone corners.
double CBarGeometry::LinePitch(int count, int pitch, double a, double b, const CPlanExtents& x,
                               int k) {
  // An end whose extreme is a single corner gets no bar: one more interval.
  if (count >= 2) return std::fabs(a - b) / (count - 1 + x.MinUnique[k] + x.MaxUnique[k]);
  return pitch;
}

// Stores the m crossings of one bar line as bars, taking them in pairs: four crossings of a
// concave outline give two bars with the same line number, and an odd last crossing is dropped.
// The points are in the caller's working frame, so the caller must first set the transform that
// leads back to the footing frame.
void CBarGeometry::StoreBars(const CCrossingList& list, CFootingLayoutTable* table, int m, int e,
                             int a, int b, int c, int line) {
  const int g = CFootingLayoutTable::Group(a, e, b, c);
  if (g < 0 || g >= CFootingLayoutTable::kGroups) return;
  for (int j = 0; j < m - 1 && j + 1 < CCrossingList::kPoints; j += 2) {
    if (table->Counts[g] >= CFootingLayoutTable::kBarsPerGroup) {
      table->Full = 1;
      return;
    }
    double x1, y1, x2, y2;
    TransformPoint(list.Points[j][0], list.Points[j][1], 0, &x1, &y1, nullptr);
    TransformPoint(list.Points[j + 1][0], list.Points[j + 1][1], 0, &x2, &y2, nullptr);
    const int k = table->Counts[g]++;
    // Kept as a high-water mark that does not fall when a group is laid again with fewer bars;
    // ClearLayout relies on it to reach the older entries.
    table->Written[g] = std::max(table->Written[g], k + 1);
    table->Bars[g][k][0] = TruncToInt32(x1);
    table->Bars[g][k][1] = TruncToInt32(y1);
    table->Bars[g][k][2] = TruncToInt32(x2);
    table->Bars[g][k][3] = TruncToInt32(y2);
    table->BarEdges[g][k][0] = list.Edges[j];
    table->BarEdges[g][k][1] = list.Edges[j + 1];
    table->BarLines[g][k] = line;
  }
}

// Lays parallel bar lines from start to end and replaces what the group held. With range 0 to
// 1000, pitch 300 and a bar at both ends, the lines lie at 0, 300, 600, 900 and 1000: the last one
// sits on the end even where the pitch does not divide the range.
void CBarGeometry::LayBarsAcrossPolygon(CFootingLayoutTable* table, const double (*vertices)[2],
                                        double start, double end, double pitch, int e, int axis,
                                        int b, int c, const std::int32_t* flags, int n, int max,
                                        const CPlanExtents& x) {
  if (start > end) std::swap(start, end);
  // A zero or negative pitch would never bring the walk to its end; the negated test also turns
  // away a NaN.
  if (!(pitch > 0)) return;
  const int g = CFootingLayoutTable::Group(axis, e, b, c);
  table->Counts[g] = 0;
  int line = 0;
  CCrossingList list;
  // Starts one pitch in when the low extreme is a lone corner, where a line would only touch the
  // outline.
  double pos = start + x.MinUnique[axis] * pitch;
  for (; pos < end; pos += pitch) {
    const int m = CrossPolygon(vertices, pos, axis, flags, &list, n);
    StoreBars(list, table, m, e, axis, b, c, line);
    if (table->Full) return;
    ++line;
    // The limit also guards against rounding: if the summed positions stop just short of the end,
    // the last wanted bar is laid here and the closing bar below is not added as well.
    if (max != 0 && line >= max) return;
  }
  if (x.MaxUnique[axis] == 0) {
    const int m = CrossPolygon(vertices, end, axis, flags, &list, n);
    StoreBars(list, table, m, e, axis, b, c, line);
  }
}

// The circle is centred on the origin and positions run from -r to r. A line exactly on lo or hi
// is not laid, which is why the walk starts at lo + pitch and stops before hi.
void CBarGeometry::LayBarsAcrossCircle(CFootingLayoutTable* table, const double radii[2],
                                       double lo, double hi, double pitch, int axis, int b, int c,
                                       int max) {
  if (!table || !(pitch > 0)) return;
  const double r0 = radii[0];
  lo = std::max(lo, -r0);
  hi = std::min(hi, r0);
  // Here the offsets in lo and hi are dropped. With radius 940 and pitch 200 the loop ends at
  // -1000, so the lines run from -800 to 800, nine in all, with one through the centre.
  if (max == 0) {
    // Pitch mode: every multiple of the pitch strictly inside the circle.
    double h = 0;
    while (h > -r0) h -= pitch;
    lo = h;
    hi = -h;
  }
  const double origin[2] = {0, 0};
  const int g = CFootingLayoutTable::Group(axis, 0, b, c);
  table->Counts[g] = 0;
  int line = 0;
  CCrossingList list;
  for (double pos = lo + pitch; pos < hi; pos += pitch) {
    CrossCircle(origin, radii, pos, axis, &list);
    // Two crossings can be taken for granted, because each position lies strictly between -r and
    // r.
    StoreBars(list, table, 2, 0, axis, b, c, line);
    if (table->Full) return;
    ++line;
    if (max != 0 && line >= max) return;
  }
}

void CBarGeometry::LayDiagonalBars(const double (*vertices)[2], int count,
                                   CFootingLayoutTable* table) {
  table->DiagonalCount = 0;
  // In reals: a spoiled count near 2^31 must not wrap the offset of the first bar.
  const double h = (static_cast<double>(count) - 1) * 100 * 0.5;
  static const std::int32_t kFlags[4] = {1, 1, 1, 1};
  static const int kEnds[2][2] = {{0, 2}, {1, 3}};
  CCrossingList list;
  for (const auto& d : kEnds) {
    const double theta = std::atan2(vertices[d[1]][1] - vertices[d[0]][1],
                                    vertices[d[1]][0] - vertices[d[0]][0]);
    // The outline is turned so that the diagonal runs level and its bars become lines of constant
    // y. The opposite rotation set afterwards brings the crossings back to the footing frame.
    ResetTransform();
    Rotate(-theta);
    double rotated[4][2];
    for (int k = 0; k < 4; ++k) {
      double rx, ry;
      TransformPoint(vertices[k][0], vertices[k][1], 0, &rx, &ry, nullptr);
      rotated[k][0] = Round6(rx);
      rotated[k][1] = Round6(ry);
    }
    ResetTransform();
    Rotate(theta);
    // Only the positions across the outline can lay a bar: the walk starts one step before its
    // lowest point and ends one step after its highest, however many bars the count asks for.
    const double first = rotated[d[0]][1] - h;
    double lo = rotated[0][1], hi = rotated[0][1];
    for (int k = 1; k < 4; ++k) lo = std::min(lo, rotated[k][1]), hi = std::max(hi, rotated[k][1]);
    // With first at -100000 and an outline from -500 to 500 the quotients are 995 and 1005, so the
    // walk covers steps 994 to 1006, positions -600 to 600, provided the count reaches that far.
    const double from = std::max(0.0, std::floor((lo - first) / 100) - 1);
    const double to = std::min(static_cast<double>(count), std::ceil((hi - first) / 100) + 2);
    // Also ends a zero or negative count, for which the upper bound is not above 0.
    if (!(from < to)) continue;
    const std::int64_t begin = static_cast<std::int64_t>(from), end = static_cast<std::int64_t>(to);
    double pos = first + 100.0 * static_cast<double>(begin);
    for (std::int64_t i = begin; i < end; ++i, pos += 100) {
      if (CrossPolygon(rotated, pos, 1, kFlags, &list, 4) != 2) continue;
      // A full table takes no more bars: the walk ends there, the layout marked incomplete.
      if (table->DiagonalCount >= CFootingLayoutTable::kDiagonals) {
        table->Full = 1;
        return;
      }
      double x1, y1, x2, y2;
      TransformPoint(list.Points[0][0], list.Points[0][1], 0, &x1, &y1, nullptr);
      TransformPoint(list.Points[1][0], list.Points[1][1], 0, &x2, &y2, nullptr);
      auto& entry = table->Diagonals[table->DiagonalCount++];
      entry[0] = TruncToInt32(x1);
      entry[1] = TruncToInt32(y1);
      entry[2] = TruncToInt32(x2);
      entry[3] = TruncToInt32(y2);
    }
  }
}

// Expects a table that ClearLayout has just reset. An unusable footing returns early and leaves
// the table as it was, and a Full flag left set would stop each later group walk after its first
// line.
void CBarGeometry::LayOutFootingBars(const CFootingLabels& placement,
                                     const CFootingBarGroup& group, CFootingLayoutTable* table) {
  if (!table) return;
  const int type = group.TypeIndex;
  if (type < 0 || type > 8) return;
  const int gridStep[2] = {group.CenterPitch, group.CenterPitch};

  if (type == 7) {
    const double r = group.Size[0] / 2.0 - kCover;
    if (!(r > 0)) return;
    ResetTransform();
    table->OutlineCount = 1;
    // Entry 0 carries the inner circumference, entry 1 the circle's bounding square.
    table->Outline[0][0] = table->Outline[0][1] = table->Outline[0][3] = 0;
    table->Outline[0][2] = TruncToInt32(std::ceil(6.283184 * r));
    const std::int32_t ir = TruncToInt32(r);
    table->Outline[1][0] = table->Outline[1][1] = -ir;
    table->Outline[1][2] = table->Outline[1][3] = ir;

    CPlanExtents X{};
    X.Min[0] = X.Min[1] = 0;
    X.Max[0] = X.Max[1] = 2 * r;
    // A circle reaches each extreme at one point, so LinePitch leaves both ends free: five bars on
    // radius 940 get 1880 / 6, about 313.3 mm.
    X.MinUnique[0] = X.MinUnique[1] = X.MaxUnique[0] = X.MaxUnique[1] = 1;
    const double radii[2] = {r, r};
    auto lay = [&](const CEdgeBarRow& row, int c, int axis, int b) {
      const CSubRow s = SubRow(row, c);
      const double pitch = LinePitch(s.Piece, s.Pitch, -r, r, X, axis);
      LayBarsAcrossCircle(table, radii, s.StartPos - r, s.EndPos + r, pitch, axis, b, c, s.Piece);
    };
    const CEdgeBarRow& g0 = group.grp0[0];
    const CEdgeBarRow& g1 = group.grp1[0];
    const CEdgeBarRow& g2 = group.grp2[0];
    const CEdgeBarRow& g3 = group.grp3[0];
    if (g0.Status) lay(g0, 0, 0, 0), lay(g0, 1, 0, 0);
    if (group.SkirtType && g2.Status) lay(g2, 0, 0, 1), lay(g2, 1, 0, 1);
    if (!group.SkirtType && g0.Status)
      LayBarsAcrossCircle(table, radii, g2.StartPos0 - r, g2.EndPos0 + r, group.SkirtPitch, 0, 1,
                          0, g2.Piece0);
    if (g1.Status) lay(g1, 0, 1, 0), lay(g1, 1, 1, 0);
    if (group.SkirtType && g3.Status) lay(g3, 0, 1, 1), lay(g3, 1, 1, 1);
    if (!group.SkirtType && g1.Status)
      LayBarsAcrossCircle(table, radii, g3.StartPos0 - r, g3.EndPos0 + r, group.SkirtPitch, 1, 1,
                          0, 0);
    if (group.CenterPitch) {
      const double ends[2][2] = {{0, 0}, {2 * r, 2 * r}};
      if (!PlaceAtPitch(ends, 2, nullptr, 0, X, gridStep, group.CenterPitch, group.CenterPitch, 1,
                        &table->GridCount, table->Grid, CFootingLayoutTable::kGridPoints))
        table->Full = 1;
    }
    return;
  }

  // 1. The footing outline.
  double v[8][2];
  int n = 0;
  if (type == 8) {
    if (group.Size[0] == 0 || placement.Length == 0) return;
    // The corners run anticlockwise, which puts the left side of every edge, where InnerOutline
    // moves it, inside the footing.
    const double rect[4][2] = {
        {0, 0}, {double(group.Size[0]), 0}, {double(group.Size[0]), double(placement.Length)},
        {0, double(placement.Length)}};
    for (n = 0; n < 4; ++n) v[n][0] = rect[n][0], v[n][1] = rect[n][1];
  } else {
    // Flags behind the first zero are not looked at. The vertices need the same anticlockwise
    // order as the rectangle above, or the edges would move outwards.
    while (n < 8 && group.PointFlags[n]) {
      v[n][0] = group.Points[2 * n];
      v[n][1] = group.Points[2 * n + 1];
      ++n;
    }
    if (n == 0) return;
  }

  // 2. The inner outline and its extents.
  double inner[8][2];
  if (!InnerOutline(v, n, inner)) return;
  const CPlanExtents outlineExtents = ExtentsOf(inner, n);
  table->OutlineCount = n;
  for (int k = 0; k < n; ++k) {
    const int j = k + 1 < n ? k + 1 : 0;
    table->Outline[k][0] = TruncToInt32(inner[k][0]);
    table->Outline[k][1] = TruncToInt32(inner[k][1]);
    table->Outline[k][2] = TruncToInt32(inner[j][0]);
    table->Outline[k][3] = TruncToInt32(inner[j][1]);
  }

  // 3. The bar lines of every side, laid in the frame of that side.
  std::int32_t flags[8] = {};
  for (int k = 0; k < n; ++k) flags[k] = 1;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    ResetTransform();
    // Direction of side i, taken from its end to its start. Turning the outline by the opposite
    // angle lays this side level, so axis 0 walks along the side and axis 1 away from it.
    const double theta = std::atan2(inner[i][1] - inner[j][1], inner[i][0] - inner[j][0]);
    Rotate(-theta);
    double ev[8][2];
    for (int k = 0; k < n; ++k) {
      double rx, ry;
      TransformPoint(inner[k][0], inner[k][1], 0, &rx, &ry, nullptr);
      ev[k][0] = Round6(rx);
      ev[k][1] = Round6(ry);
    }
    // Taken afresh for each side, since turning the outline changes which corners are extreme. For
    // a triangle the side's two corners share one level, which can carry a bar, while the third
    // corner is a lone extreme and gets none.
    const CPlanExtents kept = ExtentsOf(ev, n);
    ResetTransform();
    // Has to be in place before the lay calls below, because StoreBars sends its points through
    // the current transform.
    Rotate(theta);
    const double A = ev[i][0], B = ev[j][0];

    auto lay = [&](const CEdgeBarRow& row, int c, int axis, int b) {
      // ClampRange clears flags in this copy; changing kept itself would pass one setting's
      // offsets on to the next.
      CPlanExtents X = kept;
      const CSubRow s = SubRow(row, c);
      double start, end;
      ClampRange(A, B, &X, s.StartPos, s.EndPos, axis, &start, &end);
      const double pitch = LinePitch(s.Piece, s.Pitch, start, end, X, axis);
      LayBarsAcrossPolygon(table, ev, start, end, pitch, i, axis, b, c, flags, n, s.Piece, X);
    };
    auto layWhole = [&](int axis) {
      LayBarsAcrossPolygon(table, ev, kept.Min[axis], kept.Max[axis], group.SkirtPitch, i, axis,
                           1, 0, flags, n, 0, kept);
    };
    const CEdgeBarRow& g0 = group.grp0[i];
    const CEdgeBarRow& g1 = group.grp1[i];
    const CEdgeBarRow& g2 = group.grp2[i];
    const CEdgeBarRow& g3 = group.grp3[i];
    if (g0.Status) lay(g0, 0, 0, 0), lay(g0, 1, 0, 0);
    if (group.SkirtType && g2.Status) lay(g2, 0, 0, 1), lay(g2, 1, 0, 1);
    // With SkirtType 0 there are no skirt rows of their own: the skirt bars follow the base row's
    // Status and run over the whole extent at the common pitch.
    if (!group.SkirtType && g0.Status) layWhole(0);
    if (g1.Status) lay(g1, 0, 1, 0), lay(g1, 1, 1, 0);
    if (group.SkirtType && g3.Status) lay(g3, 0, 1, 1), lay(g3, 1, 1, 1);
    if (!group.SkirtType && g1.Status) layWhole(1);
  }

  // 4. Centre bars and, for a rectangle, the diagonal bars.
  if (group.CenterPitch)
    if (!PlaceAtPitch(inner, n, nullptr, 0, outlineExtents, gridStep, group.CenterPitch,
                      group.CenterPitch, 1, &table->GridCount, table->Grid,
                      CFootingLayoutTable::kGridPoints))
      table->Full = 1;
  // LayDiagonalBars reads exactly four vertices, hence the test on n.
  if (type == 1 && group.DiaPiece && n == 4) LayDiagonalBars(inner, group.DiaPiece, table);
}
