// The steps of the footing layout and the decisions for degenerate outlines.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "members/footing/tests/footingtestdata.h"

namespace {
using namespace footingtest;

CPlanExtents Ext(double lo, double hi, int minUnique, int maxUnique) {
  return CPlanExtents{{lo, lo}, {hi, hi}, {minUnique, minUnique}, {maxUnique, maxUnique}};
}

TEST(FootingLayoutSteps, LinePitch) {
  struct Case {
    const char* name;
    int count, pitch;
    CPlanExtents x;
    double expect;
  } cases[] = {
      {"3 bars, both ends single corners", 3, 0, Ext(0, 1000, 1, 1), 250},
      {"3 bars, both ends edges", 3, 0, Ext(0, 1000, 0, 0), 500},
      {"3 bars, one single corner", 3, 0, Ext(0, 1000, 1, 0), 1000.0 / 3},
      {"one bar uses the pitch", 1, 175, Ext(0, 1000, 1, 1), 175},
      {"no count, no pitch", 0, 0, Ext(0, 1000, 1, 1), 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(CBarGeometry::LinePitch(c.count, c.pitch, 0, 1000, c.x, 0), c.expect, 1e-9)
        << c.name;
}

TEST(FootingLayoutSteps, ClampRange) {
  struct Case {
    const char* name;
    double a, b;
    int startOffset, endOffset, index;
    double start, end;
    int minUnique, maxUnique;
  } cases[] = {
      {"ascending, inside", 0, 1000, 100, -100, 0, 100, 900, 0, 0},
      {"ascending, clamped at both ends", 0, 1000, -50, 50, 0, 0, 1000, 1, 1},
      {"descending edge runs the other way", 1000, 0, 100, 0, 0, 900, 0, 0, 0},
      {"across: from the far side", 0, 0, 100, -100, 1, 900, 100, 0, 0},
      {"across, clamped", 0, 0, 1100, -1100, 1, 0, 1000, 1, 1},
  };
  for (const auto& c : cases) {
    CPlanExtents x = Ext(0, 1000, 1, 1);
    double start, end;
    CBarGeometry::ClampRange(c.a, c.b, &x, c.startOffset, c.endOffset, c.index, &start, &end);
    EXPECT_EQ(start, c.start) << c.name;
    EXPECT_EQ(end, c.end) << c.name;
    EXPECT_EQ(x.MinUnique[c.index], c.minUnique) << c.name;
    EXPECT_EQ(x.MaxUnique[c.index], c.maxUnique) << c.name;
  }
}

TEST(FootingLayoutSteps, BarsAcrossCircle) {
  auto table = NewTable();
  CBarGeometry geo;
  const double radii[2] = {440, 440};
  // Pitch mode: every multiple of the pitch strictly inside the circle.
  geo.LayBarsAcrossCircle(table.get(), radii, -1000, 1000, 200, 0, 0, 0, 0);
  ASSERT_EQ(table->Counts[0], 5);
  for (int k = 0; k < 5; ++k) {
    const int y = -400 + 200 * k;
    const int h = int(440 * std::sqrt(1 - std::pow(y / 440.0, 2)));
    EXPECT_EQ(table->Bars[0][k][1], y);
    EXPECT_EQ(table->Bars[0][k][3], y);
    EXPECT_EQ(table->Bars[0][k][0], -h);
    EXPECT_EQ(table->Bars[0][k][2], h);
    EXPECT_EQ(table->BarLines[0][k], k);
    EXPECT_EQ(table->BarEdges[0][k][0], 0);
  }
  // Count mode: from the low end of the range, at most `max` lines, along y for axis 1.
  geo.LayBarsAcrossCircle(table.get(), radii, -300, 300, 100, 1, 1, 1, 3);
  const int g = CFootingLayoutTable::Group(1, 0, 1, 1);
  ASSERT_EQ(table->Counts[g], 3);
  EXPECT_EQ(table->Bars[g][0][0], -200);
  EXPECT_EQ(table->Bars[g][2][2], 0);
  EXPECT_LT(table->Bars[g][1][1], 0);
  // No pitch leaves the group as it was.
  geo.LayBarsAcrossCircle(table.get(), radii, -300, 300, 0, 0, 0, 0, 0);
  EXPECT_EQ(table->Counts[0], 5);
}

TEST(FootingLayout, RectangleInnerOutlineAndEdgeFrame) {
  auto table = NewTable();
  CBarGeometry geo;
  geo.LayOutFootingBars(CFootingLabels(), Rect2400x1200(), table.get());
  ASSERT_EQ(table->OutlineCount, 4);
  const int inner[4][4] = {
      {60, 60, 2340, 60}, {2340, 60, 2340, 1140}, {2340, 1140, 60, 1140}, {60, 1140, 60, 60}};
  for (int k = 0; k < 4; ++k)
    for (int q = 0; q < 4; ++q) EXPECT_EQ(table->Outline[k][q], inner[k][q]) << k << "," << q;
  // Edge 0's frame is the footing frame turned by 180 degrees: its lines run from the far
  // edge 2 back to edge 0, the first at the far end x = 2340, then every 200 mm, and one last
  // line at x = 60 because that end of the edge is a side, not a single corner.
  ASSERT_EQ(table->Counts[0], 13);
  const int first[4] = {2340, 1140, 2340, 60};
  for (int q = 0; q < 4; ++q) EXPECT_EQ(table->Bars[0][0][q], first[q]);
  EXPECT_EQ(table->BarEdges[0][0][0], 2);
  EXPECT_EQ(table->BarEdges[0][0][1], 0);
  EXPECT_EQ(table->Bars[0][11][0], 140);
  EXPECT_EQ(table->Bars[0][12][0], 60);
  EXPECT_EQ(table->BarLines[0][12], 12);
  // The skirt of the same side follows the side at the skirt pitch with no count limit.
  EXPECT_EQ(table->Counts[CFootingLayoutTable::Group(0, 0, 1, 0)], 9);
  // No bar leaves the inner outline.
  for (int g = 0; g < 64; ++g)
    for (int k = 0; k < table->Counts[g]; ++k)
      for (int q = 0; q < 4; ++q) {
        EXPECT_GE(table->Bars[g][k][q], 60);
        EXPECT_LE(table->Bars[g][k][q], q % 2 ? 1140 : 2340);
      }
  EXPECT_EQ(table->DiagonalCount, 4);
  EXPECT_GT(table->GridCount, 0);
}

TEST(FootingLayout, CapacitiesCutQuietly) {
  auto table = NewTable();
  CBarGeometry geo;
  CFootingBarGroup g = Shape(1, {20000, 20000});
  g.grp0[0] = Row(1);
  g.CenterPitch = 100;
  g.DiaPiece = 2000;
  geo.LayOutFootingBars(CFootingLabels(), g, table.get());
  EXPECT_EQ(table->Counts[0], 500);
  EXPECT_EQ(table->GridCount, 500);
  EXPECT_EQ(table->DiagonalCount, 500);

  // A diagonal count of 2^31 - 1 would wrap the first bar's offset and walk on for minutes
  // after the table is full: the walk ends with the table.
  g.DiaPiece = INT32_MAX;
  const auto start = std::chrono::steady_clock::now();
  geo.LayOutFootingBars(CFootingLabels(), g, table.get());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(table->DiagonalCount, 500);
}

struct DegenerateCase {
  const char* name;
  CFootingBarGroup group;
  int length;
  int outlineCount;
};

TEST(FootingLayout, DegenerateOutlinesLayNothing) {
  auto rowsOn = [](CFootingBarGroup g) {
    for (int e = 0; e < 8; ++e) g.grp0[e] = g.grp1[e] = Row(200);
    g.CenterPitch = 300;
    return g;
  };
  CFootingBarGroup zeroEdge = Shape(1, {2400, 1200});
  zeroEdge.Points[2] = 0;  // vertex 1 on vertex 0
  CFootingBarGroup reversal = Shape(0, {1000, 800});
  reversal.PointFlags[3] = 1;  // (0,0) (1000,0) (0,800) (600,0): the last edge turns back
  reversal.Points[6] = 600;
  reversal.Points[7] = 0;
  CFootingBarGroup twoPoints = Shape(1, {2400, 1200});
  twoPoints.PointFlags[2] = 0;
  CFootingBarGroup noFlag = Shape(1, {2400, 1200});
  noFlag.PointFlags[0] = 0;
  CFootingBarGroup unknown = Shape(1, {2400, 1200});
  unknown.TypeIndex = 9;
  const DegenerateCase cases[] = {
      {"a zero-length edge", rowsOn(zeroEdge), 0, 0},
      {"an edge turning back", rowsOn(reversal), 0, 0},
      {"two vertices only", rowsOn(twoPoints), 0, 0},
      {"no first vertex", rowsOn(noFlag), 0, 0},
      {"an unknown shape", rowsOn(unknown), 0, 0},
      {"a round footing of 120 mm", rowsOn(Shape(7, {120})), 0, 0},
      {"a strip footing without length", rowsOn(Shape(8, {1000})), 0, 0},
      {"a strip footing with length", rowsOn(Shape(8, {1000})), 3000, 4},
      {"a round footing of 122 mm", rowsOn(Shape(7, {122})), 0, 1},
  };
  for (const auto& c : cases) {
    auto table = NewTable();
    CBarGeometry geo;
    CFootingLabels labels;
    labels.Length = c.length;
    geo.LayOutFootingBars(labels, c.group, table.get());
    EXPECT_EQ(table->OutlineCount, c.outlineCount) << c.name;
    if (c.outlineCount == 0) {
      int bars = 0;
      for (int cnt : table->Counts) bars += cnt;
      EXPECT_EQ(bars, 0) << c.name;
      EXPECT_EQ(table->GridCount, 0) << c.name;
    }
  }
  // An absent table is left alone.
  CBarGeometry geo;
  geo.LayOutFootingBars(CFootingLabels(), Rect2400x1200(), nullptr);
  CBarGeometry::ClearLayout(nullptr);
}

TEST(FootingLayout, StraightRunOfTwoEdgesKeepsItsVertex) {
  // Vertex 1 sits in the middle of a straight bottom side: its inner vertex lies 60 mm above it.
  CFootingBarGroup g = Shape(1, {2400, 1200});
  const int pts[10] = {0, 0, 1200, 0, 2400, 0, 2400, 1200, 0, 1200};
  for (int i = 0; i < 10; ++i) g.Points[i] = pts[i];
  g.PointFlags[4] = 1;
  g.grp0[0] = Row(200);
  auto table = NewTable();
  CBarGeometry geo;
  geo.LayOutFootingBars(CFootingLabels(), g, table.get());
  ASSERT_EQ(table->OutlineCount, 5);
  EXPECT_EQ(table->Outline[0][2], 1200);
  EXPECT_EQ(table->Outline[0][3], 60);
  EXPECT_EQ(table->Outline[1][0], 1200);
  EXPECT_GT(table->Counts[0], 0);
}

TEST(FootingLayout, ClearLayoutResetsEverything) {
  auto table = std::make_unique<CFootingLayoutTable>();
  std::memset(table.get(), 0x5a, sizeof(CFootingLayoutTable));
  CBarGeometry::ClearLayout(table.get());
  for (int g = 0; g < 64; ++g) {
    EXPECT_EQ(table->Counts[g], 0);
    for (int k = 0; k < 500; ++k) {
      EXPECT_EQ(table->Bars[g][k][3], 0);
      EXPECT_EQ(table->BarEdges[g][k][0], -1);
      EXPECT_EQ(table->BarEdges[g][k][1], -1);
      EXPECT_EQ(table->BarLines[g][k], -1);
    }
  }
  EXPECT_EQ(table->OutlineCount, 0);
  EXPECT_EQ(table->Outline[7][3], 0);
  EXPECT_EQ(table->GridCount, 0);
  EXPECT_EQ(table->Grid[499][1], 0);
  EXPECT_EQ(table->DiagonalCount, 0);
  EXPECT_EQ(table->Diagonals[499][3], 0);
}

// A batch clears one table before every footing: a footing laid out after a larger one leaves
// the table byte for byte as on a table of its own, the larger one's bars gone.
TEST(FootingLayout, ALayoutAfterALargerOneLeavesNothingOfIt) {
  CFootingBarGroup large = Shape(1, {20000, 20000});
  for (int e = 0; e < 8; ++e) large.grp0[e] = large.grp1[e] = Row(100);
  large.CenterPitch = 100;
  large.DiaPiece = 2000;
  CFootingBarGroup small = Rect2400x1200();
  CBarGeometry geo;
  auto reused = NewTable();
  CBarGeometry::ClearLayout(reused.get());
  geo.LayOutFootingBars(CFootingLabels(), large, reused.get());
  const int largeBars = reused->Counts[0];
  CBarGeometry::ClearLayout(reused.get());
  geo.LayOutFootingBars(CFootingLabels(), small, reused.get());
  auto own = NewTable();
  CBarGeometry::ClearLayout(own.get());
  geo.LayOutFootingBars(CFootingLabels(), small, own.get());
  ASSERT_GT(largeBars, own->Counts[0]);
  EXPECT_EQ(std::memcmp(reused->Counts, own->Counts, sizeof own->Counts), 0);
  EXPECT_EQ(std::memcmp(reused->Bars, own->Bars, sizeof own->Bars), 0);
  EXPECT_EQ(std::memcmp(reused->BarEdges, own->BarEdges, sizeof own->BarEdges), 0);
  EXPECT_EQ(std::memcmp(reused->BarLines, own->BarLines, sizeof own->BarLines), 0);
  EXPECT_EQ(std::memcmp(reused->Grid, own->Grid, sizeof own->Grid), 0);
  EXPECT_EQ(std::memcmp(reused->Diagonals, own->Diagonals, sizeof own->Diagonals), 0);
}

}  // namespace
