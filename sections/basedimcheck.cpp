/*
 * Turns coordinate rows into a footing outline, checks it as a polygon, lays out the section's
 * bars and converts outline and bars into drawing primitives. StoreCoordinates sets the vertex
 * flags that DimCheckFigure counts, while CheckDimOutline goes by the count it is given and
 * ignores the flags. The table LayOutSectionBars fills can be handed to DimCheckFigure as its
 * layout. Nothing is kept between calls.
 */
#include "sections/basedimcheck.h"

#include <algorithm>
#include <cstdlib>

#include "members/footing/bargeometry.h"
#include "members/footing/footingcalc.h"

int DimCheckCoordinateCount(int typeIndex) {
  static constexpr int kCounts[] = {3, 4, 5, 5, 6, 6, 8, 2, 0};
  return typeIndex >= 0 && typeIndex < 9 ? kCounts[typeIndex] : 0;
}

CFootingOutline StoreCoordinates(const std::int32_t (&rows)[8][2], int n) {
  CFootingOutline o;
  // Rows from n on keep their coordinates with the flag cleared, so DimCheckFigure leaves them out
  // of the extents.
  for (int i = 0; i < 8; ++i) {
    o.PointFlags[i] = i < n ? 1 : 0;
    o.Points[2 * i] = rows[i][0];
    o.Points[2 * i + 1] = rows[i][1];
  }
  return o;
}

const char* OutlineFaultMessage(EOutlineFault fault) {
  switch (fault) {
    case EOutlineFault::ZeroEdge: return kMsgOutlineZeroEdge;
    case EOutlineFault::Crossing: return kMsgOutlineCrossing;
    case EOutlineFault::Clockwise: return kMsgOutlineClockwise;
    case EOutlineFault::None: break;
  }
  return "";
}

namespace {

// Products of two coordinate differences need more than 64 bits.
using Wide = __int128;

struct CPt {
  std::int64_t x, y;
  bool operator==(const CPt&) const = default;
};

// The sign of the turn a -> b -> c: 1 left, -1 right, 0 on one line.
int Turn(CPt a, CPt b, CPt c) {
  // Cross product of a->b and a->c: for a (0,0), b (10,0), c (10,5) it is 10 x 5 - 0 x 10 = 50, a
  // left turn.
  const Wide v = Wide(b.x - a.x) * (c.y - a.y) - Wide(b.y - a.y) * (c.x - a.x);
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// p lies on the segment a-b (a, b, p on one line assumed).
bool Within(CPt a, CPt b, CPt p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// The segments a-b and c-d have a point in common.
bool Meet(CPt a, CPt b, CPt c, CPt d) {
  const int t1 = Turn(a, b, c), t2 = Turn(a, b, d), t3 = Turn(c, d, a), t4 = Turn(c, d, b);
  // Each segment's ends lie on opposite sides of the other, a true crossing. The return below
  // catches touching and overlap, where an end lies on the other segment; Within is valid there
  // only after a zero turn.
  if (t1 * t2 < 0 && t3 * t4 < 0) return true;
  return (t1 == 0 && Within(a, b, c)) || (t2 == 0 && Within(a, b, d)) ||
         (t3 == 0 && Within(c, d, a)) || (t4 == 0 && Within(c, d, b));
}

}  // namespace

EOutlineFault CheckDimOutline(const CFootingOutline& outline, int n) {
  if (n < 3) return EOutlineFault::None;
  n = std::min(n, 8);
  CPt p[8];
  for (int i = 0; i < n; ++i) p[i] = {outline.Points[2 * i], outline.Points[2 * i + 1]};
  auto next = [n](int i) { return (i + 1) % n; };
  // Must run before the crossing test: the edge after a zero-length one would touch its far end
  // and be reported as Crossing.
  for (int i = 0; i < n; ++i)
    if (p[i] == p[next(i)]) return EOutlineFault::ZeroEdge;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const CPt a = p[i], b = p[next(i)], c = p[j], d = p[next(j)];
      if (next(i) == j || next(j) == i) {
        // Neighbours share one vertex; they must not fold back over each other, i.e. the far
        // end of one must not lie on the other.
        const CPt farI = next(i) == j ? a : b;
        // The second case is the closing edge: with n = 4, edges 0 and 3 share vertex 0, so the
        // far ends are vertices 1 and 3.
        const CPt farJ = next(i) == j ? d : c;
        if ((Turn(a, b, farJ) == 0 && Within(a, b, farJ)) ||
            (Turn(c, d, farI) == 0 && Within(c, d, farI)))
          return EOutlineFault::Crossing;
        continue;
      }
      if (Meet(a, b, c, d)) return EOutlineFault::Crossing;
    }
  // Twice the signed area, positive when counter-clockwise with y upwards: the square (0,0),
  // (1,0), (1,1), (0,1) gives 2. A sum of 0 is reported as Clockwise too.
  Wide area = 0;
  for (int i = 0; i < n; ++i) area += Wide(p[i].x) * p[next(i)].y - Wide(p[next(i)].x) * p[i].y;
  return area > 0 ? EOutlineFault::None : EOutlineFault::Clockwise;
}

void LayOutSectionBars(const CPartBaseRecord& section, CFootingLayoutTable* table) {
  if (!table) return;
  CBarGeometry::ClearLayout(table);
  CFootingBarGroup group;
  BuildFootingBarGroup(section, &group);
  CFootingLabels placement;
  placement.Mark = section.Mark;
  placement.Multiple = 1;
  CBarGeometry geometry;
  geometry.LayOutFootingBars(placement, group, table);
}

CFootingPlan DimCheckFigure(const CDimCheckFigureInput& in) {
  CFootingPlan fig;
  const int L = in.Left + 3, T = in.Top + 3, R = in.Right - 3, B = in.Bottom - 3;
  fig.ClipLeft = L;
  fig.ClipTop = T;
  fig.ClipRight = R;
  fig.ClipBottom = B;
  auto line = [&](int x1, int y1, int x2, int y2, const CPlanPen& pen) {
    fig.Items.push_back(PlanShape(EPlanShape::Line, x1, y1, x2, y2, pen));
  };
  fig.Items.push_back(PlanShape(EPlanShape::Fill, L, T, R - 1, B - 1, kPlanFramePen));
  const int cx = L + (R - L) / 2, cy = T + (B - T) / 2;
  line(L, cy, R, cy, kPlanCentrePen);
  line(cx, T, cx, B, kPlanCentrePen);
  // Without the height test a flat box would divide by zero in the scale below.
  if (!in.Outline || B - T <= 0) return fig;
  const CFootingOutline& o = *in.Outline;

  // The extents of the flagged vertices start at 0, so the origin always lies inside them.
  int m = 0;
  std::int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int k = 0; k < 8; ++k) {
    if (!o.PointFlags[k]) continue;
    ++m;
    minX = std::min<std::int64_t>(minX, o.Points[2 * k]);
    maxX = std::max<std::int64_t>(maxX, o.Points[2 * k]);
    minY = std::min<std::int64_t>(minY, o.Points[2 * k + 1]);
    maxY = std::max<std::int64_t>(maxY, o.Points[2 * k + 1]);
  }
  // Extents x 0..4000 and y 0..3000 give mx = 2000 and my = 1500, so the width of 4000 sets the
  // scale.
  const std::int64_t mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
  const std::int64_t extent = mx >= my ? std::llabs(maxX) + std::llabs(minX)
                                       : std::llabs(maxY) + std::llabs(minY);
  if (extent == 0) return fig;
  // Millimetres per pixel: an extent of 4000 in a box 300 high gives about 17.8, so it is drawn
  // 225 pixels long, three quarters of 300.
  const double s = static_cast<double>(extent) / (B - T) * 4.0 / 3.0;
  fig.Scale = s;
  auto X = [&](double x) { return TruncToInt32((x - mx) / s + cx); };
  auto Y = [&](double y) { return TruncToInt32(cy - (y - my) / s); };

  // The outline runs through the leading m vertices, whatever the flags of later ones.
  for (int j = 0; j < m; ++j) {
    // The last vertex closes to the first; a single vertex runs on to the second row's point
    // instead.
    const int to = (j == m - 1 && m != 1) ? 0 : j + 1;
    line(X(o.Points[2 * j]), Y(o.Points[2 * j + 1]), X(o.Points[2 * to]), Y(o.Points[2 * to + 1]),
         kPlanOutlinePen);
  }

  if (!in.Layout) return fig;
  const CFootingLayoutTable& t = *in.Layout;
  const int sides = std::clamp(in.CoordinateCount, 0, CFootingLayoutTable::kOutlineEdges);
  auto bars = [&](int b, const CPlanPen& pen) {
    for (int a = 0; a < 2; ++a)
      for (int e = 0; e < sides; ++e)
        for (int c = 0; c < 2; ++c) {
          const int g = CFootingLayoutTable::Group(a, e, b, c);
          // A stored count beyond the group's room is capped so the loop stays inside Bars.
          const int count = std::clamp(t.Counts[g], 0, CFootingLayoutTable::kBarsPerGroup);
          for (int i = 0; i < count; ++i) {
            const std::int32_t* p = t.Bars[g][i];
            line(X(p[0]), Y(p[1]), X(p[2]), Y(p[3]), pen);
          }
        }
  };
  if (in.BaseBars) {
    bars(0, kDimCheckBaseBarPen);
    const int diagonals = std::clamp(t.DiagonalCount, 0, CFootingLayoutTable::kDiagonals);
    for (int i = 0; i < diagonals; ++i) {
      const std::int32_t* p = t.Diagonals[i];
      line(X(p[0]), Y(p[1]), X(p[2]), Y(p[3]), kDimCheckDiagonalPen);
    }
  }
  if (in.SkirtBars) bars(1, kPlanSkirtBarPen);
  return fig;
}
