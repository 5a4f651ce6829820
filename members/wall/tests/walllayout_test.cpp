// The layout pass of the wall bar engine: main bars at their pitch, the line-crossing rule with
// openings, top-bar bands and width stops.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "members/wall/tests/walltestdata.h"

namespace {
using namespace walltest;
using Seg = std::array<std::int32_t, 4>;

std::vector<Seg> Segments(const CWallBarEntry* entries, int count) {
  std::vector<Seg> out;
  for (int k = 0; k < count; ++k)
    out.push_back({entries[k].Seg[0], entries[k].Seg[1], entries[k].Seg[2], entries[k].Seg[3]});
  return out;
}

std::vector<Seg> Layout(const CWallInput& wall, const CWallSectionInput& section, int group,
                        int verticalPosition = 100, bool top = false) {
  CWallCalcEngine engine;
  Configure(engine, verticalPosition);
  auto t = Tables();
  engine.LayoutBars(wall, section, t.get());
  return top ? Segments(t->Top[group], t->TopCount[group])
             : Segments(t->Main[group], t->MainCount[group]);
}

// Bars from VerticalPosition at the pitch and one exactly at L - VerticalPosition, each across
// the whole clear height; numbered in order. Horizontal bars likewise up the height.
TEST(WallLayout, MainBarsAtPitchWithTheLastAtTheEnd) {
  CWallCalcEngine engine;
  Configure(engine, 100, 50);
  auto t = Tables();
  engine.LayoutBars(Wall(3050), Section(200), t.get());
  for (int g = 0; g < 2; ++g) {
    ASSERT_EQ(t->MainCount[g], 16) << g;
    for (int k = 0; k < 15; ++k) {
      EXPECT_EQ(Segments(&t->Main[g][k], 1)[0], (Seg{100 + 200 * k, 0, 100 + 200 * k, 2800}));
      EXPECT_EQ(t->Main[g][k].Position, k);
      EXPECT_EQ(t->Main[g][k].Kind, 0);
      EXPECT_EQ(t->Main[g][k].Size, 0);
    }
    EXPECT_EQ(Segments(&t->Main[g][15], 1)[0], (Seg{2950, 0, 2950, 2800}));
  }
  for (int g = 2; g < 4; ++g) {
    ASSERT_EQ(t->MainCount[g], 15) << g;  // 50, 250 .. 2650, then 2750
    EXPECT_EQ(Segments(&t->Main[g][0], 1)[0], (Seg{0, 50, 3050, 50}));
    EXPECT_EQ(Segments(&t->Main[g][13], 1)[0], (Seg{0, 2650, 3050, 2650}));
    EXPECT_EQ(Segments(&t->Main[g][14], 1)[0], (Seg{0, 2750, 3050, 2750}));
  }
}

// Where the run starts and ends: the end details push the first and last vertical bar inward.
TEST(WallLayout, RunStartAndEnd) {
  struct Case {
    const char* name;
    int span, verticalPosition, pitch;
    int detailPiece, detailPitch, detailThickness;
    std::vector<int> xs;
  };
  const Case cases[] = {
      {"start equals end: one bar", 3000, 1500, 200, 0, 0, 0, {1500}},
      {"start beyond end: none", 3000, 1600, 200, 0, 0, 0, {}},
      {"pitch 0: none", 3000, 100, 0, 0, 0, 0, {}},
      // Six detail bars over two layers: three a face at 300 reach 600 > 360 - 40, so the run
      // keeps 600 - 360 = 240 further from each end.
      {"end details move the run", 1500, 100, 300, 6, 300, 360, {340, 640, 940, 1160}},
      // 600 does not exceed 700 - 40: no extra offset.
      {"a wide end zone keeps the run", 900, 100, 300, 6, 300, 700, {100, 400, 700, 800}},
  };
  for (const Case& c : cases) {
    CWallInput wall = Wall(c.span);
    for (CWallDetailInput& d : wall.Detail) d = CWallDetailInput{c.detailPiece, c.detailPitch,
                                                                  c.detailThickness, 0, 10};
    std::vector<Seg> expected;
    for (int x : c.xs) expected.push_back({x, 0, x, 2800});
    EXPECT_EQ(Layout(wall, Section(c.pitch), 0, c.verticalPosition), expected) << c.name;
  }
}

// Openings cut the bars 40 mm clear of their edges.
TEST(WallLayout, OpeningsCutTheBars) {
  struct Case {
    const char* name;
    std::vector<std::array<int, 5>> openings;  // x, y, width, height, mode
    int x;                                     // a vertical bar's line (pitch 200 from 160)
    std::vector<Seg> bars;
  };
  const Case cases[] = {
      {"a window splits the bar", {{1000, 800, 600, 1000, 0}}, 1160,
       {{1160, 0, 1160, 760}, {1160, 1840, 1160, 2800}}},
      {"a line 40 mm left of the window is not cut", {{1000, 800, 600, 1000, 0}}, 960,
       {{960, 0, 960, 2800}}},
      {"overlapping openings cut one gap", {{1000, 800, 600, 1000, 0}, {1200, 1500, 600, 900, 0}},
       1360, {{1360, 0, 1360, 760}, {1360, 2440, 1360, 2800}}},
      {"an opening 0 wide is ignored", {{1100, 800, 0, 1000, 0}}, 1160, {{1160, 0, 1160, 2800}}},
      {"an opening 0 high is ignored", {{1000, 800, 600, 0, 0}}, 1160, {{1160, 0, 1160, 2800}}},
      {"a door from the floor leaves the top", {{1000, 0, 800, 2100, 1}}, 1160,
       {{1160, 2140, 1160, 2800}}},
      {"a storey-high door cuts the bar away", {{1000, 0, 800, 2800, 1}}, 1160, {}},
  };
  for (const Case& c : cases) {
    CWallInput wall = Wall();
    for (const auto& o : c.openings) AddOpening(wall, o[0], o[1], o[2], o[3], o[4]);
    std::vector<Seg> at;
    for (const Seg& s : Layout(wall, Section(200), 0, 160))
      if (s[0] == c.x) at.push_back(s);
    EXPECT_EQ(at, c.bars) << c.name;
  }
}

// The crossing rule itself: outline weights -2/+2, openings +1/-1, at most 42 crossings.
TEST(WallLayout, CrossWallLine) {
  const double outline[4][2] = {{0, 0}, {3000, 0}, {3000, 2800}, {0, 2800}};
  CWallOpeningEntry openings[2] = {{600, 1000, 1000, 800, 0}, {0, 500, 1200, 300, 0}};
  std::int32_t values[CWallCalcEngine::kMaxCrossings], weights[CWallCalcEngine::kMaxCrossings];
  int n = CWallCalcEngine::CrossWallLine(outline, 4, openings, 2, 1200.5, 0, values, weights);
  ASSERT_EQ(n, 4);
  EXPECT_EQ((std::vector<int>(values, values + 4)), (std::vector<int>{0, 2800, 800, 1800}));
  EXPECT_EQ((std::vector<int>(weights, weights + 4)), (std::vector<int>{-2, 2, 1, -1}));
  // An opening edge exactly on the line does not count.
  EXPECT_EQ(CWallCalcEngine::CrossWallLine(outline, 4, openings, 2, 1000, 0, values, weights), 2);

  // Twenty thin openings and a comb-shaped outline give more than 42 crossings: the excess is
  // dropped without writing past the lists.
  const double comb[10][2] = {{0, 0},     {3000, 0},   {3000, 500},  {100, 500},  {100, 1000},
                              {3000, 1000}, {3000, 1500}, {100, 1500}, {100, 2800}, {0, 2800}};
  CWallOpeningEntry many[kWallOpenings];
  for (int i = 0; i < kWallOpenings; ++i) many[i] = {1000, 40, 500, 50 + 130 * i, 0};
  n = CWallCalcEngine::CrossWallLine(comb, 10, many, kWallOpenings, 1000, 0, values, weights);
  EXPECT_EQ(n, CWallCalcEngine::kMaxCrossings);
  std::int32_t segments[CWallCalcEngine::kMaxCrossings / 2][4];
  const int m = CWallCalcEngine::LineSegments(comb, 10, many, kWallOpenings, 1000, 0, segments);
  EXPECT_GT(m, 0);
  EXPECT_LE(m, CWallCalcEngine::kMaxCrossings / 2);
  for (int k = 0; k < m; ++k) EXPECT_LT(segments[k][1], segments[k][3]);
}

// Top bars: the band by range type, positions from half a pitch.
TEST(WallLayout, TopBarBands) {
  struct Case {
    const char* name;
    int group, entry, type, length, pitch;
    Seg first;
    int count;
  };
  const Case cases[] = {
      {"vertical bottom band, type 3, 600", 0, 0, 3, 600, 300, {150, 0, 150, 600}, 10},
      {"vertical bottom band, type 0: half of 2,800", 0, 0, 0, 0, 300, {150, 0, 150, 1400}, 10},
      {"vertical top band, type 1: a third", 1, 3, 1, 0, 500, {250, 1867, 250, 2800}, 6},
      {"horizontal end bands, type 2: a quarter of 3,000", 2, 0, 2, 0, 1000, {0, 500, 750, 500},
       6},
      {"horizontal middle band, type 3, 1,000", 3, 3, 3, 1000, 1000, {1000, 500, 2000, 500}, 3},
  };
  for (const Case& c : cases) {
    CWallSectionInput s = Section(0);
    CWallTopInput& top = c.group < 2 ? s.TopVertical[c.entry] : s.TopHorizon[c.entry];
    top = CWallTopInput{13, c.pitch, c.type, c.length};
    const std::vector<Seg> bars = Layout(Wall(), s, c.group, 100, true);
    ASSERT_EQ(static_cast<int>(bars.size()), c.count) << c.name;
    EXPECT_EQ(bars[0], c.first) << c.name;
  }

  // An unknown range type keeps the previous entry's range.
  CWallSectionInput s = Section(0);
  s.TopVertical[0] = CWallTopInput{13, 0, 3, 700};
  s.TopVertical[1] = CWallTopInput{13, 1000, 9, 0};
  const std::vector<Seg> bars = Layout(Wall(), s, 0, 100, true);
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars[0], (Seg{500, 2100, 500, 2800}));
}

// Width stops on a grid of whole vertical inner pitches, never inside an opening; a vertical
// inner pitch of 0 places none.
TEST(WallLayout, WidthStops) {
  CWallCalcEngine engine;
  Configure(engine);
  CWallSectionInput s = Section(200);
  s.RSize = 10, s.RHPitch = 700, s.RVPitch = 600;
  CWallInput wall = Wall();
  AddOpening(wall, 1000, 800, 600, 1000);
  auto t = Tables();
  engine.LayoutBars(wall, s, t.get());
  ASSERT_GT(t->WidthStopCount, 0);
  for (int k = 0; k < t->WidthStopCount; ++k) {
    const int x = t->WidthStops[k][0], y = t->WidthStops[k][1];
    // 700 rounded down to whole pitches of 200, from 500 rounded down likewise.
    EXPECT_EQ((x - 400) % 600, 0) << x;
    EXPECT_FALSE(x > 960 && x < 1640 && y > 760 && y < 1840) << x << ", " << y;
  }
  s.VerInner.Pitch = 0;
  engine.LayoutBars(wall, s, t.get());
  EXPECT_EQ(t->WidthStopCount, 0);
}

// The tables are emptied only as far as the last wall wrote them: a small wall laid out after one
// that filled every list leaves tables identical, byte for byte, to the small wall's on fresh
// tables, whether the lists are emptied by a clear or by the layout starting them anew.
TEST(WallLayout, ALayoutAfterALargerOneLeavesNothingOfIt) {
  CWallInput large = Wall(20000);
  CWallSectionInput largeSection = Section(5);
  largeSection.TopVertical[0] = {13, 3, 0, 0};
  largeSection.RSize = 10, largeSection.RHPitch = 50, largeSection.RVPitch = 50;
  largeSection.RestFPitchH = largeSection.RestFPitchV = 1;
  largeSection.RestFSizeH1 = largeSection.RestFSizeV1 = 10;
  largeSection.ForceTypeIndex = 2;
  for (int i = 0; i < 6; ++i) largeSection.Force[i] = CWallForceInput{3, 13};
  for (int i = 0; i < 8; ++i) AddOpening(large, 1000 + 2200 * i, 500, 1500, 1500);
  large.Detail[0] = {5000, 1, 200, 0, 13};
  large.Detail[1] = {5000, 1, 200, 0, 13};

  CWallInput small = Wall(3000);
  AddOpening(small, 1000, 800, 900, 900);
  small.Detail[0] = {3, 100, 200, 0, 13};
  CWallSectionInput smallSection = Section(200);
  smallSection.TopHorizon[1] = {10, 2, 0, 0};
  smallSection.RSize = 10, smallSection.RHPitch = 400, smallSection.RVPitch = 400;
  smallSection.RestFSizeH1 = smallSection.RestFSizeV1 = 10;
  smallSection.RestFPitchH = smallSection.RestFPitchV = 300;
  smallSection.ForceTypeIndex = 2;
  for (int i = 0; i < 6; ++i) smallSection.Force[i] = CWallForceInput{1, 10};

  CWallCalcEngine engine;
  Configure(engine);
  auto own = Tables();
  engine.Run(small, smallSection, own.get());
  ASSERT_GT(own->OpeningCount, 0);
  ASSERT_GT(own->CapCount, 0);
  ASSERT_GT(own->EndCount[0], 0);
  ASSERT_GT(own->WidthStopCount, 0);

  const struct {
    const char* name;
    bool clear;  // false: the layout alone starts every list anew
  } cases[] = {{"cleared between", true}, {"laid out over", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reused = Tables();
    engine.Run(large, largeSection, reused.get());
    ASSERT_EQ(reused->MainCount[0], CWallBarTables::kBars);
    ASSERT_GT(reused->OpeningCount, own->OpeningCount);
    ASSERT_GT(reused->CapCount, own->CapCount);
    ASSERT_GT(reused->EndCount[1], 0);
    ASSERT_GT(reused->WidthStopCount, own->WidthStopCount);
    if (c.clear) {
      engine.Run(small, smallSection, reused.get());
    } else {
      engine.LayoutBars(small, smallSection, reused.get());
      engine.ApplyAnchorage(small, smallSection, reused.get());
    }
    EXPECT_EQ(std::memcmp(reused.get(), own.get(), sizeof(CWallBarTables)), 0);
  }
}

}  // namespace
