/*
 * Runs the girder engine on small runs of spans and checks where it puts joints on the bars, as
 * marks on bar segments. A test sets options or tables, builds the engine and its input through
 * Spans, and runs Calculate before it reads any segment. Joints are then checked piece by piece
 * through Marked, or along whole chains followed with GetNextIndex. The tests of the dropping
 * passes replace or add marks by hand and call the pass directly, so their result depends on known
 * positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "members/beam/tests/girdertestdata.h"

namespace {
using namespace girdertest;

struct JointFixture : ::testing::Test {
  CEngineFixture f;
  CGirderCalcInput in = MakeRun();
  // Null until Spans runs. Marked reads through it, so it reports on the engine of the latest
  // Spans call.
  CGirderCalcEngine* e = nullptr;

  CGirderCalcEngine& Spans(std::initializer_list<int> lengths, const CGirderSectionData& s) {
    f.sections.Sections = {s};
    e = &f.Make();
    int i = 0;
    for (int len : lengths) SetSpan(in, i++, len, s.Mark);
    // After the span loop i equals the number of spans, so the inclusive bound gives one column
    // more than spans: {8000} gets columns 0 and 1.
    for (int c = 0; c <= i; ++c) SetColumn(in, c, 600);
    return *e;
  }
  // Every marked piece in index order.
  std::vector<const CBarSegment*> Marked() {
    std::vector<const CBarSegment*> out;
    for (int i = 0; i < e->GetSegmentCount(); ++i)
      if (e->GetSegment(i)->m_bHasMarks) out.push_back(e->GetSegment(i));
    return out;
  }
};

TEST_F(JointFixture, LapJointOfA25mmBar) {
  auto& eng = Spans({8000}, Section("G1", -1, 400, 700, 2, 0, 2, 0));
  ASSERT_EQ(eng.Calculate(&in), 1);
  const auto marked = Marked();
  ASSERT_FALSE(marked.empty());
  for (const CBarSegment* s : marked) {
    if (s->m_nKind == 6) continue;
    EXPECT_EQ(s->m_nMarkTag, 0);
    // An ASSERT, because the distance check below reads the second mark.
    ASSERT_EQ(s->m_nMarkCount, 2);
    // 40 (main value) x 25 mm: the lap point lies 1,000 mm back toward the piece's start.
    EXPECT_DOUBLE_EQ(s->m_Marks[0].x - s->m_Marks[1].x, 1000);
  }
}

TEST_F(JointFixture, PressureWeldedBarsHaveOnePointAndNoLap) {
  auto general = General();
  general[kJointStatus] = 1;
  general[kJointSize] = 19;
  general[kJointPart00 + 3] = 1;  // girder main bars
  // The bars are 22 mm, above the welding size of 19 set in the general settings, so they come out
  // welded.
  auto& eng = Spans({8000}, Section("G1", -1, 400, 700, 2, 0, 2, 0, 22));
  eng.PrepareGeneralSettings(general);
  EXPECT_EQ(eng.m_GirderSettings[kGWeldSwitch], 1);
  EXPECT_EQ(eng.m_GirderSettings[kGWeldSize], 19);
  // Only the girder part was switched on, so the foundation settings must keep their own switch
  // and size.
  EXPECT_EQ(eng.m_FoundationSettings[kBWeldSwitch], 0);
  EXPECT_EQ(eng.m_FoundationSettings[kBWeldSize], 32);
  ASSERT_EQ(eng.Calculate(&in), 1);
  int welded = 0;
  for (const CBarSegment* s : Marked()) {
    if (s->m_nDiameter != 22) continue;
    EXPECT_EQ(s->m_nMarkTag, 1);
    EXPECT_EQ(s->m_nMarkCount, 1);
    ++welded;
  }
  // Guards against a loop that passes because it met no 22 mm bar.
  EXPECT_GT(welded, 0);
}

TEST_F(JointFixture, ButtJointsFromTheOptionDiameter) {
  f.setup.Options.MainJointMode = 2;
  f.setup.Options.ButtSize = 25;
  auto& eng = Spans({8000}, Section("G1", -1, 400, 700, 2, 0, 2, 0));
  ASSERT_EQ(eng.Calculate(&in), 1);
  for (const CBarSegment* s : Marked()) {
    if (s->m_nKind == 6) continue;
    EXPECT_EQ(s->m_nMarkTag, 2);
    EXPECT_EQ(s->m_nMarkCount, 1);
  }
}

TEST_F(JointFixture, JointsLieOnThe500mmGridOfTheRun) {
  auto& eng = Spans({6000, 7000, 6500}, Section("G1", -1, 400, 700, 4, 2, 4, 0));
  ASSERT_EQ(eng.Calculate(&in), 1);
  int checked = 0;
  // Sets the flags that GetMark reads below; a flagged index is taken as the start of a chain.
  eng.MarkAllSegments();
  for (int h = 0; h < eng.GetSegmentCount(); ++h) {
    if (!eng.GetMark(h) || eng.GetSegment(h)->m_nKind == 6) continue;
    double run = 0;  // from the chain start or the last joint
    for (int j = h; j >= 0; j = eng.GetNextIndex(j)) {
      const CBarSegment* s = eng.GetSegment(j);
      const double len = Distance3D(s->m_Start, s->m_End);
      if (s->m_bHasMarks) {
        // Mark positions count from the start of their own piece, so the lengths passed since the
        // last joint are added. After 2,000 mm without a joint, a mark at 500 lies at 2,500.
        const double at = run + s->m_Marks[0].x;
        // Lap 1,000: half a lap is 500, so the joint sits on the grid itself.
        EXPECT_NEAR(std::fmod(at, 500.0), 0.0, 1e-6) << "chain " << h;
        // The rest of the piece behind the joint begins the next stretch: a 3,000 mm piece marked
        // at 1,200 carries 1,800 on.
        run = len - s->m_Marks[0].x;
        ++checked;
      } else {
        run += len;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

TEST_F(JointFixture, NeighbouringBarsAreStaggered) {
  auto& eng = Spans({8000}, Section("G1", -1, 400, 700, 4, 0, 4, 0));
  ASSERT_EQ(eng.Calculate(&in), 1);
  // Negative start values show, in the assertions after the loop, whether a joint was found for
  // both parities.
  double even = -1, odd = -1;
  for (const CBarSegment* s : Marked()) {
    if (s->m_nKind != 5) continue;
    const double x = s->m_Start.x + s->m_Marks[0].x;
    (s->m_nBarNumber % 2 ? odd : even) = x;
  }
  ASSERT_GE(even, 0);
  ASSERT_GE(odd, 0);
  // The offset is half of the 1,000 mm lap, with the even bars' joint farther along x.
  EXPECT_DOUBLE_EQ(even - odd, 500);
}

TEST_F(JointFixture, CutBarsOverAColumnThatFitAStockLengthKeepNoJoint) {
  // A second top layer only at the supports: over the middle column it runs from the last zone
  // of span 0 into the first zone of span 1 and fits one stock length.
  auto s = Section("G1", -1, 400, 700, 2, 2, 2, 0);
  // The first index is the zone and the second the layer, so the centre zone loses its second
  // layer while both end zones keep two bars.
  s.MainPieceU[1][1] = 0;
  auto& eng = Spans({6000, 6000}, s);
  ASSERT_EQ(eng.Calculate(&in), 1);
  int cut = 0;
  eng.MarkAllSegments();
  for (int h = 0; h < eng.GetSegmentCount(); ++h) {
    if (!eng.GetMark(h) || eng.GetSegment(h)->m_nKind != 1) continue;
    bool twoSpans = false;
    bool marked = false;
    for (int j = h; j >= 0; j = eng.GetNextIndex(j)) {
      twoSpans |= eng.GetSegment(j)->m_nSpan != eng.GetSegment(h)->m_nSpan;
      marked |= eng.GetSegment(j)->m_bHasMarks != 0;
    }
    // Second-layer bars at the outer supports stay within one span and are not the subject here.
    if (!twoSpans) continue;
    ++cut;
    EXPECT_FALSE(marked) << "chain " << h;
  }
  // One chain over the middle column for each of the two second-layer bars.
  EXPECT_EQ(cut, 2);
}

TEST_F(JointFixture, ShortSingleSpanBarsLoseTheirJoints) {
  // Span 3,750 between 600 mm columns: the top bars run 375 + 550 + 3,150 + 550 + 375 = 5,000.
  auto& eng = Spans({3750}, Section("G1", -1, 400, 700, 2, 0, 2, 0));
  const struct {
    int limit;
    bool kept;
  } cases[] = {{4999, true}, {5000, false}, {6000, false}};
  for (const auto& c : cases) {
    // Calculated afresh for each limit, since the previous round changed the marks by hand.
    ASSERT_EQ(eng.Calculate(&in), 1);
    CBarSegment* centre = nullptr;
    for (int i = 0; i < eng.GetSegmentCount(); ++i) {
      CBarSegment* s = eng.GetSegment(i);
      if (s->m_nKind == 0 && s->m_nPosition == 1 && s->m_nBarNumber == 0) centre = s;
    }
    ASSERT_NE(centre, nullptr);
    double total = 0;
    for (int j = eng.FindChainHead(centre->m_nIndex); j >= 0; j = eng.GetNextIndex(j))
      total += Distance3D(eng.GetSegment(j)->m_Start, eng.GetSegment(j)->m_End);
    ASSERT_DOUBLE_EQ(total, 5000);
    centre->AddMarkPoint(1500, 0, 0, 0);
    centre->AddMarkPoint(500, 0, 0, 0);
    // The limit is inclusive: a 5,000 mm bar loses its joint at 5,000 and keeps it at 4,999.
    ASSERT_EQ(eng.DropShortSpanJoints(c.limit), 1);
    EXPECT_EQ(centre->m_bHasMarks != 0, c.kept) << c.limit;
  }
  // The option for single spans: no joint at all in a clear span (7,400) below its length.
  f.setup.Options.SingleSpanJointLimit = 1;
  f.setup.Options.SingleSpanJointLength = 8000;
  auto& e2 = Spans({8000}, Section("G1", -1, 400, 700, 2, 0, 2, 0));
  ASSERT_EQ(e2.Calculate(&in), 1);
  EXPECT_TRUE(Marked().empty());
}

TEST_F(JointFixture, JointsThatTheStockLengthMakesUnnecessary) {
  auto& eng = Spans({8000}, Section("G1", -1, 400, 700, 2, 0, 2, 0));
  // Pieces of top bar 0: zone 0 [300, 2150], centre [2150, 5850], zone 2 [5850, 7700], after
  // an anchorage of 375 + 550.
  const struct {
    int stock;      // longest D25 stock length
    bool leftKept;  // a joint in zone 0 before one in zone 2: 3,700 + 500 + 1,850 + 925 = 6,975
    bool firstOfTwoKept;  // two joints in the centre: 2,500 + 2,775 = 5,275
  } cases[] = {{8500, false, false}, {6500, true, false}, {5000, true, true}};
  // A joint goes when the stretch up to the following joint fits the stock length. Without the
  // left joint that stretch is 6,975 mm, which fits 8,500 but not 6,500; with two joints in the
  // centre it is 5,275, which fits 6,500 but not 5,000.
  for (const auto& c : cases) {
    // Flags run parallel to StockLengths. The 25 mm rows allow lengths up to the case's limit,
    // other diameters allow all of them.
    for (auto& row : f.tables.StockRows)
      for (std::size_t k = 0; k < row.Flags.size(); ++k)
        row.Flags[k] = (row.Diameter != 25 || f.tables.StockLengths[k] <= c.stock) ? 1 : 0;
    ASSERT_EQ(eng.Calculate(&in), 1);
    CBarSegment* piece[3] = {};
    for (int i = 0; i < eng.GetSegmentCount(); ++i) {
      CBarSegment* s = eng.GetSegment(i);
      // Clears every piece, not just the three used, so that calculated joints cannot shorten the
      // stretches.
      s->ClearMarks();
      if (s->m_nKind == 0 && s->m_nBarNumber == 0 && s->m_nPosition >= 0 && s->m_nPosition <= 2)
        piece[s->m_nPosition] = s;
    }
    piece[0]->AddMarkPoint(1000, 0, 0, 0);
    piece[0]->AddMarkPoint(0, 0, 0, 0);
    piece[2]->AddMarkPoint(500, 0, 0, 0);
    // A lap point may be negative: this lap begins 500 mm before the piece, beside its neighbour.
    piece[2]->AddMarkPoint(-500, 0, 0, 0);
    ASSERT_EQ(eng.DropUnneededJoints(), 1);
    EXPECT_EQ(piece[0]->m_bHasMarks != 0, c.leftKept) << c.stock;

    for (int z = 0; z < 3; ++z) piece[z]->ClearMarks();
    // Two laps as consecutive pairs, 500 with -500 and 2,500 with 1,500.
    for (double x : {500.0, -500.0, 2500.0, 1500.0}) piece[1]->AddMarkPoint(x, 0, 0, 0);
    ASSERT_EQ(eng.DropUnneededJoints(), 1);
    EXPECT_EQ(piece[1]->m_nMarkCount, c.firstOfTwoKept ? 4 : 2) << c.stock;
    // When the first lap is dropped the second moves to the front of the marks, so entry 0 reads
    // 2,500.
    EXPECT_DOUBLE_EQ(piece[1]->m_Marks[0].x, c.firstOfTwoKept ? 500 : 2500);
  }
}

TEST_F(JointFixture, StockLengthsComeFromTheCaller) {
  auto& eng = Spans({8000}, Section("G1", -1, 400, 700, 2, 0, 2, 0));
  ASSERT_EQ(eng.Calculate(&in), 1);
  EXPECT_EQ(eng.GradeForDiameter(25), 1003);
  EXPECT_EQ(eng.LongestStock(1003, 25), 8500);
  EXPECT_EQ(eng.LongestStock(1003, 16), 6500);
  EXPECT_EQ(eng.LongestStock(1001, 60), 0);

  // A drawing program's table of 50 lengths: lengths past the 30th take part in the choice.
  f.tables.StockLengths.clear();
  for (int k = 0; k < 50; ++k) f.tables.StockLengths.push_back(3500 + 250 * k);
  for (auto& row : f.tables.StockRows) {
    row.Flags.assign(50, 0);
    // Index 40 gives 3,500 + 250 x 40 = 13,500.
    if (row.Diameter == 25) row.Flags[40] = 1;  // 13,500
  }
  auto& e2 = Spans({8000}, Section("G1", -1, 400, 700, 2, 0, 2, 0));
  ASSERT_EQ(e2.Calculate(&in), 1);
  EXPECT_EQ(e2.LongestStock(1003, 25), 13500);

  // A grade position outside the caller's grades: its fallback code.
  f.tables.MissingGradeCode = 1001;
  auto general = General();
  general[kRangeGrades] = 15;
  e2.PrepareGeneralSettings(general);
  EXPECT_EQ(e2.GradeForDiameter(25), 1001);
}

}  // namespace
