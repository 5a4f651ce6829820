#include <gtest/gtest.h>

#include <cmath>

#include "members/beam/tests/girdertestdata.h"

namespace {
using namespace girdertest;

struct RunFixture : ::testing::Test {
  CEngineFixture f;
  CGirderCalcInput in = MakeRun();
  CGirderCalcEngine* e = nullptr;

  // Spans of the given lengths between columns of the given size, all of section G1.
  CGirderCalcEngine& Spans(std::initializer_list<int> lengths, int column = 600) {
    if (f.sections.Sections.empty()) f.sections.Sections.push_back(Section("G1", -1, 400, 700, 4, 0, 4, 0));
    e = &f.Make();
    int i = 0;
    for (int len : lengths) SetSpan(in, i++, len, "G1");
    for (int c = 0; c <= i; ++c) SetColumn(in, c, column);
    return *e;
  }
  // The chain through segment i, head to tail.
  std::vector<const CBarSegment*> ChainOf(int i) {
    std::vector<const CBarSegment*> out;
    for (int j = e->FindChainHead(i); j >= 0; j = e->GetNextIndex(j)) out.push_back(e->GetSegment(j));
    return out;
  }
  const CBarSegment* Piece(int span, int zone, int kind, int bar) {
    for (int i = 0; i < e->GetSegmentCount(); ++i) {
      const CBarSegment* s = e->GetSegment(i);
      if (s->m_nSpan == span && s->m_nPosition == zone && s->m_nKind == kind && s->m_nBarNumber == bar) return s;
    }
    return nullptr;
  }
  static double Len(const CBarSegment* s) { return Distance3D(s->m_Start, s->m_End); }
};

TEST_F(RunFixture, LinkLimits) {
  // Zone limit: 4 bars in a part of width 400 next to 3 bars in one of width 400.
  auto s = Section("G1", -1, 400, 700, 4, 0, 4, 0);
  s.MainPieceU[1][0] = 3;
  f.sections.Sections = {s};
  auto& eng = Spans({6000});
  ASSERT_EQ(eng.Calculate(&in), 1);
  EXPECT_NEAR(eng.ZoneLinkLimit(0, 0, 0), 400.0 / 3, 1e-9);
  EXPECT_DOUBLE_EQ(eng.ZoneLinkLimit(0, 0, 1), 0);  // no second layer: no link

  const struct {
    int column;
    double limit;
  } columns[] = {{450, 75}, {600, 100}, {900, 100}};
  for (const auto& c : columns) {
    auto& e2 = Spans({6000, 6000}, c.column);
    ASSERT_EQ(e2.Calculate(&in), 1);
    double level = 0, across = 0;
    e2.ColumnLimits(0, level, across);
    EXPECT_DOUBLE_EQ(level, c.limit) << c.column;
    EXPECT_DOUBLE_EQ(across, c.limit) << c.column;
  }
}

TEST_F(RunFixture, PiecesThatMeetAreLinkedWhateverTheirKind) {
  auto& eng = Spans({6000});
  ASSERT_EQ(eng.Calculate(&in), 1);
  // Every placed bar runs from the left anchorage to the right one in one chain.
  for (int bar = 0; bar < 4; ++bar) {
    const auto chain = ChainOf(Piece(0, 1, 0, bar)->m_nIndex);
    ASSERT_EQ(chain.size(), 7u);
    EXPECT_EQ(chain[2]->m_nPosition, 0);
    EXPECT_EQ(chain[3]->m_nPosition, 1);
    EXPECT_EQ(chain[4]->m_nPosition, 2);
  }
}

TEST_F(RunFixture, BarsAcrossAColumnAreBridged) {
  auto& eng = Spans({6000, 6000});
  ASSERT_EQ(eng.Calculate(&in), 1);
  const auto chain = ChainOf(Piece(0, 2, 0, 0)->m_nIndex);
  // anchorage (2), three zones, connector (2), three zones, anchorage (2)
  ASSERT_EQ(chain.size(), 12u);
  EXPECT_EQ(chain[5]->m_nPosition, 3);
  EXPECT_EQ(chain[6]->m_nPosition, -1);
  EXPECT_DOUBLE_EQ(chain[5]->m_End.x, 6000);  // through the middle of the column
  EXPECT_EQ(chain[6]->m_nSpan, 1);
}

TEST_F(RunFixture, SecondLayerContinuesAsTheFirstLayerOfTheNextSpan) {
  // Span 0 has two top layers of size 40 (second layer 40 + 60 = 100 below the first); span 1,
  // 100 lower, only one: its first layer lies exactly where span 0's second layer runs, and
  // 100 below span 0's first layer, which is too far for a link of the first layers.
  auto a = Section("G1", -1, 400, 700, 2, 2, 2, 0, 40);
  auto b = Section("G2", -1, 400, 700, 2, 0, 2, 0, 40);
  f.sections.Sections = {a, b};
  e = &f.Make();
  SetSpan(in, 0, 6000, "G1");
  SetSpan(in, 1, 6000, "G2", -100);
  for (int c = 0; c < 3; ++c) SetColumn(in, c, 600);
  ASSERT_EQ(e->Calculate(&in), 1);
  for (int bar = 0; bar < 2; ++bar) {
    const auto second = ChainOf(Piece(0, 2, 1, bar)->m_nIndex);
    bool reachesSpan1 = false;
    for (const CBarSegment* s : second) reachesSpan1 |= s->m_nSpan == 1 && s->m_nKind == 0 && s->m_nPosition == 0;
    EXPECT_TRUE(reachesSpan1) << bar;
    const auto first = ChainOf(Piece(0, 2, 0, bar)->m_nIndex);
    for (const CBarSegment* s : first) EXPECT_EQ(s->m_nSpan, 0) << "the first layer ends at the column";
  }
}

TEST_F(RunFixture, AnchorageLegOfATopBar) {
  // Leg N = 18 x 25 = 450; side distance 300 leaves a = 300 from the column face at 300 to the
  // anchorage limit at 0 - 300 + 300 = 0... measured from the far face of the left column.
  using namespace GirderMethodPos;
  f.setup.GirderMethod[GSALD0] = 18;
  f.setup.GirderMethod[GSRL0] = 300;
  f.setup.GirderMethod[GGEUI0] = 2;  // 25 d = 625 <= N + a
  auto& eng = Spans({6000});
  ASSERT_EQ(eng.Calculate(&in), 1);
  const auto chain = ChainOf(Piece(0, 0, 0, 0)->m_nIndex);
  ASSERT_GE(chain.size(), 3u);
  EXPECT_DOUBLE_EQ(Len(chain[0]), 450);  // the leg
  EXPECT_DOUBLE_EQ(chain[0]->m_Start.y, chain[0]->m_End.y - 450);  // pointing down
  EXPECT_DOUBLE_EQ(chain[0]->m_Start.x, 0);
  EXPECT_DOUBLE_EQ(Len(chain[1]), 300);  // horizontal to the anchorage limit
}

TEST_F(RunFixture, ShortAnchorageIsLengthenedToTheHookLength) {
  // N = 15 d = 375, a = 550: 925 < 40 d = 1000 (hook value L1), so the leg becomes 1000 - 550.
  using namespace GirderMethodPos;
  f.setup.GirderMethod[GGEUI0] = 0;
  auto& eng = Spans({6000});
  ASSERT_EQ(eng.Calculate(&in), 1);
  const auto chain = ChainOf(Piece(0, 0, 0, 0)->m_nIndex);
  EXPECT_DOUBLE_EQ(Len(chain[0]), 450);
}

TEST_F(RunFixture, NoAnchorsExceptAtInnerEnds) {
  f.setup.Options.AnchorMode = 1;
  f.setup.Options.AnchorExceptInner = 1;
  auto& eng = Spans({6000, 6000});
  in.Spans[1].Level = -300;  // the bars do not continue across the column
  ASSERT_EQ(eng.Calculate(&in), 1);
  const auto left = ChainOf(Piece(0, 0, 0, 0)->m_nIndex);
  const auto right = ChainOf(Piece(1, 0, 0, 0)->m_nIndex);
  EXPECT_DOUBLE_EQ(Len(left.front()), 0);   // outer end of the girder
  EXPECT_DOUBLE_EQ(Len(left.back()), 375);  // inner end keeps its leg
  EXPECT_DOUBLE_EQ(Len(right.front()), 375);
  EXPECT_DOUBLE_EQ(Len(right.back()), 0);
}

TEST_F(RunFixture, BottomLegsPointUpForFoundationGirders) {
  for (int type : {0, 2}) {
    auto s = Section("G1", -1, 400, 700, 4, 0, 4, 0);
    s.Type = type;
    f.sections.Sections = {s};
    auto& eng = Spans({6000});
    ASSERT_EQ(eng.Calculate(&in), 1);
    const auto chain = ChainOf(Piece(0, 0, 5, 0)->m_nIndex);
    const CBarSegment* leg = chain.front();
    ASSERT_GT(Len(leg), 0);
    if (type == 0) {
      EXPECT_GT(leg->m_Start.y, leg->m_End.y) << "foundation girder: the leg comes down to the bar";
    } else {
      EXPECT_LT(leg->m_Start.y, leg->m_End.y) << "girder: the leg goes down from the bar";
    }
  }
}

TEST_F(RunFixture, ChainsAreAlignedAcrossInPlan) {
  auto& eng = Spans({6000});
  ASSERT_EQ(eng.Calculate(&in), 1);
  const CPoint3 pts[4] = {{0, 0, 40}, {100, 0, 40}, {100, 0, 60}, {200, 0, 60}};
  const int first = eng.AddChain(2, pts, 0);
  eng.GetSegment(first)->m_nPosition = 0;
  eng.GetSegment(first + 1)->m_nPosition = 1;
  ASSERT_EQ(eng.AlignChainsAcross(), 1);
  for (int j : {first, first + 1}) {
    EXPECT_DOUBLE_EQ(eng.GetSegment(j)->m_Start.z, 50);
    EXPECT_DOUBLE_EQ(eng.GetSegment(j)->m_End.z, 50);
  }
}

TEST_F(RunFixture, EndAdjustmentTable) {
  // Three spans of 6,000 between 600 mm columns: clear span C = 5,400. Cut extensions before
  // adjustment: Ec = 20 d = 500, Ee = 15 d = 375 (d = 25). S subtracts 100 from bar kinds 1..4.
  using namespace GirderMethodPos;
  const struct {
    int type;       // girder kind of the section
    int thirds;     // cut rule: 1 thirds (end mode 3), 0 quarters
    int jointType;  // top joint type (2 gives end mode 2 under quarters)
    int span, zone, kind;
    bool start;
    double ec, ee;
  } cases[] = {
      // m = 2, k = 3: Ec = L5 + Ec - C/6 = 1350 + 500 - 900
      {3, 0, 2, 1, 1, 0, true, 950, 375},
      // m = 0, k = 3: only in the first span (starts) / last span (ends)
      {3, 0, 0, 0, 1, 0, true, 950, 375},
      {3, 0, 0, 1, 1, 0, true, 500, 375},
      {3, 0, 0, 2, 1, 0, false, 950, 375},
      // m = 3, k = 2: Ec = 500 + 1800 - 900, then S
      {2, 1, 0, 1, 1, 0, true, 1400, 375},
      {2, 1, 0, 1, 1, 1, true, 1300, 375},
      {2, 1, 0, 1, 2, 1, true, 500, 275},   // S on Ee for a start in zone 2
      {2, 1, 0, 1, 0, 1, false, 500, 275},  // and for an end in zone 0
      // m = 3, k = 3
      {3, 1, 0, 1, 1, 0, true, 1490, 375},  // not first: 500 + 1800 - 810
      {3, 1, 0, 0, 1, 0, true, 1760, 375},  // first: 500 + 1800 - 540
      {3, 1, 0, 0, 2, 0, true, 500, 195},   // zone 2 not last: 375 - 1800 + 1620
      {3, 1, 0, 2, 2, 0, true, 500, -75},   // zone 2 in the last: 375 + 1350 - 1800
      {3, 1, 0, 0, 0, 0, false, 500, -75},  // end in zone 0 of the first span
      // m = 3, foundation girders with a nonzero end state (no end flags set)
      {0, 1, 0, 1, 1, 0, true, 1490, 375},
      {0, 1, 0, 0, 1, 0, true, 1760, 375},
      {0, 1, 0, 2, 2, 1, true, 500, -175},  // in the last span, then S
      {0, 1, 0, 1, 2, 1, true, 500, 275},   // not in the last span: S only
  };
  for (const auto& c : cases) {
    auto s = Section("G1", -1, 400, 700, 4, 0, 4, 0);
    s.Type = c.type;
    f.sections.Sections = {s};
    f.setup.GirderMethod[GLTI0] = c.thirds;
    f.setup.FoundationMethod[BLTI0] = c.thirds;
    f.setup.GirderMethod[GJUI0] = c.jointType;
    f.setup.FoundationMethod[BST0] = 1;
    f.setup.FoundationMethod[BSTLM0] = 100;
    auto& eng = Spans({6000, 6000, 6000});
    ASSERT_EQ(eng.Calculate(&in), 1);
    CBarSegment seg;
    seg.m_nSpan = static_cast<std::int16_t>(c.span);
    seg.m_nPosition = static_cast<std::int16_t>(c.zone);
    seg.m_nKind = static_cast<std::int16_t>(c.kind);
    seg.m_nDiameter = 25;
    const auto v = eng.EndValues(seg, c.start);
    EXPECT_DOUBLE_EQ(v.Centre, c.ec) << "type " << c.type << " span " << c.span << " zone " << c.zone;
    EXPECT_DOUBLE_EQ(v.End, c.ee) << "type " << c.type << " span " << c.span << " zone " << c.zone;
  }
}

TEST_F(RunFixture, LapsWhereTheSlopeChanges) {
  auto s = Section("G1", -1, 400, 800, 3, 0, 3, 0);
  s.SizeY[0] = s.SizeY[2] = 900;  // deeper ends: the bottom bars rise toward the centre
  f.sections.Sections = {s};
  auto& eng = Spans({7000});
  ASSERT_EQ(eng.Calculate(&in), 1);
  const CBarSegment* sloped = Piece(0, 0, 5, 0);
  const CBarSegment* level = Piece(0, 1, 5, 0);
  ASSERT_NE(sloped->m_End.y, sloped->m_Start.y);
  // The two parts are separate chains, each lapped 40 d = 1,000 mm past the change.
  EXPECT_EQ(sloped->m_nNext >= 0, true);
  const CBarSegment* lapA = eng.GetSegment(sloped->m_nNext);
  EXPECT_NEAR(Len(lapA), 1000, 1e-9);
  EXPECT_TRUE(eng.IsChainTail(lapA->m_nIndex));
  const CBarSegment* lapB = eng.GetSegment(level->m_nPrev);
  EXPECT_NEAR(Len(lapB), 1000, 1e-9);
  EXPECT_TRUE(eng.IsChainHead(lapB->m_nIndex));
  EXPECT_NE(eng.FindChainHead(sloped->m_nIndex), eng.FindChainHead(level->m_nIndex));
}

// Between columns hardly narrower than the span the haunch is cut to the little room there is and
// rises more than it runs: no lap is carried on along it, up through the girder's top. A span
// with room for its haunch still laps where the slope changes.
TEST_F(RunFixture, NoLapRisesOutOfTheGirderWhereTheHaunchHasNoRoom) {
  auto s = Section("G1", -1, 400, 800, 3, 0, 3, 0);
  s.SizeY[0] = s.SizeY[2] = 900;
  f.sections.Sections = {s};
  const struct {
    int span, column;
    bool lapped;
  } cases[] = {{7000, 600, true}, {600, 600, false}, {650, 600, false}, {700, 900, false}};
  for (const auto& c : cases) {
    in = MakeRun();
    auto& eng = Spans({c.span}, c.column);
    ASSERT_EQ(eng.Calculate(&in), 1) << c.span;
    const CBarSegment* sloped = Piece(0, 0, 5, 0);
    ASSERT_NE(sloped, nullptr) << c.span;
    EXPECT_EQ(!eng.IsChainTail(sloped->m_nIndex) &&
                  eng.FindChainHead(sloped->m_nIndex) != eng.FindChainHead(Piece(0, 1, 5, 0)->m_nIndex),
              c.lapped)
        << c.span;
    for (int i = 0; i < eng.GetSegmentCount(); ++i) {
      const CBarSegment* p = eng.GetSegment(i);
      if (p->m_nKind < 0 || p->m_nKind > 5) continue;
      EXPECT_LE(std::max(p->m_Start.y, p->m_End.y), 0) << c.span << " piece " << i;
    }
  }
}

// Whether two pieces' lines in elevation (x, y) cross at a point strictly inside both.
bool CrossInside(const CBarSegment& a, const CBarSegment& b) {
  const double ax = a.m_End.x - a.m_Start.x, ay = a.m_End.y - a.m_Start.y;
  const double bx = b.m_End.x - b.m_Start.x, by = b.m_End.y - b.m_Start.y;
  const double d = ax * by - ay * bx;
  if (std::fabs(d) < 1e-9) return false;
  const double cx = b.m_Start.x - a.m_Start.x, cy = b.m_Start.y - a.m_Start.y;
  const double t = (cx * by - cy * bx) / d, u = (cx * ay - cy * ax) / d;
  return t > 0.01 && t < 0.99 && u > 0.01 && u < 0.99;
}

// A haunch laps where its slope changes only where the lap, carried on 40 d along the slope past
// the haunch's end, stays inside the girder and ends before the middle of the level bar it lies
// beside; otherwise the bottom bars are bent there instead, so that no bottom bar rises above the
// top bars (a 5,600 mm span of 300 x 450, 950 at its ends, with D38: a lap carried on would end
// 565 mm above the haunch's end, 215 above the top bars) and the laps of a short span's two
// haunches never cross one another in one plane (2,100 mm of 300 x 900, 1,200 at its ends, D32).
TEST_F(RunFixture, AHaunchLapsOnlyWhereItsLapStaysInsideTheGirder) {
  const struct {
    int span, depth, endDepth, size;
    bool lapped;
  } cases[] = {{7000, 800, 900, 25, true},    // 100 mm over 1,600: the lap rises 62 mm
               {5600, 450, 950, 38, false},   // 500 over 1,250: 565 mm, past the top bars
               {2550, 450, 750, 29, false},   // 300 over 487: 608 mm
               {2550, 450, 750, 13, true},    // the same with D13: 272 mm, under the top bars
               {2100, 900, 1200, 32, false},  // its laps reach 1,000 mm along a 500 mm level bar
               {1250, 750, 900, 22, false},
               {3500, 900, 1200, 32, false},
               {6000, 900, 1200, 32, true}};
  for (const auto& c : cases) {
    auto s = Section("G1", -1, 400, c.depth, 2, 0, 2, 0, c.size);
    s.SizeY[0] = s.SizeY[2] = c.endDepth;
    f.sections.Sections = {s};
    in = MakeRun();
    auto& eng = Spans({c.span});
    ASSERT_EQ(eng.Calculate(&in), 1) << c.span;
    const CBarSegment* sloped = Piece(0, 0, 5, 0);
    const CBarSegment* level = Piece(0, 1, 5, 0);
    ASSERT_TRUE(sloped && level) << c.span;
    ASSERT_NE(sloped->m_Start.y, sloped->m_End.y) << c.span;
    EXPECT_EQ(eng.FindChainHead(sloped->m_nIndex) != eng.FindChainHead(level->m_nIndex), c.lapped)
        << c.span << " D" << c.size;
    const double topBars = Piece(0, 1, 0, 0)->m_Start.y;
    for (int i = 0; i < eng.GetSegmentCount(); ++i) {
      const CBarSegment* p = eng.GetSegment(i);
      if (p->m_nKind < 3 || p->m_nKind > 5) continue;
      EXPECT_LE(std::max(p->m_Start.y, p->m_End.y), topBars) << c.span << " D" << c.size << " piece " << i;
      // No two sloped bottom pieces in one plane cross each other inside their runs.
      for (int k = i + 1; k < eng.GetSegmentCount(); ++k) {
        const CBarSegment* q = eng.GetSegment(k);
        if (q->m_nKind < 3 || q->m_nKind > 5 || std::fabs(q->m_Start.z - p->m_Start.z) > 1) continue;
        if (p->m_Start.y == p->m_End.y || q->m_Start.y == q->m_End.y) continue;
        EXPECT_FALSE(CrossInside(*p, *q)) << c.span << " D" << c.size << " pieces " << i << ", " << k;
      }
    }
  }
}

TEST_F(RunFixture, PositionLookupsOfTheDrawingProgram) {
  auto& eng = Spans({6000, 7000, 5000});
  ASSERT_EQ(eng.Calculate(&in), 1);
  // Columns of 600 centred: span 0 lies from 300 + 600 = 900 to 6000 + 600 - 300 = 6300 without
  // the inner flag, from 300 to 5700 with it.
  const struct {
    double x;
    int inner;
    int span;
  } cases[] = {{300, 1, 0}, {5700, 1, 0}, {5800, 1, -1}, {6300, 1, 1}, {900, 0, 0},
               {6300, 0, 0}, {6301, 0, -1}, {6900, 0, 1}, {14000, 0, 2}, {-50, 0, 0}, {200, 0, -1}};
  for (const auto& c : cases) EXPECT_EQ(eng.SpanAtX(c.x, c.inner), c.span) << c.x << "/" << c.inner;

  int index = Piece(0, 0, 0, 0)->m_nIndex;
  EXPECT_GE(eng.ChainLengthToX(index, 7000, 1), 0);
  EXPECT_EQ(eng.GetSegment(index)->m_nSpan, 1);
  EXPECT_GE(eng.GetSegment(index)->m_End.x, 7000);
  int far = Piece(0, 0, 0, 0)->m_nIndex;
  EXPECT_EQ(eng.ChainLengthToX(far, 99999, 1), -1);
  int back = Piece(0, 0, 0, 0)->m_nIndex;
  EXPECT_GE(eng.ChainLengthToX(back, 1000, 0), 0);
  EXPECT_LE(eng.GetSegment(back)->m_End.x, 1000);

  CBarSegment sloped;
  sloped.m_Start = {0, 0, 0};
  sloped.m_End = {400, 300, 100};
  const CPoint3 p = eng.PointAtX(sloped, 200);
  EXPECT_DOUBLE_EQ(p.y, 150);
  EXPECT_DOUBLE_EQ(p.z, 50);
  CBarSegment vertical;
  vertical.m_Start = {100, 0, 5};
  vertical.m_End = {100, 300, 5};
  const CPoint3 v = eng.PointAtX(vertical, 100);
  EXPECT_DOUBLE_EQ(v.y, 0);
  EXPECT_DOUBLE_EQ(v.z, 0);
}

TEST_F(RunFixture, FreeTipsOfCantilevers) {
  // A run with a cantilever at either end: the top bars turn down by the inner height
  // (700 - 50 - 50) at the tip, the bottom bars stop the side distance (50) short of it.
  auto& eng = Spans({2000, 6000, 2000});
  SetColumn(in, 0, 0);
  SetColumn(in, 3, 0);
  ASSERT_EQ(eng.Calculate(&in), 1);
  EXPECT_EQ((*eng.GetSpanWork(0))[15], 1);
  EXPECT_EQ((*eng.GetSpanWork(2))[15], 1);
  const auto top = ChainOf(Piece(1, 1, 0, 0)->m_nIndex);
  EXPECT_DOUBLE_EQ(top.front()->m_Start.x, 50);
  EXPECT_DOUBLE_EQ(Len(top.front()), 600);
  EXPECT_LT(top.front()->m_Start.y, top.front()->m_End.y);
  EXPECT_DOUBLE_EQ(top.back()->m_End.x, 10000 - 50);
  EXPECT_DOUBLE_EQ(Len(top.back()), 600);
  EXPECT_LT(top.back()->m_End.y, top.back()->m_Start.y);
  const auto bottom = ChainOf(Piece(1, 1, 5, 0)->m_nIndex);
  EXPECT_DOUBLE_EQ(bottom.front()->m_Start.x, 50);
  EXPECT_EQ(bottom.front()->m_nPosition, 0);
  EXPECT_DOUBLE_EQ(bottom.back()->m_End.x, 10000 - 50);
  EXPECT_EQ(bottom.back()->m_nPosition, 1);
}

}  // namespace
