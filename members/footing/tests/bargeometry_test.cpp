// The plane-geometry primitives of the footing layout, one table of named cases per rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "members/footing/bargeometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each case applies its angles one after another and then transforms one point, so the rotations
// must accumulate. Positive angles turn counterclockwise: a quarter turn takes (1, 0) to (0, 1).
TEST(BarGeometryTransform, RotationsSnapAndCompose) {
  struct Case {
    const char* name;
    std::vector<double> angles;
    double x, y, ex, ey;
  } cases[] = {
      {"quarter turn is exact", {kPi / 2}, 1, 0, 0, 1},
      {"half turn backwards", {-kPi}, 2400, 1200, -2400, -1200},
      {"two quarter turns", {kPi / 2, kPi / 2}, 3, 4, -3, -4},
      {"eighth turn", {kPi / 4}, 1, 0, std::sqrt(0.5), std::sqrt(0.5)},
      {"turn and back", {0.7, -0.7}, 123, -45, 123, -45},
  };
  for (const auto& c : cases) {
    // A fresh object for each case keeps the previous case's rotation out of this one.
    CBarGeometry geo;
    for (double a : c.angles) geo.Rotate(a);
    double x, y, z;
    geo.TransformPoint(c.x, c.y, 0, &x, &y, &z);
    EXPECT_NEAR(x, c.ex, 1e-9) << c.name;
    EXPECT_NEAR(y, c.ey, 1e-9) << c.name;
    EXPECT_EQ(z, 0.0) << c.name;
  }
  // cos and sin within 1e-6 of zero are exactly zero, so a quarter turn has no residue.
  CBarGeometry geo;
  geo.Rotate(kPi / 2);
  // Compared exactly on purpose: the cosine of a double near pi / 2 is a tiny nonzero number,
  // which a tolerance would let through.
  EXPECT_EQ(geo.Current()[0][0], 0.0);
  EXPECT_EQ(geo.Current()[1][1], 0.0);
  double y;
  geo.TransformPoint(5, 0, 0, nullptr, &y, nullptr);  // absent outputs are skipped
  EXPECT_EQ(y, 5.0);
  geo.ResetTransform();
  // With the quarter turn still in force, (5, 7) would give y = 5, so 7 shows that the reset took
  // effect.
  geo.TransformPoint(5, 7, 0, nullptr, &y, nullptr);
  EXPECT_EQ(y, 7.0);
}

// The first two points give one line and the next two the other. The lines are unbounded: in the
// last case y = 0 meets x = 5 at (5, 0), outside both given segments. In "first vertical" the
// second line rises 1 over 10, so at x = 3 it is at 1.3.
TEST(BarGeometryIntersect, Lines) {
  struct Case {
    const char* name;
    double p[4][2];
    int ret;
    double x, y;
  } cases[] = {
      {"crossing diagonals", {{0, 0}, {10, 10}, {0, 10}, {10, 0}}, 1, 5, 5},
      {"first vertical", {{3, -5}, {3, 5}, {0, 1}, {10, 2}}, 1, 3, 1.3},
      {"second vertical", {{0, 60}, {2400, 60}, {2340, 0}, {2340, 1200}}, 1, 2340, 60},
      {"parallel", {{0, 0}, {10, 5}, {0, 1}, {10, 6}}, 0, 0, 0},
      {"collinear horizontal", {{0, 60}, {100, 60}, {100, 60}, {200, 60}}, 0, 0, 0},
      {"both vertical", {{1, 0}, {1, 5}, {2, 0}, {2, 5}}, 0, 0, 0},
      {"extended beyond the segments", {{0, 0}, {1, 0}, {5, 1}, {5, 2}}, 1, 5, 0},
  };
  for (const auto& c : cases) {
    // The fifth row receives the intersection. It starts at -1, a value no case expects as a
    // result, so the check below can tell that a return of 0 left it unwritten.
    double pts[5][2] = {{c.p[0][0], c.p[0][1]}, {c.p[1][0], c.p[1][1]}, {c.p[2][0], c.p[2][1]},
                        {c.p[3][0], c.p[3][1]}, {-1, -1}};
    EXPECT_EQ(CBarGeometry::IntersectLines(pts), c.ret) << c.name;
    if (c.ret) {
      EXPECT_NEAR(pts[4][0], c.x, 1e-9) << c.name;
      EXPECT_NEAR(pts[4][1], c.y, 1e-9) << c.name;
    } else {
      EXPECT_EQ(pts[4][0], -1) << c.name;
    }
  }
  EXPECT_EQ(CBarGeometry::IntersectLines(nullptr), 0);
}

// One stretch of a cutting line inside a polygon: its two ends, and in e1 and e2 the numbers of
// the polygon edges they lie on. Edge k runs from vertex k to the next one, the last edge back to
// vertex 0.
struct Piece {
  double x1, y1, x2, y2;
  int e1, e2;
};

// Cuts a polygon with the line x = c for axis 0 or y = c for axis 1, and pairs successive
// crossings into pieces. All vertices are flagged, so the whole polygon takes part.
std::vector<Piece> Cross(const std::vector<std::vector<double>>& poly, double c, int axis) {
  std::vector<double> flat;
  std::vector<std::int32_t> flags;
  for (const auto& p : poly) flat.push_back(p[0]), flat.push_back(p[1]), flags.push_back(1);
  CCrossingList list;
  // The flat vector holds x, y pairs back to back, which lets it be viewed as rows of two doubles.
  const int m = CBarGeometry::CrossPolygon(reinterpret_cast<const double(*)[2]>(flat.data()), c,
                                           axis, flags.data(), &list, int(poly.size()));
  // An odd count would leave one crossing without a partner, and the pairing loop would drop it.
  // It is an EXPECT because a fatal assertion cannot be used in a function that returns a value.
  EXPECT_EQ(m % 2, 0);
  std::vector<Piece> out;
  for (int j = 0; j + 1 < m; j += 2)
    out.push_back({list.Points[j][0], list.Points[j][1], list.Points[j + 1][0],
                   list.Points[j + 1][1], list.Edges[j], list.Edges[j + 1]});
  return out;
}

// Pieces come in ascending order along the line. On the U shape, y = 200 meets edges 7, 5, 3 and 1
// at x = 0, 100, 200 and 300, giving the pieces 0 to 100 and 200 to 300 with the notch left out. A
// line that only touches a corner gives no piece, while one that runs along a side of the
// rectangle gives that side.
TEST(BarGeometryCrossPolygon, PiecesInside) {
  const std::vector<std::vector<double>> rect = {{0, 0}, {2400, 0}, {2400, 1200}, {0, 1200}};
  const std::vector<std::vector<double>> tri = {{0, 0}, {1000, 0}, {500, 800}};
  const std::vector<std::vector<double>> u = {{0, 0},     {300, 0},   {300, 300}, {200, 300},
                                              {200, 100}, {100, 100}, {100, 300}, {0, 300}};
  // The outline runs along x = 100 from (100, 100) to (100, 200) and crosses over there.
  const std::vector<std::vector<double>> step = {
      {0, 0}, {300, 0}, {300, 100}, {100, 100}, {100, 200}, {0, 200}};
  struct Case {
    const char* name;
    const std::vector<std::vector<double>>* poly;
    double c;
    int axis;
    std::vector<Piece> expect;
  } cases[] = {
      {"vertical line inside the rectangle", &rect, 1000, 0, {{1000, 0, 1000, 1200, 0, 2}}},
      {"horizontal line inside the rectangle", &rect, 600, 1, {{0, 600, 2400, 600, 3, 1}}},
      {"through the left edge: the edge as one piece", &rect, 0, 0, {{0, 0, 0, 1200, 0, 2}}},
      {"through the right edge", &rect, 2400, 0, {{2400, 0, 2400, 1200, 0, 2}}},
      {"outside", &rect, 2500, 0, {}},
      {"touching the apex only", &tri, 800, 1, {}},
      {"touching a base corner", &tri, 0, 0, {}},
      {"through the apex with neighbours on both sides", &tri, 500, 0,
       {{500, 0, 500, 800, 0, 2}}},
      {"across the notch: two pieces", &u, 200, 1,
       {{0, 200, 100, 200, 7, 5}, {200, 200, 300, 200, 3, 1}}},
      {"below the notch: one piece", &u, 50, 1, {{0, 50, 300, 50, 7, 1}}},
      {"along an edge where the outline crosses over", &step, 100, 0,
       {{100, 0, 100, 200, 0, 4}}},
  };
  for (const auto& c : cases) {
    const auto got = Cross(*c.poly, c.c, c.axis);
    // Fatal, because the loop below indexes the expected pieces by the number received.
    ASSERT_EQ(got.size(), c.expect.size()) << c.name;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].x1, c.expect[k].x1, 1e-9) << c.name;
      EXPECT_NEAR(got[k].y1, c.expect[k].y1, 1e-9) << c.name;
      EXPECT_NEAR(got[k].x2, c.expect[k].x2, 1e-9) << c.name;
      EXPECT_NEAR(got[k].y2, c.expect[k].y2, 1e-9) << c.name;
      EXPECT_EQ(got[k].e1, c.expect[k].e1) << c.name;
      EXPECT_EQ(got[k].e2, c.expect[k].e2) << c.name;
    }
  }
}

TEST(BarGeometryCrossPolygon, SideWithAVertexOnTheLine) {
  // The right side has a vertex in its middle: each half lies on x = 100 with a neighbour's far
  // end on the line too, so its kind is undefined and counts as touching. The side comes out as
  // its two halves (equal crossings have no fixed order, so only the coordinates are checked).
  const auto got = Cross({{0, 0}, {100, 0}, {100, 50}, {100, 100}, {0, 100}}, 100, 0);
  ASSERT_EQ(got.size(), 2u);
  // The two halves meet at y = 50, so together they cover the side without a gap or an overlap.
  EXPECT_EQ(got[0].y1, 0);
  EXPECT_EQ(got[0].y2, 50);
  EXPECT_EQ(got[1].y1, 50);
  EXPECT_EQ(got[1].y2, 100);
}

TEST(BarGeometryCrossPolygon, LimitsAndBadInput) {
  // A comb whose teeth meet y = 50 eight times: more than six crossings lay nothing.
  std::vector<std::vector<double>> comb = {{0, 0}, {100, 0}};
  // Each pass adds a tip at y = 100 and a gap bottom at y = 20: (100, 100), (90, 20), (75, 100)
  // and so on to (15, 20). Both flanks of the four gaps and the two outer sides cut y = 50, ten
  // crossings in all.
  for (int t = 0; t < 4; ++t) {
    comb.push_back({100.0 - 25 * t, 100});
    comb.push_back({90.0 - 25 * t, 20});
  }
  comb.push_back({0, 100});
  EXPECT_TRUE(Cross(comb, 50, 1).empty());
  // The same comb with two teeth (six crossings) gives three pieces.
  std::vector<std::vector<double>> comb2(comb.begin(), comb.begin() + 6);
  // The six copied points hold the base and two gaps; this corner closes the left side. Two outer
  // sides and four flanks make six crossings, the largest number still accepted.
  comb2.push_back({0, 100});
  EXPECT_EQ(Cross(comb2, 50, 1).size(), 3u);

  // A zero flag ends the polygon: only the leading triangle counts.
  const double pts[5][2] = {{0, 0}, {100, 0}, {0, 100}, {500, 500}, {600, 0}};
  const std::int32_t flags[5] = {1, 1, 1, 0, 1};
  CCrossingList list;
  // The slanted side of the triangle satisfies x + y = 100, so y = 10 meets it at x = 90. The
  // point (600, 0) has its flag set but comes after the zero flag and must not count.
  ASSERT_EQ(CBarGeometry::CrossPolygon(pts, 10, 1, flags, &list, 5), 2);
  EXPECT_NEAR(list.Points[1][0], 90, 1e-9);
  EXPECT_EQ(CBarGeometry::CrossPolygon(pts, 10, 1, flags, nullptr, 5), 0);
  EXPECT_EQ(CBarGeometry::CrossPolygon(pts, 10, 1, flags, &list, 0), 0);
}

// Half the chord is the square root of 500² - 300², which is 400. The axis reads differently from
// the polygon tests: here axis 0 cuts along y = c, there along x = c.
TEST(BarGeometryCrossCircle, ChordAlongTheAxis) {
  const double origin[2] = {0, 0}, radii[2] = {500, 500};
  CCrossingList list;
  ASSERT_EQ(CBarGeometry::CrossCircle(origin, radii, 300, 0, &list), 2);
  // Axis 0: the chord runs along x on the line y = 300.
  EXPECT_NEAR(list.Points[0][0], -400, 1e-9);
  EXPECT_NEAR(list.Points[1][0], 400, 1e-9);
  EXPECT_EQ(list.Points[0][1], 300);
  EXPECT_EQ(list.Edges[0], 0);
  ASSERT_EQ(CBarGeometry::CrossCircle(origin, radii, -300, 1, &list), 2);
  EXPECT_NEAR(list.Points[0][1], -400, 1e-9);
  EXPECT_EQ(list.Points[1][0], -300);
  // A line beyond the circle gives a chord of no length rather than an undefined value.
  ASSERT_EQ(CBarGeometry::CrossCircle(origin, radii, 600, 0, &list), 2);
  EXPECT_EQ(list.Points[0][0], 0);
  EXPECT_EQ(CBarGeometry::CrossCircle(origin, radii, 0, 0, nullptr), 0);
}

// Two points stand for an ellipse, a centre followed by the two radii, and not for a polygon. A
// point on the rim counts as outside: (100, 0) gives 0 while (90, 0) gives 1.
TEST(BarGeometryPointInPolygon, WindingAndEllipse) {
  const double u[8][2] = {{0, 0},     {300, 0},   {300, 300}, {200, 300},
                          {200, 100}, {100, 100}, {100, 300}, {0, 300}};
  const double ellipse[2][2] = {{0, 0}, {100, 50}};
  struct Case {
    const char* name;
    const double (*pts)[2];
    int n, x, y, inside;
  } cases[] = {
      {"in the left arm", u, 8, 50, 200, 1},
      {"beyond the concave notch", u, 8, 150, 200, 0},
      {"below the notch", u, 8, 150, 50, 1},
      {"outside to the right", u, 8, 400, 50, 0},
      {"ellipse inside", ellipse, 2, 90, 0, 1},
      {"ellipse beyond the short radius", ellipse, 2, 0, 60, 0},
      {"ellipse on its rim", ellipse, 2, 100, 0, 0},
      {"no vertices", u, 0, 50, 50, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CBarGeometry::PointInPolygon(c.pts, c.n, c.x, c.y), c.inside) << c.name;
  // Clockwise outlines wind the other way and count the same.
  const double cw[4][2] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  EXPECT_EQ(CBarGeometry::PointInPolygon(cw, 4, 50, 50), 1);
}

// The shift goes to the left of the direction of travel: a segment running in +x moves up by 60,
// one running in +y moves from x = 2400 to 2340. The ends are not trimmed to meet each other, and
// a segment of no length stays put because it has no direction.
TEST(BarGeometryOffset, LeftHandNormal) {
  double seg[3][4] = {{0, 0, 2400, 0}, {2400, 0, 2400, 1200}, {5, 5, 5, 5}};
  double dst[3][4];
  CBarGeometry::OffsetSegments(seg, dst, 3, 60);
  const double expect[3][4] = {{0, 60, 2400, 60}, {2340, 0, 2340, 1200}, {5, 5, 5, 5}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(dst[i][k], expect[i][k], 1e-9) << i << "," << k;
  // In place, a negative distance moves to the right.
  CBarGeometry::OffsetSegments(seg, seg, 1, -60);
  EXPECT_NEAR(seg[0][1], -60, 1e-9);
  EXPECT_NEAR(seg[0][3], -60, 1e-9);
}

// A case of the pitch grid. The step and the anchor apply to both directions alike, and the points
// are listed in the order expected: column by column, upwards within each.
struct GridCase {
  const char* name;
  int step, anchor, stagger, capacity;
  bool hole;
  std::vector<std::pair<int, int>> points;
};

// The anchor may lie outside the outline. From 1300 with a step of 400 the columns fall at 900,
// 500 and 100, and the rows at 500 and 100. In the staggered case column 800 shifts its rows by
// 200, leaving y = 200, since y = 600 lies on the outline and is not taken. The hole covers (500,
// 100) only.
TEST(BarGeometryPlaceAtPitch, GridInsideOutlineAndOutsideHoles) {
  const double sq[4][2] = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}};
  CPlanExtents ext{{0, 0}, {1000, 600}, {0, 0}, {0, 0}};
  CPlanHole hole{{{450, 50}, {650, 50}, {650, 250}, {450, 250}}, 4};
  const GridCase cases[] = {
      {"plain grid from a far anchor",
       400, 1300, 0, 100, false,
       {{100, 100}, {100, 500}, {500, 100}, {500, 500}, {900, 100}, {900, 500}}},
      {"staggered columns shift by half a step",
       400, 400, 1, 100, false,
       {{400, 400}, {800, 200}}},
      {"a hole removes its points",
       400, 1300, 0, 100, true,
       {{100, 100}, {100, 500}, {500, 500}, {900, 100}, {900, 500}}},
      {"capacity drops further points", 400, 1300, 0, 2, false, {{100, 100}, {100, 500}}},
      {"no step places nothing", 0, 400, 0, 100, false, {}},
  };
  for (const auto& c : cases) {
    // Room for 16 points although most cases pass a capacity of 100, so a new case must not place
    // more than 16.
    std::int32_t out[16][2];
    std::int32_t count = 0;
    const int step[2] = {c.step, c.step};
    CBarGeometry::PlaceAtPitch(sq, 4, c.hole ? &hole : nullptr, c.hole ? 1 : 0, ext, step,
                               c.anchor, c.anchor, c.stagger, &count, out, c.capacity);
    ASSERT_EQ(count, int(c.points.size())) << c.name;
    for (int k = 0; k < count; ++k) {
      EXPECT_EQ(out[k][0], c.points[k].first) << c.name << " " << k;
      EXPECT_EQ(out[k][1], c.points[k].second) << c.name << " " << k;
    }
  }
  // A column beyond 100,000 mm stops the whole grid.
  CPlanExtents far{{0, 0}, {300000, 600}, {0, 0}, {0, 0}};
  const double wide[4][2] = {{0, 0}, {300000, 0}, {300000, 600}, {0, 600}};
  std::int32_t out[500][2];
  std::int32_t count = 0;
  const int step[2] = {20000, 400};
  CBarGeometry::PlaceAtPitch(wide, 4, nullptr, 0, far, step, 20000, 400, 0, &count, out, 500);
  // Each column contributes one point, at y = 400, because y = 0 lies on the outline. The outline
  // itself is wide enough for columns up to 280,000.
  EXPECT_EQ(count, 5);  // columns 20,000 .. 100,000
}

// For k from 0 to 3 the first side is divided by 2, 3, 4 and 5, and for 4 to 7 the second side
// likewise; 8 and 9 return the value passed in. The negative k tested give the same as k + 8: -1
// matches 7, and -8 matches 0.
TEST(BarGeometryFractions, FractionOfSideAndDiameters) {
  const int sides[2] = {2400, 1200};
  struct Case {
    int k, value, expect;
  } cases[] = {{0, 0, 1200}, {1, 0, 800}, {2, 0, 600},   {3, 0, 480},   {4, 0, 600},
               {5, 0, 400},  {6, 2, 300}, {7, 0, 240},   {8, 77, 77},   {9, 5, 5},
               {16, 9, -1},  {-1, 0, 240}, {-4, 0, 600}, {-8, 0, 1200}};
  for (const auto& c : cases)
    EXPECT_EQ(CBarGeometry::FractionOfSide(c.k, c.value, sides), c.expect) << "k " << c.k;
  const int bad[2] = {2400, 0};
  // k = 0 needs only the first side, yet a zero second side is refused as well.
  EXPECT_EQ(CBarGeometry::FractionOfSide(0, 0, bad), -1);

  // The last two entries lie outside the table, at 12 and -1, and both expect 13.
  const int diameters[][2] = {{0, 10}, {3, 19}, {6, 29}, {11, 51}, {12, 13}, {-1, 13}};
  for (const auto& d : diameters) EXPECT_EQ(CBarGeometry::NominalDiameter(d[0]), d[1]) << d[0];
}

// One bar to split and its expected outcome. Filled pieces are compared directly, a negative limit
// expects a refusal with no pieces, and any other limit expects what the stock splitter gives for
// it.
struct SplitCase {
  const char* name;
  int length, mode, side, kind, sideA, sideB, offset;
  int ret;
  std::vector<int> pieces;  // empty: the same as the stock splitter with `limit`
  int limit;
};

// Where two pieces are listed they add up to the bar plus one lap of 760: 1750 + 6010 = 7000 +
// 760. A new case can be checked the same way.
TEST(BarGeometrySplit, JointPositionOrStockSplitter) {
  static std::int32_t flags[30][30] = {};
  flags[3][0] = 1;   // 3,500 mm of size index 3 (19 mm: a lap of 40 d = 760)
  flags[3][5] = 1;   // 6,000 mm
  const SplitCase cases[] = {
      {"the worked example", 7000, 0, 0, 0, 2400, 1200, 0, 1, {1750, 6010}, 0},
      {"second piece too long: splitter at 6500", 9000, 0, 0, 0, 2400, 1200, 0, 0, {}, 6500},
      {"kind 2 goes to the splitter at 7500", 9000, 0, 0, 2, 2400, 1200, 0, 0, {}, 7500},
      {"kind 5 likewise", 9000, 0, 1, 5, 2400, 1200, 0, 0, {}, 7500},
      {"u below 3250 rounds to 250", 7000, 0, 0, 0, 6000, 1200, 0, 1, {3500, 4260}, 0},
      {"u of 3250 rounds to 500", 7000, 0, 0, 0, 6500, 1200, 0, 1, {4000, 3760}, 0},
      {"kind 1 on an even side: a quarter of side B", 6000, 0, 0, 1, 2400, 1200, 0, 1,
       {750, 6010}, 0},
      {"kind 0 on an odd side: a quarter of side B", 6000, 0, 1, 0, 2400, 1200, 0, 1,
       {750, 6010}, 0},
      {"offset moves the joint in mode 0", 7000, 0, 0, 0, 2400, 1200, 200, 1, {2000, 5760}, 0},
      {"mode 1 kind 0 goes to the splitter at 5000", 9000, 1, 0, 0, 2400, 1200, 0, 0, {}, 5000},
      {"mode 1 kind 1, side 3: a third of side B", 4000, 1, 3, 1, 2400, 1200, 100, 1,
       {1000, 3760}, 0},
      {"mode 1 kind 1, side 1: half of side B", 4000, 1, 1, 1, 2400, 1200, 0, 1, {1000, 3760},
       0},
      {"mode 1 kind 1, side 0: half of side A", 4000, 1, 0, 1, 2400, 1200, 0, 1, {1750, 3010},
       0},
      {"mode 0 unknown kind", 7000, 0, 0, 6, 2400, 1200, 0, 0, {}, -1},
      {"mode 1 unknown kind", 7000, 1, 0, 2, 2400, 1200, 0, 0, {}, -1},
  };
  for (const auto& c : cases) {
    // The slot after the last possible piece holds the number of pieces.
    std::int32_t out[kSplitMaxPieces + 1];
    const int ret = CBarGeometry::SplitBarLength(c.length, c.mode, c.side, c.kind, c.sideA,
                                                 c.sideB, 40, 0, 0, c.offset, 3, flags, out);
    if (!c.pieces.empty()) {
      EXPECT_EQ(ret, c.ret) << c.name;
      ASSERT_EQ(out[kSplitMaxPieces], int(c.pieces.size())) << c.name;
      for (size_t k = 0; k < c.pieces.size(); ++k) EXPECT_EQ(out[k], c.pieces[k]) << c.name;
    } else if (c.limit < 0) {
      EXPECT_EQ(ret, 0) << c.name;
      EXPECT_EQ(out[kSplitMaxPieces], 0) << c.name;
    } else {
      // The expected pieces come from the stock splitter itself, so these cases check that the bar
      // is handed over with the right lap and limit, not how the splitter divides it.
      std::int32_t expect[kSplitMaxPieces + 1];
      const int eret =
          SplitRunIntoStockLengths(flags, 3, 760, c.length, c.limit, 0, 0, expect);
      EXPECT_EQ(ret, eret) << c.name;
      for (int k = 0; k <= kSplitMaxPieces; ++k) EXPECT_EQ(out[k], expect[k]) << c.name << k;
      // Without this, two empty results would match and the case would pass without testing
      // anything.
      EXPECT_GT(out[kSplitMaxPieces], 1) << c.name;
    }
  }
  std::int32_t out[kSplitMaxPieces + 1];
  EXPECT_EQ(CBarGeometry::SplitBarLength(7000, 0, 0, 0, 2400, 1200, 40, 0, 0, 0, 3, nullptr, out),
            0);
  EXPECT_EQ(CBarGeometry::SplitBarLength(7000, 0, 0, 0, 2400, 1200, 40, 0, 0, 0, 3, flags,
                                         nullptr),
            0);
  // The flag table has 30 size rows; an index beyond it is refused rather than read past.
  EXPECT_EQ(CBarGeometry::SplitBarLength(7000, 0, 0, 2, 2400, 1200, 40, 0, 0, 0, 30, flags, out),
            0);
  // Without the stock of the first piece the bar goes to the splitter.
  flags[3][0] = 0;
  std::int32_t expect[kSplitMaxPieces + 1];
  CBarGeometry::SplitBarLength(7000, 0, 0, 0, 2400, 1200, 40, 0, 0, 0, 3, flags, out);
  SplitRunIntoStockLengths(flags, 3, 760, 7000, 6500, 0, 0, expect);
  for (int k = 0; k <= kSplitMaxPieces; ++k) EXPECT_EQ(out[k], expect[k]) << k;
}

}  // namespace
