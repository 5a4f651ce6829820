#include <gtest/gtest.h>

#include <algorithm>

#include "members/beam/tests/girdertestdata.h"

namespace {
using namespace girdertest;

struct PlaceFixture : ::testing::Test {
  CEngineFixture f;
  CGirderCalcInput in = MakeRun();
  CGirderCalcEngine* e = nullptr;
  // One span of 8,000 between 600 mm columns. The later steps leave the pieces of the zones
  // where they were placed (they add pieces and move only the outer ends).
  void Place(const CGirderSectionData& s) {
    f.sections.Sections = {s};
    e = &f.Make();
    SetSpan(in, 0, 8000, s.Mark);
    SetColumn(in, 0, 600);
    SetColumn(in, 1, 600);
    ASSERT_EQ(e->Calculate(&in), 1);
  }
  std::vector<const CBarSegment*> Pieces(int span, int zone, int kind) {
    std::vector<const CBarSegment*> out;
    for (int i = 0; i < e->GetSegmentCount(); ++i) {
      const CBarSegment* s = e->GetSegment(i);
      if (s->m_nSpan == span && s->m_nPosition == zone && s->m_nKind == kind) out.push_back(s);
    }
    std::sort(out.begin(), out.end(), [](auto a, auto b) { return a->m_nBarNumber < b->m_nBarNumber; });
    return out;
  }
};

TEST_F(PlaceFixture, FourBarsAtThirdsOfTheWidth) {
  Place(Section("G1", -1, 400, 700, 4, 0, 2, 0));
  const auto top = Pieces(0, 1, 0);
  ASSERT_EQ(top.size(), 4u);
  // Width between the side covers 320 mm from z = -160.
  const double expected[] = {-160, -160 + 320.0 / 3, -160 + 640.0 / 3, 160};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(top[i]->m_Start.z, expected[i], 1e-9);
    EXPECT_NEAR(top[i]->m_End.z, expected[i], 1e-9);
    EXPECT_DOUBLE_EQ(top[i]->m_Start.y, -50);  // level 0 less the top cover
    EXPECT_EQ(top[i]->m_nDiameter, 25);
  }
  // Zone 1 runs between the zone boundaries.
  EXPECT_DOUBLE_EQ(top[0]->m_Start.x, 2150);
  EXPECT_DOUBLE_EQ(top[0]->m_End.x, 5850);
}

TEST_F(PlaceFixture, TaperedZoneSpacesFromBothLimits) {
  auto s = Section("G1", -1, 400, 700, 4, 0, 4, 0);
  s.SizeX[0] = s.SizeX[2] = 500;  // wider ends: the end zones taper to the centre width
  Place(s);
  const CSpanWork& w = *e->GetSpanWork(0);
  EXPECT_EQ(w.Zone(0)[kZWidth1], 420);
  EXPECT_EQ(w.Zone(0)[kZWidth2], 320);
  const auto bars = Pieces(0, 0, 5);
  ASSERT_EQ(bars.size(), 4u);
  // Spacing 25 + max(37.5, 25) = 62.5 from the left limit for bars 0 and 1, from the right
  // limit for bars 2 and 3; the last one on the limit.
  const double left = -160;
  EXPECT_DOUBLE_EQ(bars[0]->m_Start.z, left);
  EXPECT_DOUBLE_EQ(bars[1]->m_Start.z, left + 62.5);
  EXPECT_DOUBLE_EQ(bars[2]->m_Start.z, left + 420 - 62.5);
  EXPECT_DOUBLE_EQ(bars[3]->m_Start.z, left + 420);
  EXPECT_DOUBLE_EQ(bars[3]->m_End.z, left + 320);
  // The centre zone of a span with tapered ends spaces its bars the same way.
  const auto centre = Pieces(0, 1, 5);
  EXPECT_DOUBLE_EQ(centre[1]->m_Start.z, left + 62.5);
}

TEST_F(PlaceFixture, LayerLevelsAndCounts) {
  auto s = Section("G1", -1, 400, 700, 3, 2, 3, 0);
  s.MainPieceU[0][2] = s.MainPieceU[1][2] = s.MainPieceU[2][2] = 3;  // a third top layer of 3
  Place(s);
  // Second layer 62.5 below the first, the third again 62.5 below (sizes 25).
  EXPECT_DOUBLE_EQ(Pieces(0, 1, 1)[0]->m_Start.y, -50 - 62.5);
  EXPECT_DOUBLE_EQ(Pieces(0, 1, 2)[0]->m_Start.y, -50 - 125);
  EXPECT_TRUE(Pieces(0, 1, 4).empty());  // a layer count of 0 places nothing
  const CSpanWork& w = *e->GetSpanWork(0);
  // Uniform span: stirrups counted once over the clear span, in the centre zone.
  EXPECT_EQ(w.Zone(0)[kZStirrups], 0);
  EXPECT_EQ(w.Zone(1)[kZStirrups], 7400 / 200 + 1);
  EXPECT_EQ(w.Zone(2)[kZStirrups], 0);
  EXPECT_EQ(w.Zone(1)[kZInnerTies], 7400 / 400 + 1);
  EXPECT_EQ(w.Zone(1)[kZWidthTies], 7400 / 1000 + 1);
  // Hanger supports: the third top layer has more than 2 bars.
  EXPECT_EQ(w.Zone(0)[kZHangersUpper], 1850 / 1000 + 1);
  EXPECT_EQ(w.Zone(0)[kZHangersLower], 0);
}

TEST_F(PlaceFixture, StirrupsPerZoneWhenTheSpanIsNotUniform) {
  auto s = Section("G1", -1, 400, 700, 2, 0, 2, 0);
  s.STPPitch[0] = s.STPPitch[2] = 100;
  s.BerrySize[0] = s.BerrySize[1] = s.BerrySize[2] = 9;  // no width ties, no hangers
  Place(s);
  const CSpanWork& w = *e->GetSpanWork(0);
  EXPECT_EQ(w.Zone(0)[kZStirrups], 1850 / 100 + 1);
  EXPECT_EQ(w.Zone(1)[kZStirrups], 3700 / 200 + 1);
  EXPECT_EQ(w.Zone(2)[kZStirrups], 1850 / 100 + 1);
  for (int z = 0; z < 3; ++z) {
    EXPECT_EQ(w.Zone(z)[kZWidthTies], 0);
    EXPECT_EQ(w.Zone(z)[kZHangersUpper], 0);
  }
}

TEST_F(PlaceFixture, BellyBarsLieOnTheSideLimits) {
  Place(Section("G1", -1, 400, 700, 2, 0, 2, 0));
  const auto belly = Pieces(0, 1, 6);
  ASSERT_EQ(belly.size(), 2u);
  EXPECT_DOUBLE_EQ(belly[0]->m_Start.z, -160);
  EXPECT_DOUBLE_EQ(belly[1]->m_Start.z, 160);
  EXPECT_DOUBLE_EQ(belly[0]->m_Start.y, -50 - 300);  // half the inner height
}

TEST_F(PlaceFixture, NarrowerCentrePartFollowsTheAlignmentCode) {
  // Ends 500 wide, centre 400, side offset 200, side cover 40: the end zones lie between -160 and
  // 260. Haunch code % 3 places the centre part: 0 at the side offset, 1 centred on the end
  // part, 2 against the far face; haunch code / 3 nonzero keeps the end zones untapered.
  const struct {
    int haunch;
    int left, right;    // across limits of the centre zone
    int width0End;      // width of zone 0 at its end
    double bar1Start;   // bar 1 of the first bottom layer (4 bars of 25) at the start of zone 0
    double bar0End;     // bar 0 at the end of zone 0
  } cases[] = {
      // Tapered: spacing from the limits; zone 0 meets the centre zone at its left limit.
      {0, -160, 160, 320, -160 + 62.5, -160},
      {1, -110, 210, 320, -160 + 62.5, -110},
      {2, -60, 260, 320, -160 + 62.5, -60},
      {4, -110, 210, 420, -160 + 420.0 / 3, -160},  // no taper: thirds of zone 0's own width
  };
  for (const auto& c : cases) {
    auto s = Section("G1", -1, 400, 700, 4, 0, 4, 0);
    s.SizeX[0] = s.SizeX[2] = 500;
    in.ColumnLines[0].HaunchCode = c.haunch;
    Place(s);
    // The pieces as placed, before the later steps lap and align them.
    e->FreeSegments();
    ASSERT_EQ(e->PlaceBars(), 1);
    const CSpanWork& w = *e->GetSpanWork(0);
    EXPECT_EQ(w.Zone(0)[kZLeft], -160) << c.haunch;
    EXPECT_EQ(w.Zone(0)[kZRight], 260) << c.haunch;
    EXPECT_EQ(w.Zone(1)[kZLeft], c.left) << c.haunch;
    EXPECT_EQ(w.Zone(1)[kZRight], c.right) << c.haunch;
    EXPECT_EQ(w.Zone(0)[kZWidth2], c.width0End) << c.haunch;
    const auto centre = Pieces(0, 1, 5);
    ASSERT_EQ(centre.size(), 4u);
    EXPECT_DOUBLE_EQ(centre[0]->m_Start.z, c.left) << c.haunch;
    EXPECT_DOUBLE_EQ(centre[3]->m_End.z, c.right) << c.haunch;
    const auto end = Pieces(0, 0, 5);
    ASSERT_EQ(end.size(), 4u);
    EXPECT_DOUBLE_EQ(end[1]->m_Start.z, c.bar1Start) << c.haunch;
    EXPECT_DOUBLE_EQ(end[0]->m_End.z, c.bar0End) << c.haunch;
  }
}

TEST_F(PlaceFixture, FoundationGirdersTakeTheirOwnCovers) {
  // Kind 0: covers 50 / 70 / 40 of the foundation-girder group, thirds when its cut rule says so.
  f.setup.FoundationMethod[GirderMethodPos::BLTI0] = 1;
  auto s = Section("G1", -1, 400, 700, 2, 0, 2, 0);
  s.Type = 0;
  Place(s);
  const CSpanWork& w = *e->GetSpanWork(0);
  EXPECT_EQ(w[5], 7400 / 3);
  EXPECT_EQ(w.Zone(1)[kZHeight1], 700 - 50 - 70);
  EXPECT_DOUBLE_EQ(Pieces(0, 1, 0)[0]->m_Start.y, -50);
  EXPECT_DOUBLE_EQ(Pieces(0, 1, 5)[0]->m_Start.y, -700 + 70);
  EXPECT_DOUBLE_EQ(Pieces(0, 1, 6)[0]->m_Start.y, -50 - 290);
}

}  // namespace
