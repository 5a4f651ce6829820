/*
 * Builds the footing drawing as an ordered list of shapes: background, centre lines, outline, then
 * bars. A missing section, a frame without height or an outline without extent ends the work
 * early, and the caller gets what has been added so far. One pass over the flagged vertices yields
 * the extents, which fix the transform used for the outline and bars, and the vertex count, which
 * limits the bar groups drawn.
 */
#include "members/footing/footingplan.h"

#include <algorithm>
#include <cstdlib>

#include "common/db/footingtables.h"
#include "members/footing/footinglayouttable.h"

namespace {

// Plan millimetres to pixels: the extents' centre on the area's centre, y upwards.
struct CPlanTransform {
  // S and V are the plan point that lands on pixel (cx, cy); c is millimetres per pixel and must
  // not be zero, as both conversions divide by it.
  double S = 0, V = 0, c = 1;
  int cx = 0, cy = 0;
  int X(double x) const { return static_cast<int>((x - S) / c + cx); }
  int Y(double y) const { return static_cast<int>(cy - (y - V) / c); }
};

}  // namespace

CFootingPlan FootingPlanPrimitives(const CFootingPlanInput& in) {
  CFootingPlan plan;
  plan.ClipLeft = in.Left + 3;
  plan.ClipTop = in.Top + 3;
  plan.ClipRight = in.Right - 3;
  plan.ClipBottom = in.Bottom - 3;
  auto add = [&](EPlanShape shape, int x1, int y1, int x2, int y2, const CPlanPen& pen) {
    plan.Items.push_back(PlanShape(shape, x1, y1, x2, y2, pen));
  };
  // The fill comes first, so painting the list in order does not wipe out the other shapes. Its
  // right and bottom are one less because the clip bounds are exclusive.
  add(EPlanShape::Fill, plan.ClipLeft, plan.ClipTop, plan.ClipRight - 1, plan.ClipBottom - 1,
      kPlanFramePen);
  CPlanTransform t;
  t.cx = (plan.ClipLeft + plan.ClipRight) / 2;
  t.cy = (plan.ClipTop + plan.ClipBottom) / 2;
  const int h = plan.ClipBottom - plan.ClipTop;
  add(EPlanShape::Line, plan.ClipLeft, t.cy, plan.ClipRight, t.cy, kPlanCentrePen);
  add(EPlanShape::Line, t.cx, plan.ClipTop, t.cx, plan.ClipBottom, kPlanCentrePen);
  if (!in.Section || h <= 0) return plan;
  const CPartBaseRecord& s = *in.Section;

  // The vertices with their flag set; the extents start at 0, so the origin is always inside.
  int n = 0;
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int k = 0; k < 8; ++k) {
    if (!s.PointFlags[k]) continue;
    ++n;
    minX = std::min(minX, s.Points[2 * k]);
    maxX = std::max(maxX, s.Points[2 * k]);
    minY = std::min(minY, s.Points[2 * k + 1]);
    maxY = std::max(maxY, s.Points[2 * k + 1]);
  }
  t.S = (minX + maxX) / 2.0;
  t.V = (minY + maxY) / 2.0;
  // Since min <= 0 <= max, the sum of the absolute values is the full span. The height is taken
  // when the centre lies further up than right, otherwise the width.
  const double v = t.S < t.V ? std::abs(maxY) + std::abs(minY)
                             : std::abs(maxX) + std::abs(minX);
  // A zero span would make the scale zero, and the transform would then divide by it.
  if (v == 0) return plan;
  // The chosen span fills three quarters of the frame height: 2400 mm in 300 pixels gives c =
  // 10.67, so it is drawn 225 pixels long.
  t.c = v / h * 4.0 / 3.0;
  plan.Scale = t.c;

  if (s.TypeIndex == 7) {
    // A round section stores the two ends of its diameter, so half their distance is the radius
    // and the centre lies that far right of the first end.
    const double H = (s.Points[2] - s.Points[0]) / 2.0;
    const int x = t.X(s.Points[0] + H), y = t.Y(s.Points[1]);
    const int r = static_cast<int>(H / t.c);
    add(EPlanShape::Ellipse, x - r, y - r, x + r, y + r, kPlanOutlinePen);
  } else {
    // The outline runs through the flagged vertices in order; side j from vertex j to j + 1.
    int vertex[8];
    int count = 0;
    for (int k = 0; k < 8; ++k)
      if (s.PointFlags[k]) vertex[count++] = k;
    // j counts sides among the flagged vertices, not slots. With slots 0, 1 and 3 flagged, side 1
    // joins slots 1 and 3 and takes its pen from Eccentric[1].
    auto edge = [&](int j, int from, int to) {
      const bool ticked = in.Eccentric && in.Eccentric[j] != 0;
      add(EPlanShape::Line, t.X(s.Points[2 * from]), t.Y(s.Points[2 * from + 1]),
          t.X(s.Points[2 * to]), t.Y(s.Points[2 * to + 1]),
          ticked ? kPlanEccentricPen : kPlanOutlinePen);
    };
    for (int j = 0; j + 1 < count; ++j) edge(j, vertex[j], vertex[j + 1]);
    if (count > 1) edge(count - 1, vertex[count - 1], vertex[0]);
  }

  if (!in.Layout) return plan;
  const CFootingLayoutTable& L = *in.Layout;
  auto bars = [&](int b, const CPlanPen& pen) {
    for (int a = 0; a < 2; ++a)
      for (int e = 0; e < n && e < CFootingLayoutTable::kOutlineEdges; ++e)
        for (int c = 0; c < 2; ++c) {
          const int g = CFootingLayoutTable::Group(a, e, b, c);
          // The stored count is clamped so that the loop stays within the group's bar array.
          const int bars = std::clamp(L.Counts[g], 0, CFootingLayoutTable::kBarsPerGroup);
          for (int i = 0; i < bars; ++i) {
            const std::int32_t* p = L.Bars[g][i];
            add(EPlanShape::Line, t.X(p[0]), t.Y(p[1]), t.X(p[2]), t.Y(p[3]), pen);
          }
        }
  };
  if (in.BaseBars) {
    bars(0, kPlanBaseBarPen);
    const int diagonals = std::clamp(L.DiagonalCount, 0, CFootingLayoutTable::kDiagonals);
    for (int i = 0; i < diagonals; ++i) {
      const std::int32_t* p = L.Diagonals[i];
      add(EPlanShape::Line, t.X(p[0]), t.Y(p[1]), t.X(p[2]), t.Y(p[3]), kPlanDiagonalPen);
    }
  }
  if (in.SkirtBars) bars(1, kPlanSkirtBarPen);
  return plan;
}
