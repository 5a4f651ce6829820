// The slab plan layout: bar positions and kinds per group, strip cuts, shoulder bars, chairs,
// the offset outline, and input that must lay a partial table without reading or writing outside
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <vector>

#include "common/db/sectiontables.h"
#include "common/db/walltables.h"
#include "members/slab/tests/slabtestdata.h"

namespace {
using namespace slabtest;

// One bar position of a group: its coordinate across the bars and its kind.
struct CPosition {
  int at;
  int kind;
  bool operator==(const CPosition&) const = default;
  bool operator<(const CPosition& o) const { return at != o.at ? at < o.at : kind < o.kind; }
};

void PrintTo(const CPosition& p, std::ostream* os) { *os << p.at << "/" << p.kind; }

// The distinct bar positions of group g (outline edges left out), in order. Direction 0 bars run
// along y and are placed along x; direction 1 the other way round.
std::vector<CPosition> Positions(const CSlabBarTable& t, int g) {
  std::set<CPosition> seen;
  const int axis = g / 2;
  for (int k = 0; k < t.Counts[g]; ++k)
    if (t.Kinds[g][k] != CSlabBarTable::kOutline)
      seen.insert({t.Segments[g][k][axis], t.Kinds[g][k]});
  return {seen.begin(), seen.end()};
}

std::unique_ptr<CSlabBarTable> LayOut(const CSlabOutline& outline, const CSlabBarSpec& spec,
                                      int margin = 50, const CSlabMethodValues& method = {}) {
  auto table = NewTable();
  CSlabBarLayout layout(method);
  layout.LayOutBars(outline, spec, table.get(), margin);
  return table;
}

constexpr int F = CSlabBarTable::kFull, E = CSlabBarTable::kEnd, C = CSlabBarTable::kCentre,
              S = CSlabBarTable::kStrip;

std::vector<CPosition> Every(int from, int to, int step, std::initializer_list<int> kinds) {
  std::vector<CPosition> out;
  auto kind = kinds.begin();
  for (int v = from; v <= to; v += step) {
    out.push_back({v, *kind});
    if (++kind == kinds.end()) kind = kinds.begin();
  }
  return out;
}

std::vector<CPosition> Plus(std::vector<CPosition> a, std::vector<CPosition> b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  return a;
}

struct LayoutCase {
  const char* name;
  CSlabOutline outline;
  CSlabBarSpec spec;
  int group;
  std::vector<CPosition> expected;
};

TEST(SlabLayout, BarPositionsPerGroup) {
  const LayoutCase cases[] = {
      // Equal pitches and diameters without strips: full bars from lo + 50 every 200 mm and a
      // closing bar at hi - 50, in both directions.
      {"equal pitches, short", Rect(0, 0, 3000, 2000), Spec(Entry(13, 13, 200),
       Entry(13, 13, 200), {}, 1), 0, Plus(Every(50, 2850, 200, {F}), {{2950, S}})},
      {"equal pitches, long", Rect(0, 0, 3000, 2000), Spec(Entry(13, 13, 200),
       Entry(13, 13, 200), {}, 1), 3, Plus(Every(50, 1850, 200, {F}), {{1950, S}})},
      // End pitch 200, centre pitch 400, one diameter: a bar every 200, full and end in turn,
      // the same near the plan's origin as away from it.
      {"end 200 centre 400", Rect(1000, 1000, 3000, 2000), Spec(Entry(13, 13, 200),
       Entry(13, 13, 400), {}, 1), 0, Plus(Every(1050, 3850, 200, {F, E}), {{3950, S}})},
      {"end 200 centre 400 at the origin", Rect(0, 0, 3000, 2000), Spec(Entry(13, 13, 200),
       Entry(13, 13, 400), {}, 1), 0, Plus(Every(50, 2850, 200, {F, E}), {{2950, S}})},
      // Different diameters: every full position holds an end bar and a centre bar; no closing
      // bar.
      {"different diameters", Rect(1000, 1000, 3000, 2000), Spec(Entry(13, 13, 200),
       Entry(16, 16, 400), {}, 1), 0,
       Plus(Every(1050, 3850, 200, {E}), Every(1450, 3450, 400, {C}))},
      // Strip pitch 0 with strips of 500: nothing in the low strip, the band from lo + w + m
      // to the high strip, beyond it only the closing bar.
      {"strip pitch 0", Rect(0, 0, 4000, 2000), Spec(Entry(13, 13, 200), Entry(13, 13, 200),
       {}, 0), 0, Plus(Every(550, 3350, 200, {F}), {{3950, S}})},
      // All pitches 0: no bar at all.
      {"no pitch", Rect(0, 0, 3000, 2000), Spec(Entry(13, 13, 0), Entry(13, 13, 0), {}, 0), 0,
       {}},
  };
  for (const auto& c : cases) {
    auto t = LayOut(c.outline, c.spec);
    EXPECT_EQ(Positions(*t, c.group), c.expected) << c.name;
  }
}

TEST(SlabLayout, EndAndCentreBarsStopAtTheStripBoundary) {
  // Strips of a quarter of 2000 mm: the cuts lie at y 1500 and 2500.
  auto t = LayOut(Rect(1000, 1000, 3000, 2000),
                  Spec(Entry(13, 13, 200), Entry(16, 16, 400), {}, 1));
  int ends = 0, centres = 0;
  for (int k = 0; k < t->Counts[0]; ++k) {
    const CLaid b = Laid(*t, 0, k);
    if (b.kind == E) {
      ++ends;
      const bool low = b.y1 == 1000;
      EXPECT_EQ(b.y1, low ? 1000 : 2500);
      EXPECT_EQ(b.y2, low ? 1500 : 3000);
      EXPECT_EQ(b.edge1, low ? 0 : CSlabBarTable::kStripCut);
      EXPECT_EQ(b.edge2, low ? CSlabBarTable::kStripCut : 2);
    } else if (b.kind == C) {
      ++centres;
      EXPECT_EQ(b.y1, 1500);
      EXPECT_EQ(b.y2, 2500);
      EXPECT_EQ(b.edge1, CSlabBarTable::kStripCut);
      EXPECT_EQ(b.edge2, CSlabBarTable::kStripCut);
    }
  }
  EXPECT_EQ(ends, 2 * 15);
  EXPECT_EQ(centres, 6);
}

TEST(SlabLayout, ShoulderBarsOnlyInUpperGroupsWithADiameter) {
  CPartSlabRecord section;
  section.Vend = 1;
  for (auto& direction : section.Bar)
    for (auto& layer : direction) {
      layer[0][0] = layer[1][0] = 13;
      layer[0][2] = layer[1][2] = 200;
    }
  section.Force0SholderSize = 16;
  section.Force1SholderSize = 0;
  section.Force0LowerSize = 13;  // a lower force entry has no shoulder bar
  CSlabBarSpec spec;
  MakeSlabBarSpec(section, &spec);
  auto t = LayOut(Rect(0, 0, 3000, 2000), spec);
  for (int g = 0; g < 4; ++g) {
    std::vector<int> shoulders;
    for (int k = 0; k < t->Counts[g]; ++k)
      if (t->Kinds[g][k] == CSlabBarTable::kShoulder) shoulders.push_back(t->Segments[g][k][0]);
    // A quarter of the 2000 mm extent from both ends, whatever the margin or Vend.
    const std::vector<int> expected = g == 0 ? std::vector<int>{500, 2500} : std::vector<int>{};
    EXPECT_EQ(shoulders, expected) << g;
  }
}

TEST(SlabLayout, OutlineEdgesComeLastMovedInByTheMargin) {
  auto t = LayOut(Rect(0, 0, 3000, 2000), Spec(Entry(13, 13, 200), Entry(13, 13, 400),
                                                Entry(10, 10, 300), 0));
  const int expected[4][4] = {
      {50, 50, 2950, 50}, {2950, 50, 2950, 1950}, {2950, 1950, 50, 1950}, {50, 1950, 50, 50}};
  for (int g = 0; g < 4; ++g) {
    const int n = t->Counts[g];
    ASSERT_GT(n, 4);
    for (int k = 0; k < n - 4; ++k) EXPECT_NE(t->Kinds[g][k], CSlabBarTable::kOutline);
    for (int i = 0; i < 4; ++i) {
      const CLaid e = Laid(*t, g, n - 4 + i);
      EXPECT_EQ(e.kind, CSlabBarTable::kOutline);
      EXPECT_EQ(e.barNo, 0);
      EXPECT_EQ(e.edge1, i);
      EXPECT_EQ(e.edge2, i);
      EXPECT_EQ((std::vector<int>{e.x1, e.y1, e.x2, e.y2}),
                std::vector<int>(expected[i], expected[i] + 4));
    }
    EXPECT_EQ(t->BarNos[g][n], -1);
  }
}

// Two consecutive parallel edges have no intersection: their corner is the shared point moved
// by the margin, not a point left unwritten.
TEST(SlabLayout, ParallelEdgesMeetAtTheMovedSharedPoint) {
  auto t = LayOut(Outline({{0, 0}, {1500, 0}, {3000, 0}, {3000, 2000}, {0, 2000}}),
                  Spec(Entry(13, 13, 0), Entry(13, 13, 0), {}, 1));
  ASSERT_EQ(t->Counts[0], 5);
  const CLaid a = Laid(*t, 0, 0), b = Laid(*t, 0, 1);
  EXPECT_EQ((std::vector<int>{a.x1, a.y1, a.x2, a.y2}), (std::vector<int>{50, 50, 1500, 50}));
  EXPECT_EQ((std::vector<int>{b.x1, b.y1, b.x2, b.y2}), (std::vector<int>{1500, 50, 2950, 50}));
}

std::vector<std::pair<int, int>> Points(const CSlabBarTable& t) {
  std::vector<std::pair<int, int>> out;
  for (int k = 0; k < t.PointCount; ++k) out.push_back({t.ExtraPoints[k][0], t.ExtraPoints[k][1]});
  return out;
}

TEST(SlabLayout, ChairsWinOverWidthStops) {
  CSlabBarSpec both = Spec(Entry(13, 13, 200), Entry(13, 13, 200), Entry(13, 13, 200), 1);
  both.ExtraA = {13, 900, 900};
  both.ExtraB = {10, 500, 500};
  CSlabBarSpec chairs = both, stops = both;
  chairs.ExtraB = {};
  stops.ExtraA = {};
  const auto withBoth = Points(*LayOut(Rect(0, 0, 3000, 2000), both));
  EXPECT_FALSE(withBoth.empty());
  EXPECT_EQ(withBoth, Points(*LayOut(Rect(0, 0, 3000, 2000), chairs)));
  EXPECT_NE(withBoth, Points(*LayOut(Rect(0, 0, 3000, 2000), stops)));
  CSlabBarSpec none = both;
  none.ExtraA = none.ExtraB = {};
  EXPECT_EQ(LayOut(Rect(0, 0, 3000, 2000), none)->PointCount, 0);
}

// The chair anchor divides by the short-direction upper end pitch; without that pitch it is the
// half pitch from the outline's low x, never a division by zero.
TEST(SlabLayout, ChairAnchorWithoutEndPitchIsNotSnapped) {
  CSlabBarSpec spec = Spec(Entry(13, 13, 0), Entry(13, 13, 200), {}, 1);
  spec.ExtraA = {13, 900, 600};
  auto t = LayOut(Rect(0, 0, 3000, 2000), spec);
  ASSERT_GT(t->PointCount, 0);
  std::set<int> columns;
  for (auto [x, y] : Points(*t)) columns.insert(x);
  EXPECT_EQ(columns, (std::set<int>{450, 1350, 2250}));
}

TEST(SlabLayout, AGroupStopsAtItsCapacity) {
  // 60 m at a pitch of 10 mm: 6,000 positions for 5,000 segments.
  auto t = LayOut(Rect(0, 0, 60000, 2000), Spec(Entry(13, 13, 10), Entry(13, 13, 10), {}, 1));
  EXPECT_EQ(t->Counts[0], CSlabBarTable::kSegments);
  for (int k = 0; k < CSlabBarTable::kSegments; ++k)
    ASSERT_EQ(t->Kinds[0][k], F) << k;
  EXPECT_EQ(t->Counts[2], 191 + 4);  // the other direction: 190 bars, the closing bar, the outline
}

// A batch lays out every slab in one table: a slab laid out after a larger one leaves the table
// byte for byte as on a table of its own, nothing of the larger one's segments left.
TEST(SlabLayout, ALayoutAfterALargerOneLeavesNothingOfIt) {
  const CSlabBarSpec spec = Spec(Entry(13, 13, 200), Entry(13, 13, 400), {}, 1);
  CSlabBarLayout layout(CSlabMethodValues{});
  auto reused = NewTable();
  layout.LayOutBars(Rect(0, 0, 60000, 9000), Spec(Entry(13, 13, 10), Entry(13, 13, 10), {}, 1),
                    reused.get(), 50);
  const int largeSegments = reused->Counts[0];
  ClearSlabBarTable(reused.get());
  layout.LayOutBars(Rect(1000, 1000, 3000, 2000), spec, reused.get(), 50);
  auto own = LayOut(Rect(1000, 1000, 3000, 2000), spec);
  ASSERT_GT(largeSegments, own->Counts[0]);
  EXPECT_EQ(std::memcmp(reused->Counts, own->Counts, sizeof own->Counts), 0);
  EXPECT_EQ(std::memcmp(reused->Segments, own->Segments, sizeof own->Segments), 0);
  EXPECT_EQ(std::memcmp(reused->BarNos, own->BarNos, sizeof own->BarNos), 0);
  EXPECT_EQ(std::memcmp(reused->Kinds, own->Kinds, sizeof own->Kinds), 0);
  EXPECT_EQ(std::memcmp(reused->EndEdges, own->EndEdges, sizeof own->EndEdges), 0);
}

TEST(SlabLayout, BadOutlinesLayAPartialTable) {
  struct Case {
    const char* name;
    int enable;
    std::vector<int> points;
    int basis;
  };
  const Case cases[] = {
      {"no point", 0, {0, 0, 3000, 0, 3000, 2000, 0, 2000}, 0},
      {"nine points", 9, {0, 0, 500, 0, 1000, 0, 3000, 0, 3000, 2000, 2000, 2000, 1000, 2500,
                          0, 2000}, 3},
      {"repeated points", 4, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, 0},
      {"collinear points", 4, {0, 0, 1000, 0, 2000, 0, 3000, 0}, 1},
      {"two points", 2, {0, 0, 3000, 0}, 0},
      {"base edge beyond", 4, {0, 0, 3000, 0, 3000, 2000, 0, 2000}, 8},
      {"base edge negative", 4, {0, 0, 3000, 0, 3000, 2000, 0, 2000}, -1},
      {"base edge not enabled", 4, {0, 0, 3000, 0, 3000, 2000, 0, 2000}, 6},
  };
  CSlabBarSpec spec = Spec(Entry(13, 16, 200), Entry(13, 13, 400), Entry(10, 10, 300), 0);
  spec.ExtraA = {13, 900, 900};
  spec.Bars[0][3] = Entry(16, 0, 0);
  auto table = NewTable();
  for (const auto& c : cases) {
    CStructSlabRecord r;
    r.EnableNumber = c.enable;
    r.Basis = c.basis;
    std::copy(c.points.begin(), c.points.end(), r.Points);
    CSlabOutline outline;
    MakeSlabOutline(r, &outline);
    ClearSlabBarTable(table.get());
    CSlabBarLayout layout;
    layout.LayOutBars(outline, spec, table.get(), 50);
    for (int g = 0; g < 4; ++g) {
      EXPECT_GE(table->Counts[g], 0) << c.name;
      EXPECT_LE(table->Counts[g], CSlabBarTable::kSegments) << c.name;
    }
    if (c.enable == 0 || c.basis < 0 || c.basis > 7) {
      for (int g = 0; g < 4; ++g) EXPECT_EQ(table->Counts[g], 0) << c.name;
    }
  }
}

// Column-strip bars only, with end and centre entries of different diameters and no end or
// centre pitch: the band lays nothing, and its end must not send the layout back to where the
// band began.
TEST(SlabLayout, AStripOnlySectionEnds) {
  auto t = LayOut(Rect(0, 0, 4000, 2000),
                  Spec(Entry(13, 13, 0), Entry(16, 16, 0), Entry(10, 10, 300), 0));
  const auto positions = Positions(*t, 0);
  ASSERT_FALSE(positions.empty());
  for (size_t k = 1; k < positions.size(); ++k) EXPECT_LT(positions[k - 1].at, positions[k].at);
  for (const auto& p : positions) EXPECT_EQ(p.kind, S);
}

TEST(SlabLayout, FrameTurnsToTheBaseEdge) {
  // Base edge Ｂ runs along +y in plan: bars of direction 0 are spaced along y.
  auto t = LayOut(Rect(0, 0, 3000, 2000, 1), Spec(Entry(13, 13, 200), Entry(13, 13, 200), {}, 1));
  std::set<int> ys;
  for (int k = 0; k < t->Counts[0]; ++k)
    if (t->Kinds[0][k] == F) {
      EXPECT_EQ(t->Segments[0][k][1], t->Segments[0][k][3]);
      ys.insert(t->Segments[0][k][1]);
    }
  EXPECT_EQ(*ys.begin(), 50);
  EXPECT_EQ(ys.size(), 10u);
}

TEST(SlabLayout, MethodValuesFromTheSettingsBlock) {
  CMethodSlabBlock block{};
  for (int i = 0; i < 30; ++i) block[i] = 100 + i;
  const CSlabMethodValues v = MakeSlabMethodValues(block);
  const CSlabMethodSet plain{118, 119, 120, 121, 124, 125, 126, 127};
  const CSlabMethodSet base{100, 101, 102, 103, 108, 109, 110, 111};
  for (const auto& [got, want] : {std::pair{v.ForType(0), plain}, std::pair{v.ForType(1), base},
                                  std::pair{v.ForType(3), plain}}) {
    EXPECT_EQ(got.ShortAssIndex, want.ShortAssIndex);
    EXPECT_EQ(got.LongAssIndex, want.LongAssIndex);
    EXPECT_EQ(got.ShortAssLength, want.ShortAssLength);
    EXPECT_EQ(got.LongAssLength, want.LongAssLength);
    EXPECT_EQ(got.CenterTopD, want.CenterTopD);
    EXPECT_EQ(got.CenterTopM, want.CenterTopM);
    EXPECT_EQ(got.SideTopD, want.SideTopD);
    EXPECT_EQ(got.SideTopM, want.SideTopM);
  }
}

}  // namespace
