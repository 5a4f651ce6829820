// Random footings and random lines with fixed seeds: the layout and its primitives must stay
// within every capacity and run clean under the address and undefined-behaviour sanitizers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <numbers>

#include "members/footing/tests/footingtestdata.h"

namespace {
using namespace footingtest;


// Both ends are included: `Uniform(rng, 0, 3)` takes the remainder by 4. `hi` must not be below
// `lo`. The engine's sequence is fixed by the C++ standard while the library's distributions are
// not, so plain remainders keep a seed's numbers the same across libraries.
int Uniform(std::mt19937& rng, int lo, int hi) {
  return lo + int(rng() % unsigned(hi - lo + 1));
}

// A star-shaped counter-clockwise outline of n vertices, snapped to 10 mm.
void RandomOutline(std::mt19937& rng, int n, CFootingBarGroup* g) {
  const int cx = Uniform(rng, 1000, 3000), cy = Uniform(rng, 1000, 3000);
  for (int k = 0; k < 8; ++k) g->PointFlags[k] = k < n ? 1 : 0;
  for (int k = 0; k < n; ++k) {
    // Each vertex stays between 0.15 and 0.85 of its own sector of the circle. Neighbours are
    // therefore at least 0.3 of a sector apart and the angles only rise, which keeps the vertices
    // in counter-clockwise order whatever their radii.
    const double angle = 2 * std::numbers::pi * (k + 0.15 + 0.7 * (rng() % 1000) / 1000.0) / n;
    const double radius = Uniform(rng, 300, 2500);
    // The cast cuts toward zero: 1237.6 becomes 1230 and -1237.6 becomes -1230.
    g->Points[2 * k] = 10 * int((cx + radius * std::cos(angle)) / 10);
    g->Points[2 * k + 1] = 10 * int((cy + radius * std::sin(angle)) / 10);
  }
}

CEdgeBarRow RandomRow(std::mt19937& rng) {
  CEdgeBarRow r;
  // About one row in four is switched off.
  r.Status = rng() % 4 != 0;
  r.StartPos0 = Uniform(rng, -300, 300), r.EndPos0 = Uniform(rng, -300, 300);
  // Pitches of zero and below are included on purpose. One row in eight asks for 600 bars, more
  // than the 500 a group can hold, so that the cut at the capacity is reached.
  r.Pitch0 = Uniform(rng, -50, 600), r.Piece0 = Uniform(rng, 0, 7) == 7 ? 600 : Uniform(rng, 0, 6);
  r.StartPos1 = Uniform(rng, -300, 300), r.EndPos1 = Uniform(rng, -300, 300);
  r.Pitch1 = Uniform(rng, 0, 600), r.Piece1 = Uniform(rng, 0, 6);
  return r;
}

// Four kinds come up equally often: a free outline, a shape built from sizes, a round footing and
// a tiny rectangle. `length` is nonzero only for the second kind, the one that can produce a
// strip.
CFootingBarGroup RandomFooting(std::mt19937& rng, int* length) {
  CFootingBarGroup g;
  const int kind = Uniform(rng, 0, 3);
  *length = 0;
  if (kind == 0) {
    g.TypeIndex = Uniform(rng, 0, 6);
    RandomOutline(rng, Uniform(rng, 3, 8), &g);
  } else if (kind == 1) {
    g.TypeIndex = Uniform(rng, 0, 8);
    // About one size in eleven is zero, which brings in collapsed edges and missing dimensions.
    for (int k = 0; k < 8; ++k) g.Size[k] = Uniform(rng, 0, 10) == 0 ? 0 : Uniform(rng, 50, 3000);
    CFootingOutline o;
    BuildFootingOutline(g.TypeIndex, g.Size, &o);
    for (int k = 0; k < 8; ++k) g.PointFlags[k] = o.PointFlags[k];
    for (int k = 0; k < 16; ++k) g.Points[k] = o.Points[k];
    *length = Uniform(rng, 0, 8000);
  } else if (kind == 2) {
    g.TypeIndex = 7;
    // The range reaches down to diameters of 120 and less, for which no outline is laid.
    g.Size[0] = Uniform(rng, 0, 6000);
  } else {
    // The lines of a tiny outline meet its corners and edges exactly.
    g.TypeIndex = 1;
    // The inner outline lies 60 mm inside each side, so 121 is the smallest size that leaves
    // anything: 121 - 60 - 60 = 1 mm.
    g.Size[0] = Uniform(rng, 121, 400);
    g.Size[1] = Uniform(rng, 121, 400);
    CFootingOutline o;
    BuildFootingOutline(1, g.Size, &o);
    for (int k = 0; k < 8; ++k) g.PointFlags[k] = o.PointFlags[k];
    for (int k = 0; k < 16; ++k) g.Points[k] = o.Points[k];
  }
  for (int e = 0; e < 8; ++e) {
    g.grp0[e] = RandomRow(rng);
    g.grp1[e] = RandomRow(rng);
    g.grp2[e] = RandomRow(rng);
    g.grp3[e] = RandomRow(rng);
  }
  g.SkirtType = Uniform(rng, 0, 1);
  g.SkirtPitch = Uniform(rng, -10, 500);
  g.CenterPitch = Uniform(rng, 0, 2) == 0 ? 0 : Uniform(rng, 100, 800);
  // One footing in four asks for 600 diagonals, again above the table's 500.
  g.DiaPiece = Uniform(rng, 0, 3) == 0 ? 600 : Uniform(rng, 0, 5);
  return g;
}

// A failed `ASSERT` leaves only this function, so the caller has to ask for a fatal failure
// itself.
void CheckTable(const CFootingLayoutTable& t, const char* where) {
  ASSERT_GE(t.OutlineCount, 0) << where;
  ASSERT_LE(t.OutlineCount, CFootingLayoutTable::kOutlineEdges) << where;
  ASSERT_GE(t.GridCount, 0) << where;
  ASSERT_LE(t.GridCount, CFootingLayoutTable::kGridPoints) << where;
  ASSERT_GE(t.DiagonalCount, 0) << where;
  ASSERT_LE(t.DiagonalCount, CFootingLayoutTable::kDiagonals) << where;
  for (int g = 0; g < CFootingLayoutTable::kGroups; ++g) {
    ASSERT_GE(t.Counts[g], 0) << where;
    ASSERT_LE(t.Counts[g], CFootingLayoutTable::kBarsPerGroup) << where;
    // Only the counted bars are checked. Cleared slots hold -1 for edges and line, so these checks
    // also catch a bar that was counted but never given its edges.
    for (int k = 0; k < t.Counts[g]; ++k) {
      ASSERT_GE(t.BarEdges[g][k][0], 0) << where;
      ASSERT_LT(t.BarEdges[g][k][0], 8) << where;
      ASSERT_GE(t.BarEdges[g][k][1], 0) << where;
      ASSERT_LT(t.BarEdges[g][k][1], 8) << where;
      ASSERT_GE(t.BarLines[g][k], 0) << where;
    }
  }
}

TEST(FootingLayoutRandom, FootingsStayWithinCapacities) {
  auto table = NewTable();
  int laidOut = 0, fullGroups = 0;
  for (unsigned seed : {1u, 41u, 2026u}) {
    std::mt19937 rng(seed);
    for (int i = 0; i < 300; ++i) {
      int length = 0;
      const CFootingBarGroup g = RandomFooting(rng, &length);
      CFootingLabels labels;
      labels.Length = length;
      // The table is shared by all 900 footings, so without this the counts of one would carry
      // over into the next.
      CBarGeometry::ClearLayout(table.get());
      CBarGeometry geo;
      geo.LayOutFootingBars(labels, g, table.get());
      const std::string where = "seed " + std::to_string(seed) + " footing " + std::to_string(i);
      CheckTable(*table, where.c_str());
      if (::testing::Test::HasFatalFailure()) return;
      int bars = 0;
      for (int c : table->Counts) {
        bars += c;
        // The comparison adds 1 for each group filled exactly to its capacity.
        fullGroups += c == CFootingLayoutTable::kBarsPerGroup;
      }
      laidOut += bars > 0;
    }
  }
  // The cases reach real layouts and the capacity, not only early refusals.
  EXPECT_GT(laidOut, 450);
  // Without a full group the run would say nothing about the capacity limit.
  EXPECT_GT(fullGroups, 0);
  std::printf("%d of 900 footings laid out, %d full groups\n", laidOut, fullGroups);
}

TEST(FootingLayoutRandom, PrimitivesStayWithinCapacities) {
  std::mt19937 rng(7);
  static std::int32_t flags[30][30];
  for (int i = 0; i < 4000; ++i) {
    // Integer vertices and lines so that lines often pass through vertices and along edges.
    CFootingBarGroup g;
    const int n = Uniform(rng, 3, 8);
    RandomOutline(rng, n, &g);
    double pts[8][2];
    for (int k = 0; k < n; ++k) {
      // Integer division drops to the hundred below in size, 1230 to 1200. The line `c` is also a
      // multiple of 100, so it often meets vertices exactly.
      pts[k][0] = g.Points[2 * k] / 100 * 100;
      pts[k][1] = g.Points[2 * k + 1] / 100 * 100;
    }
    CCrossingList list;
    const int axis = Uniform(rng, 0, 1);
    const double c = 100 * Uniform(rng, 0, 60);
    const int m = CBarGeometry::CrossPolygon(pts, c, axis, g.PointFlags, &list, n);
    // A line that enters a closed outline must also leave it, so the crossings come in pairs, even
    // when the line touches a vertex or runs along an edge.
    ASSERT_EQ(m % 2, 0);
    ASSERT_LE(m, CCrossingList::kPoints);
    for (int k = 0; k < m; ++k) {
      ASSERT_GE(list.Edges[k], 0);
      ASSERT_LT(list.Edges[k], n);
      // `c` is a whole number that a double holds exactly, so equality needs no tolerance.
      ASSERT_EQ(list.Points[k][axis], c);
    }
    // The result is not compared with anything; the call is there for the sanitizers.
    CBarGeometry::PointInPolygon(pts, n, Uniform(rng, -100, 6000), Uniform(rng, -100, 6000));

    for (auto& row : flags)
      for (auto& f : row) f = rng() % 3 == 0;
    // The extra last entry holds the number of pieces, and the entries before it are the pieces.
    std::int32_t out[kSplitMaxPieces + 1];
    // Several ranges start below zero, so the split also has to cope with senseless choices and
    // lengths.
    const int ret = CBarGeometry::SplitBarLength(
        Uniform(rng, 0, 60000), Uniform(rng, 0, 2), Uniform(rng, -3, 9), Uniform(rng, -1, 6),
        Uniform(rng, 0, 8000), Uniform(rng, 0, 8000), Uniform(rng, 0, 50), Uniform(rng, 0, 300),
        Uniform(rng, 0, 300), Uniform(rng, -200, 500), Uniform(rng, -1, 30), flags, out);
    ASSERT_GE(out[kSplitMaxPieces], 0);
    ASSERT_LE(out[kSplitMaxPieces], kSplitMaxPieces);
    // A return value of 0 means no split, and then the piece count must be 0 too.
    if (ret == 0) {
      ASSERT_EQ(out[kSplitMaxPieces], 0);
    }
  }
}

}  // namespace
