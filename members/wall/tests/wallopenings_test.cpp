// The bars of the openings and the end zones: opening reinforcement by size class, its ends and
// diagonals, caps along the opening edges, and the vertical bars of the two end details.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "members/wall/tests/walltestdata.h"

namespace {
using namespace walltest;
using Seg = std::array<std::int32_t, 4>;

Seg SegOf(const std::int32_t* v) { return {v[0], v[1], v[2], v[3]}; }

// Reinforcement of one bar each: small openings D10, large D13; threshold 1,500.
CWallSectionInput ReinforcedSection() {
  // A main pitch of 0 lays no main bars, so the tables hold what the openings and end zones add.
  CWallSectionInput s = Section(0);
  s.ForceTypeIndex = 2;
  // Even entries are the small class and odd ones the large, so a bar's diameter in the results
  // tells which class was chosen for it.
  for (int i = 0; i < 6; ++i) s.Force[i] = CWallForceInput{1, i % 2 == 0 ? 10 : 13};
  return s;
}

// Keeps the engine with its tables, so a test can set the engine's own records between runs and
// calculate again.
struct Runner {
  std::unique_ptr<CWallBarTables> t = Tables();
  CWallCalcEngine engine;
  Runner() { Configure(engine); }
  // The result refers to the runner's own tables: the next run on the same runner overwrites what
  // an earlier reference shows. Take copies, as OfDirection does, to keep the bars of one run.
  const CWallBarTables& operator()(const CWallInput& wall, const CWallSectionInput& section) {
    engine.Run(wall, section, t.get());
    return *t;
  }
};

// Direction is 0 for vertical, 1 for horizontal and 2 for diagonal bars; size 0 takes every
// diameter. Table order and repeats are kept, so the expected lists also fix the order in which
// the engine writes.
std::vector<Seg> OfDirection(const CWallBarTables& t, int direction, int size = 0) {
  std::vector<Seg> out;
  for (int k = 0; k < t.OpeningCount; ++k)
    if (t.Opening[k].Direction == direction && (size == 0 || t.Opening[k].Size == size))
      out.push_back(SegOf(t.Opening[k].Seg));
  return out;
}

// Comparing with a set of one diameter proves two things: the direction has bars, and none of them
// is of the other class.
std::set<int> SizesOf(const CWallBarTables& t, int direction) {
  std::set<int> sizes;
  for (int k = 0; k < t.OpeningCount; ++k)
    if (t.Opening[k].Direction == direction) sizes.insert(t.Opening[k].Size);
  return sizes;
}

TEST(WallOpeningBars, SizeClass) {
  struct Case {
    const char* name;
    int forceType, height, width;
    int vertical, horizontal, diagonal;
  };
  // Height decides the vertical bars, width the horizontal ones, and the diagonals turn large when
  // either reaches the threshold. So 1,200 high by 1,600 wide against 1,500 gives 10, 13, 13. The
  // threshold itself already counts as large.
  const Case cases[] = {
      {"1,500 high takes the large vertical set", 2, 1500, 600, 13, 10, 13},
      {"1,499 high takes the small", 2, 1499, 600, 10, 10, 10},
      {"1,200 x 1,600: small vertical, large horizontal and diagonal", 2, 1200, 1600, 10, 13, 13},
      {"threshold 1,000", 1, 1000, 600, 13, 10, 13},
      {"threshold 2,000", 3, 1999, 1999, 10, 10, 10},
      {"no threshold: every opening small", 0, 2200, 2200, 10, 10, 10},
  };
  for (const Case& c : cases) {
    // The widest opening, 2,200 from x 1,000, ends at 3,200 and so stays inside this wall.
    CWallInput wall = Wall(4000);
    AddOpening(wall, 1000, 300, c.width, c.height);
    CWallSectionInput s = ReinforcedSection();
    s.ForceTypeIndex = c.forceType;
    Runner run;
    const CWallBarTables& t = run(wall, s);
    EXPECT_EQ(SizesOf(t, 0), std::set<int>{c.vertical}) << c.name;
    EXPECT_EQ(SizesOf(t, 1), std::set<int>{c.horizontal}) << c.name;
    EXPECT_EQ(SizesOf(t, 2), std::set<int>{c.diagonal}) << c.name;
  }
}

TEST(WallOpeningBars, VerticalAndHorizontalBars) {
  struct Case {
    const char* name;
    std::array<int, 5> opening;  // x, y, width, height, mode
    int upper, lower;
    int direction;
    std::vector<Seg> expected;
  };
  // The bars stand 40 outside the opening, but their reach is measured from the opening's edge
  // itself. A window at x 1,000, 600 wide, from 300 to 1,300 high, has bars at 960 and 1,640; with
  // 400 for D10 they run from 300 - 400 = -100 to 1,300 + 400 = 1,700. A dowel stands 30 to the
  // right of its bar. In the case with a side left out, that side's line would be at 100 - 40 =
  // 60.
  const Case cases[] = {
      {"mode 0 window: side bars from -100 and a dowel from -400", {1000, 300, 600, 1000, 0}, 2,
       2, 0,
       {{960, -100, 960, 1700}, {990, -400, 990, 400}, {1640, -100, 1640, 1700},
        {1670, -400, 1670, 400}}},
      {"mode 0 window higher up: no dowels", {1000, 800, 600, 1000, 0}, 2, 2, 0,
       {{960, 400, 960, 2200}, {1640, 400, 1640, 2200}}},
      // 2,100 high takes the large set, D13: anchorage and lap 520.
      {"mode 1 door, lapped at the top", {1000, 0, 800, 2100, 1}, 1, 3, 0,
       {{960, -520, 960, 3520}, {990, -520, 990, 520}, {1840, -520, 1840, 3520},
        {1870, -520, 1870, 520}}},
      {"mode 1 door, stopped at the bottom, anchored into the thin member above",
       {1000, 0, 800, 2100, 1}, 2, 2, 0, {{960, 0, 960, 3320}, {1840, 0, 1840, 3320}}},
      {"other modes: no vertical bars", {1000, 300, 600, 1000, 2}, 2, 2, 0, {}},
      {"a side within the first-bar offset of the end gets none", {100, 800, 600, 1000, 0}, 2, 2,
       0, {{740, 400, 740, 2200}}},
      {"horizontal bars reach beyond the wall end", {2800, 800, 600, 1000, 0}, 2, 2, 1,
       {{2400, 760, 3800, 760}, {2400, 1840, 3800, 1840}}},
      {"a horizontal edge within the first-bar offset gets none", {1000, 0, 600, 2000, 0}, 2, 2,
       1, {{600, 2040, 2000, 2040}}},
  };
  for (const Case& c : cases) {
    CWallInput wall = Wall();
    wall.UpperEstTypeIndex = c.upper;
    wall.LowerEstTypeIndex = c.lower;
    const auto& o = c.opening;
    AddOpening(wall, o[0], o[1], o[2], o[3], o[4]);
    Runner run;
    EXPECT_EQ(OfDirection(run(wall, ReinforcedSection()), c.direction), c.expected) << c.name;
  }
}

// The additional set comes from the engine's section record, each bar and dowel its count
// times.
TEST(WallOpeningBars, AdditionalSet) {
  CWallInput wall = Wall();
  AddOpening(wall, 1000, 300, 600, 1000);
  Runner run;
  // This record belongs to the engine and is separate from the section passed to the run; both lay
  // bars here.
  run.engine.Section.Force[6][0] = 13;  // "[Force100Size]"
  run.engine.Section.Force[6][1] = 2;   // "[Force100Piece]"
  // The opening is below 1,500 both ways, so its ordinary bars are D10 and the filter on 13 leaves
  // the additional set alone. Its reach is 520: 300 - 520 = -220 and 1,300 + 520 = 1,820.
  const auto bars = OfDirection(run(wall, ReinforcedSection()), 0, 13);
  EXPECT_EQ(bars, (std::vector<Seg>{{960, -220, 960, 1820},
                                    {960, -220, 960, 1820},
                                    {990, -520, 990, 520},
                                    {990, -520, 990, 520},
                                    {1640, -220, 1640, 1820},
                                    {1640, -220, 1640, 1820},
                                    {1670, -520, 1670, 520},
                                    {1670, -520, 1670, 520}}));
}

TEST(WallOpeningBars, Diagonals) {
  // Anchorage 400 raised to half of 1,200; each bar 2 x 600 x 0.707106782373095 across.
  CWallInput wall = Wall();
  AddOpening(wall, 1000, 800, 600, 1000);
  Runner run;
  run.engine.Method[kWallDiaForceLimitLength] = 1200;
  // Each bar is centred on a corner 40 outside the opening, and its ends are truncated. At the
  // corner (960, 760) the half length gives 600 x 0.7071 = 424.26, hence 535.7 to 535 and 1,384.26
  // to 1,384.
  EXPECT_EQ(OfDirection(run(wall, ReinforcedSection()), 2),
            (std::vector<Seg>{{535, 1184, 1384, 335},
                              {1215, 335, 2064, 1184},
                              {1215, 2264, 2064, 1415},
                              {535, 1415, 1384, 2264}}));

  // The rule's own factor, not sqrt(2)/2: at this length the two truncate differently.
  run.engine.Method[kWallDiaForceLimitLength] = 55440;
  // Half the length is 27,720. The rule's factor gives just over 19,601, so 960 - 19,601 truncates
  // to -18,641; sqrt(2)/2 gives just under 19,601 and would end at -18,640.
  const auto longBars = OfDirection(run(wall, ReinforcedSection()), 2);
  ASSERT_FALSE(longBars.empty());
  EXPECT_EQ(longBars[0][0], -18641);
  EXPECT_EQ(longBars[0][2], 20561);

  // A door from the floor has no corners below; an opening past the wall's start has its
  // corners moved onto the end.
  CWallInput door = Wall();
  AddOpening(door, 1000, 0, 800, 2100, 1);
  EXPECT_EQ(OfDirection(run(door, ReinforcedSection()), 2).size(), 2u);
  CWallInput atEnd = Wall();
  AddOpening(atEnd, 20, 800, 600, 1000);
  // The engine keeps its method values between runs, so the long limit must be taken back for the
  // plain 400 to apply: 400 x 0.7071 = 282.84. Truncation goes towards zero, so the start is -282,
  // not -283.
  run.engine.Method[kWallDiaForceLimitLength] = 0;
  const auto moved = OfDirection(run(atEnd, ReinforcedSection()), 2);
  ASSERT_EQ(moved.size(), 4u);
  EXPECT_EQ(moved[0], (Seg{-282, 1042, 282, 477}));  // corner (-20, 760) moved to (0, 760)
}

TEST(WallCaps, AlongTheEdges) {
  struct Case {
    const char* name;
    int pitchH, h1, h2, pitchV, v1, v2;
    std::vector<std::array<int, 3>> expected;  // x, y, size
  };
  // Caps start at the corner 40 outside the opening and step while they stay within the far line:
  // 960, 1,160 up to 1,760, as 1,960 would pass 1,840. Each step caps both opposite edges. A
  // second diameter of 0 leaves the first in use throughout. The last case has no caps along the
  // width for want of a first diameter, and none up the sides because the pitch is negative.
  const Case cases[] = {
      {"800 wide at pitch 200: ten caps", 200, 13, 0, 0, 0, 0,
       {{960, 760, 13}, {960, 1840, 13}, {1160, 760, 13}, {1160, 1840, 13}, {1360, 760, 13},
        {1360, 1840, 13}, {1560, 760, 13}, {1560, 1840, 13}, {1760, 760, 13},
        {1760, 1840, 13}}},
      {"alternating diameters on the sides", 0, 0, 0, 500, 10, 13,
       {{960, 760, 10}, {1840, 760, 10}, {960, 1260, 13}, {1840, 1260, 13}, {960, 1760, 10},
        {1840, 1760, 10}}},
      {"no first diameter: no caps", 200, 0, 13, -100, 10, 10, {}},
  };
  for (const Case& c : cases) {
    CWallInput wall = Wall();
    AddOpening(wall, 1000, 800, 800, 1000);
    AddOpening(wall, 2000, 800, 0, 1000);  // no size: no caps
    CWallSectionInput s = Section(0);
    s.RestFPitchH = c.pitchH, s.RestFSizeH1 = c.h1, s.RestFSizeH2 = c.h2;
    s.RestFPitchV = c.pitchV, s.RestFSizeV1 = c.v1, s.RestFSizeV2 = c.v2;
    Runner run;
    const CWallBarTables& t = run(wall, s);
    std::vector<std::array<int, 3>> caps;
    for (int k = 0; k < t.CapCount; ++k)
      caps.push_back({t.Caps[k].Point[0], t.Caps[k].Point[1], t.Caps[k].Size});
    EXPECT_EQ(caps, c.expected) << c.name;
  }
}

TEST(WallEndZones, Bars) {
  struct Case {
    const char* name;
    int upper, lower;
    std::vector<std::array<int, 6>> left;  // segment, kind, size of the first entries
  };
  // With 400 for D10, a bar bent above rises 160 past 2,800 and turns the remaining 240 sideways,
  // from -260 to -20. Dowels reach 400 to both sides of the wall's foot and top, 12 beside their
  // bar.
  const Case cases[] = {
      {"stopped ends", 2, 2,
       {{-260, 0, -260, 2800, 0, 10}, {-260, 0, -260, 2800, 0, 10},
        {-160, 0, -160, 2800, 0, 10}}},
      {"anchored below, bent above", 0, 0,
       {{-260, -400, -260, 2960, 0, 10}, {-260, 2960, -20, 2960, 2, 10}}},
      {"dowels at both ends", 3, 3,
       {{-260, 0, -260, 2800, 0, 10}, {-248, -400, -248, 400, 1, 10},
        {-248, 2400, -248, 3200, 1, 10}}},
      {"lapped through the member above", 1, 2, {{-260, 0, -260, 3400, 0, 10}}},
  };
  for (const Case& c : cases) {
    CWallInput wall = Wall();
    wall.UpperEstTypeIndex = c.upper;
    wall.LowerEstTypeIndex = c.lower;
    wall.Detail[0] = CWallDetailInput{5, 100, 300, -1, 10};
    wall.Detail[1] = CWallDetailInput{5, 100, 300, 0, 10};
    Runner run;
    const CWallBarTables& t = run(wall, Section(0));
    // Only the leading entries are compared, and this stops the loop from reading entries the run
    // did not write.
    ASSERT_GE(t.EndCount[0], static_cast<int>(c.left.size())) << c.name;
    for (size_t k = 0; k < c.left.size(); ++k) {
      const CWallEndBar& b = t.End[0][k];
      EXPECT_EQ((std::array<int, 6>{b.Seg[0], b.Seg[1], b.Seg[2], b.Seg[3], b.Kind, b.Size}),
                c.left[k])
          << c.name << " " << k;
    }
  }

  // Count 5 at pitch 100: pairs from 40 - w at the left, mirrored at the right.
  CWallInput wall = Wall();
  wall.Detail[0] = CWallDetailInput{5, 100, 300, -1, 10};
  wall.Detail[1] = CWallDetailInput{5, 100, 300, 0, 10};
  Runner run;
  const CWallBarTables& t = run(wall, Section(0));
  ASSERT_EQ(t.EndCount[0], 5);
  ASSERT_EQ(t.EndCount[1], 5);
  // The first line is at 40 - 300 = -260 and its mirror at 3,000 + 260 = 3,260. The odd fifth bar
  // stands alone on the third line.
  const int left[5] = {-260, -260, -160, -160, -60}, right[5] = {3260, 3260, 3160, 3160, 3060};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(t.End[0][k].Seg[0], left[k]);
    EXPECT_EQ(t.End[1][k].Seg[0], right[k]);
  }

  // No grade below -1 and no count: no bars.
  wall.Detail[0].MatrialIndex = -2;
  wall.Detail[1].Piece = 0;
  // This is the same object as t, so the checks on the five bars have to come before this run.
  const CWallBarTables& none = run(wall, Section(0));
  EXPECT_EQ(none.EndCount[0], 0);
  EXPECT_EQ(none.EndCount[1], 0);
}

}  // namespace
