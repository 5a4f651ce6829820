// The footing bar passes over a hand-made layout: shapes and lengths of base bars by anchor,
// eccentric ends and hook kind, the split of over-long bars, the skirt processing types, the
// erection, diagonal and hairpin bars, and the stock row the split reads.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "members/footing/footingcalc.h"
#include "members/footing/tests/footingmasters.h"

namespace {

using footingtest::Masters;

// Runs the pass that turns a footing's layout into bar lines and checks the shape codes, lengths
// and piece counts it gives. A test builds a Bars, writes bars, outline edges, diagonals or grid
// points straight into the layout table, fills in the section and method, and then calls Run, so
// the expected values do not depend on how a layout is worked out. All of this must be set before
// Run, which reads it in one go. The last test but five calls LoadStockRow directly, without a
// Bars, because it checks the stock flags behind the splitting.
CSingleBaseRecord BarsRegistration(int multiple = 1) {
  CSingleBaseRecord r;
  r.RcdNo = 1;
  r.Floor = 2;
  r.Mark = "F1";
  r.Multiple = multiple;
  r.BaseInfo = "X1-Y1";
  return r;
}

// Holds everything one run needs. The order of the members matters: masters, method and target are
// handed to calc's constructor and so must be declared, and thus built, before it. Tests change
// method after construction and expect Run to follow the change.
struct Bars {
  CMasterStore masters;
  CBaseMethodRecord method;
  CCalcTargetSettings target;
  CFootingCalc calc;
  CPartBaseRecord section;
  // The argument is the longest stock bar in millimetres, and 0 leaves no stock to cut from.
  // TypeIndex 1 is a rectangle; tests that need a strip set 8, and the triangle test sets 0.
  explicit Bars(int longest = 7500) : masters(Masters(longest)), calc(masters, method, target, "") {
    section.TypeIndex = 1;
  }
  // A bar of group g from (0, 0) to (dx, dy), its ends on edges e1 and e2.
  void AddBar(int g, int dx, int dy, int e1 = 0, int e2 = 2) {
    CFootingLayoutTable& t = *calc.m_Layout;
    // The old count is the free slot and the increment makes the bar part of the group. Nothing
    // checks the table's capacity here, so a test must keep its bars per group within it.
    const int i = t.Counts[g]++;
    t.Bars[g][i][0] = 0, t.Bars[g][i][1] = 0, t.Bars[g][i][2] = dx, t.Bars[g][i][3] = dy;
    t.BarEdges[g][i][0] = e1, t.BarEdges[g][i][1] = e2;
  }
  CProcDataArray Run(const CSingleBaseRecord& reg = BarsRegistration()) {
    CProcDataArray lines;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. The result is 0 even where no line comes out, so tests of empty output pass through
    // here too.
    EXPECT_EQ(calc.GenerateFootingBars(reg, section, lines), 0);
    return lines;
  }
};

std::vector<int> Lengths(const CProcDataRecord& l, int n) {
  return std::vector<int>(l.PartLength, l.PartLength + n);
}

// One bar of diameter d and its expected line. std0 and ecc0 are anchor lengths in bar diameters,
// for a normal and an eccentric end, while std1 is in millimetres: 20 with D13 gives 260, and 300
// in std1 stays 300.
struct BaseCase {
  const char* what;
  int d, hook, std0, std1, ecc0, ecc1;
  bool startEcc, endEcc;
  int code;
  std::vector<int> lengths;  // L1..L5
};

TEST(FootingBaseBars, ShapeAndLengthsByAnchorsEccentricEndsAndHooks) {
  // Hook lengths are multiples of the diameter: for D13, 8 d = 104 at 90°, 6 d = 78 at 135° and 4
  // d = 52 at 180°. The 135° factor depends on the size, D16 giving 6 x 16 = 96 but D19 7 x 19 =
  // 133. The code also decides which position holds the run of 2000, so it is not L1 in every row.
  const BaseCase cases[] = {
      {"no anchor, no hook", 13, 0, 0, 0, 0, 0, false, false, 1001, {2000, 0, 0, 0, 0}},
      {"no anchor, 135° hook", 13, 2, 0, 0, 0, 0, false, false, 3071, {2000, 78, 78, 0, 0}},
      {"no anchor, 90° hook", 13, 1, 0, 0, 0, 0, false, false, 3002, {2000, 104, 104, 0, 0}},
      {"no anchor, 180° hook", 13, 3, 0, 0, 0, 0, false, false, 3051, {2000, 52, 52, 0, 0}},
      {"20 d anchors", 13, 0, 20, 0, 40, 0, false, false, 3002, {2000, 260, 260, 0, 0}},
      {"both ends eccentric", 13, 0, 20, 0, 40, 0, true, true, 3002, {2000, 520, 520, 0, 0}},
      {"both eccentric, no anchor length", 13, 2, 0, 0, 0, 0, true, true, 3071,
       {2000, 78, 78, 0, 0}},
      {"one eccentric end", 13, 0, 20, 0, 40, 0, true, false, 3043, {520, 2000, 260, 0, 0}},
      {"eccentric end, no normal anchor", 13, 0, 0, 0, 40, 0, false, true, 2013,
       {520, 2000, 0, 0, 0}},
      {"eccentric end of length 0", 13, 0, 20, 0, 0, 0, false, true, 2013, {260, 2000, 0, 0, 0}},
      {"anchors and 90° hooks", 13, 1, 20, 0, 40, 0, false, false, 5001,
       {2000, 260, 260, 104, 104}},
      {"eccentric end, 90° hooks", 13, 1, 20, 0, 40, 0, true, false, 5011,
       {2000, 520, 260, 104, 104}},
      {"anchors and 180° hooks", 13, 3, 20, 0, 40, 0, false, false, 5021,
       {2000, 260, 260, 52, 52}},
      {"anchors and 135° hooks", 13, 2, 20, 0, 40, 0, false, false, 5101,
       {260, 2000, 260, 78, 78}},
      {"eccentric end, 135° hooks", 13, 2, 20, 0, 40, 0, true, false, 5031,
       {2000, 520, 260, 52, 52}},
      {"eccentric end, 180° hooks", 13, 3, 20, 0, 40, 0, true, false, 5031,
       {2000, 520, 260, 52, 52}},
      {"millimetre anchors", 13, 0, 0, 300, 0, 0, false, false, 3002, {2000, 300, 300, 0, 0}},
      {"D16 hook allowances", 16, 2, 0, 0, 0, 0, false, false, 3071, {2000, 96, 96, 0, 0}},
      {"D19 hook allowances", 19, 2, 0, 0, 0, 0, false, false, 3071, {2000, 133, 133, 0, 0}},
      {"unknown hook kind", 13, 4, 0, 0, 0, 0, false, false, 1001, {2000, 0, 0, 0, 0}},
  };
  for (const BaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bars b;
    b.section.Details[0][0].Size0 = c.d;
    b.section.AnchTypeIndex = c.hook;
    b.section.AnchStdType0 = c.std0, b.section.AnchStdType1 = c.std1;
    b.section.AnchPartialType0 = c.ecc0, b.section.AnchPartialType1 = c.ecc1;
    CSingleBaseRecord reg = BarsRegistration(3);
    // Anchor is indexed by edge number. AddBar puts the bar's ends on edges 0 and 2 by default, so
    // these two flags make its start and its end eccentric.
    reg.Anchor[0] = c.startEcc;
    reg.Anchor[2] = c.endEcc;
    b.AddBar(CFootingLayoutTable::Group(0, 0, 0, 0), 2000, 0);
    const CProcDataArray lines = b.Run(reg);
    ASSERT_EQ(lines.size(), 1u);
    const CProcDataRecord& l = lines[0];
    EXPECT_EQ(l.TypeCode, c.code);
    EXPECT_EQ(Lengths(l, 5), c.lengths);
    EXPECT_EQ(l.PartName, "ベース筋");
    EXPECT_EQ(l.PartCode, kFootingPartCode);
    EXPECT_EQ(l.FloorIndex, 2);
    EXPECT_EQ(l.Mark, "F1");
    EXPECT_EQ(l.Group, "X1-Y1");
    EXPECT_EQ(l.Piece, 1);
    EXPECT_EQ(l.Multiple, 3);
    // SumPiece is the pieces of one footing times the registration's multiple, here 1 x 3.
    EXPECT_EQ(l.SumPiece, 3);
    EXPECT_EQ(l.SizeCode, b.masters.GetSizeCode(c.d));
    EXPECT_EQ(l.MatrialCode, 1001);
    // The total is the plain sum of the part lengths, with nothing taken off for bends.
    int total = 0;
    for (int v : c.lengths) total += v;
    EXPECT_EQ(l.TotalLength, total);
  }
}

TEST(FootingBaseBars, LengthIsTruncatedAndEqualBarsMerge) {
  Bars b;
  // The diameter must sit where the group looks for it: Group(1, 3, 0, 1) reads
  // Details[1][3].Size1, its last argument choosing between Size0 and Size1.
  b.section.Details[1][3].Size1 = 13;
  const int g = CFootingLayoutTable::Group(1, 3, 0, 1);
  b.AddBar(g, 1000, 35);  // 1000.61 mm
  // The same length turned the other way. Direction plays no part in merging, so both bars end up
  // in one line of two pieces.
  b.AddBar(g, 35, 1000);
  const CProcDataArray lines = b.Run();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].PartLength[0], 1000);
  EXPECT_EQ(lines[0].Piece, 2);
}

TEST(FootingBaseBars, MultipleZeroGivesNoLineFromAnyPass) {
  Bars b;
  b.section.Details[0][0].Size0 = 13;
  b.section.CenterSize = 13, b.section.CenterPitch = 300, b.section.Height = 500;
  b.section.DiaSize = 13;
  b.AddBar(CFootingLayoutTable::Group(0, 0, 0, 0), 2000, 0);
  b.AddBar(CFootingLayoutTable::Group(0, 0, 1, 0), 2000, 0);
  b.calc.m_Layout->GridCount = 4;
  b.calc.m_Layout->DiagonalCount = 1;
  b.calc.m_Layout->Diagonals[0][2] = 1000;
  EXPECT_TRUE(b.Run(BarsRegistration(0)).empty());
  // The same layout with a multiple of 1 does give lines, so the empty result above comes from the
  // multiple and not from a missing setting.
  EXPECT_FALSE(b.Run(BarsRegistration(1)).empty());
}

TEST(FootingBaseBars, OverLongStripBarIsSplitWithAnchorsOnItsEndPieces) {
  Bars b;  // longest stock 7500
  // Type 8 is what allows the split; the same bar on type 1 stays whole, as a later test shows.
  b.section.TypeIndex = 8;
  b.section.Details[0][0].Size0 = 13;
  b.section.AnchStdType0 = 20;  // 260
  b.section.AnchTypeIndex = 0;
  b.AddBar(CFootingLayoutTable::Group(0, 0, 0, 0), 9000, 0);
  const CProcDataArray lines = b.Run();
  // Two pieces at least, or front and back would be the same line and the anchor checks below
  // would prove nothing about the two ends.
  ASSERT_GE(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_EQ(l.TypeCode, 1001);
  // Unsplit, this bar would be one line of code 3002 with both anchors. Split, each end piece is a
  // straight 1001 that carries its own anchor of 20 x 13 = 260 in the second length.
  EXPECT_EQ(lines.front().PartLength[1], 260);
  EXPECT_EQ(lines.back().PartLength[1], 260);
  int run = 0;
  for (const auto& l : lines) {
    EXPECT_LE(l.TotalLength, 7500);
    run += l.TotalLength;
  }
  // The pieces add up to more than the bar because they include the anchors and the laps. The
  // bound is loose so that the test does not depend on where the cuts fall.
  EXPECT_GT(run, 9000);
}

TEST(FootingBaseBars, SplitEccentricOnlyBarKeepsItsAnchorOnTheFirstPiece) {
  Bars b;
  b.section.TypeIndex = 8;
  b.section.Details[0][0].Size0 = 13;
  b.section.AnchPartialType0 = 40;  // 520, no normal anchor: 2013
  CSingleBaseRecord reg = BarsRegistration();
  reg.Anchor[0] = 1;
  b.AddBar(CFootingLayoutTable::Group(0, 0, 0, 0), 9000, 0);
  const CProcDataArray lines = b.Run(reg);
  ASSERT_GE(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_EQ(l.TypeCode, 1001);
  EXPECT_EQ(lines.front().PartLength[1], 520);
  // Edge 2 is not eccentric and there is no normal anchor, so the last piece has nothing to carry.
  EXPECT_EQ(lines.back().PartLength[1], 0);
}

TEST(FootingBaseBars, OverLongBarStaysWholeOnARectangleOrWithoutStock) {
  {
    Bars b;
    b.section.TypeIndex = 1;
    b.section.Details[0][0].Size0 = 13;
    b.AddBar(CFootingLayoutTable::Group(0, 0, 0, 0), 9000, 0);
    const CProcDataArray lines = b.Run();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].PartLength[0], 9000);
  }
  {
    // No stock length at all: the split has nothing to cut from, the bar stays whole.
    Bars b(0);
    b.section.TypeIndex = 8;
    b.section.Details[0][0].Size0 = 13;
    b.section.AnchStdType0 = 20;
    b.AddBar(CFootingLayoutTable::Group(0, 0, 0, 0), 9000, 0);
    const CProcDataArray lines = b.Run();
    ASSERT_EQ(lines.size(), 1u);
    // The bar keeps the code and both anchors it had before the split was tried, not the straight
    // code of a piece.
    EXPECT_EQ(lines[0].TypeCode, 3002);
    EXPECT_EQ(Lengths(lines[0], 3), (std::vector<int>{9000, 260, 260}));
  }
}

TEST(FootingStockRow, FlagsSitAtTheIndexTheSplitReadsAndBadCodesEmptyTheRow) {
  // The store starts without stock, so the three lengths set here are all there is. Flags[i]
  // belongs to m_StockLengths[i], and 9000 is left unflagged: it must neither appear in the row
  // nor count as the longest.
  CMasterStore m = Masters(0);
  m.m_nStockLengthCount = 3;
  m.m_StockLengths[0] = 4000, m.m_StockLengths[1] = 6000, m.m_StockLengths[2] = 9000;
  m.m_StockTable[0][1].Flags[0] = 1;
  m.m_StockTable[0][1].Flags[1] = 1;
  CBaseMethodRecord method;
  CCalcTargetSettings target;
  CFootingCalc calc(m, method, target, "");
  EXPECT_EQ(calc.LoadStockRow(1001, 1002), 6000);
  std::vector<int> row(calc.m_StockFlags[1], calc.m_StockFlags[1] + 30);
  // The row is indexed by length and not by position in the stock list: 4000 and 6000 are
  // neighbours in the list but four places apart here.
  std::vector<int> expected(30, 0);
  expected[1] = 1;  // 4000
  expected[5] = 1;  // 6000
  EXPECT_EQ(row, expected);
  // An unknown grade empties the size's row and reports no stock.
  EXPECT_EQ(calc.LoadStockRow(1999, 1002), 0);
  // The call before had filled this row. It has to be cleared, or a later split would cut from the
  // lengths of another grade.
  EXPECT_EQ(std::vector<int>(calc.m_StockFlags[1], calc.m_StockFlags[1] + 30),
            std::vector<int>(30, 0));
  EXPECT_EQ(calc.LoadStockRow(0, 1002), 0);
  EXPECT_EQ(calc.LoadStockRow(1001, -1), 0);
}

// One skirt bar from (0, 0) to (barX, barY) under a processing type, with the lines expected in
// their order of output. The longest stock decides whether the bar fits in one piece.
struct SkirtCase {
  const char* what;
  int type, barX, barY, longest;
  std::vector<std::pair<int, std::vector<int>>> lines;  // code, L1..L5
};

TEST(FootingSkirtBars, ProcessingTypes) {
  // With D13, 520 is 40 d, 260 is 20 d and 130 is 10 d. Type 1 cuts a run of 2001.4 in two and
  // adds half of a 520 lap to each: 1000 + 260 = 1260. Type 3 shifts its halves by 500 either way,
  // 4500 + 260 + 500 = 5260 and 4500 + 260 - 500 = 4260, which puts the joints of the two lines
  // apart.
  const SkirtCase cases[] = {
      {"type 0", 0, 2100, 0, 7500, {{5002, {2100, 400, 400, 195, 195}}}},
      {"type 1, halves lapped", 1, 2001, 40, 6000,
       {{3047, {1260, 400, 195, 0, 0}}, {3045, {1260, 400, 195, 0, 0}}}},
      {"type 2, fits", 2, 2000, 0, 6000,
       {{3047, {2000, 400, 195, 0, 0}}, {3045, {520, 400, 195, 0, 0}}}},
      {"type 3, staggered halves", 3, 9000, 0, 6000,
       {{2001, {5260, 260, 0, 0, 0}},
        {2002, {4260, 260, 0, 0, 0}},
        {3103, {400, 195, 130, 0, 0}},
        {3104, {400, 195, 130, 0, 0}}}},
      {"type 3, fits", 3, 2000, 0, 6000,
       {{3001, {2000, 260, 260, 0, 0}},
        {3103, {400, 195, 130, 0, 0}},
        {3104, {400, 195, 130, 0, 0}}}},
      {"type 4, short bar", 4, 2000, 0, 6000,
       {{1001, {2000, 0, 0, 0, 0}},
        {3045, {520, 400, 195, 0, 0}},
        {3047, {520, 400, 195, 0, 0}}}},
      {"type 5", 5, 2000, 0, 6000, {}},
  };
  for (const SkirtCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bars b(c.longest);
    b.method.ProcessType = c.type;
    // The upright leg is the height less both covers: 500 - 50 - 50 = 400.
    b.method.UpperSpace = 50, b.method.UnderSpace = 50;
    b.section.Height = 500;
    // Skirt type 0 takes one diameter, SkirtSize, for the bars of every group; the next test uses
    // type 1, which reads it per group.
    b.section.SkirtType = 0;
    b.section.SkirtSize = 13;
    // The edge length is in diameters, 15 x 13 = 195.
    b.section.SkirtEdgeLength0 = 15;
    b.AddBar(CFootingLayoutTable::Group(0, 1, 1, 0), c.barX, c.barY);
    const CProcDataArray lines = b.Run();
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].TypeCode, c.lines[i].first) << i;
      EXPECT_EQ(Lengths(lines[i], 5), c.lines[i].second) << i;
      EXPECT_EQ(lines[i].PartName, "袴筋");
    }
  }
}

TEST(FootingSkirtBars, IndividualDiameterAndLongRunSplit) {
  Bars b(6000);
  b.method.ProcessType = 4;
  b.method.UpperSpace = 50, b.method.UnderSpace = 50;
  b.section.Height = 500;
  b.section.SkirtType = 1;
  b.section.SkirtSize = 25;      // not used: individual bars
  // Skirt groups use the upper half of Details: the first group argument 1 plus 2 for the skirt
  // gives row 3, and the second argument gives column 2.
  b.section.Details[3][2].Size1 = 13;
  b.section.SkirtEdgeLength0 = 15;
  b.AddBar(CFootingLayoutTable::Group(1, 2, 1, 1), 9000, 0);
  const CProcDataArray lines = b.Run();
  // At least two pieces of the 9000 run, followed by the two end bars.
  ASSERT_GE(lines.size(), 4u);
  // Written as i + 2 < size because size() - 2 would wrap round to a huge number on a shorter
  // list.
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].TypeCode, 1001);
    EXPECT_LE(lines[i].PartLength[0], 6000);
  }
  EXPECT_EQ(lines[lines.size() - 2].TypeCode, 3045);
  EXPECT_EQ(lines.back().TypeCode, 3047);
  // Size code 1002 is D13, so the diameter came from Details and not from SkirtSize.
  EXPECT_EQ(lines.back().SizeCode, 1002);
}

TEST(FootingErectionBars, LayersMergeAndTriangleSidesTakeTheirShapes) {
  {
    Bars b;
    b.section.SideSize = 13;
    b.section.SidePitch = 200;
    b.section.Height = 500;  // 3 layers
    b.method.SkirtSideJoint = 40;
    CFootingLayoutTable& t = *b.calc.m_Layout;
    // A 2400 x 1200 rectangle drawn in by 60 on each side, so its edges are 2280 and 1080 long.
    const int edges[4][4] = {{60, 60, 2340, 60}, {2340, 60, 2340, 1140},
                             {2340, 1140, 60, 1140}, {60, 1140, 60, 60}};
    t.OutlineCount = 4;
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 4; ++j) t.Outline[k][j] = edges[k][j];
    const CProcDataArray lines = b.Run();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].TypeCode, 2001);
    EXPECT_EQ(Lengths(lines[0], 2), (std::vector<int>{2280, 520}));
    // Opposite edges are equal and share a line: 2 edges x 3 layers = 6 pieces. The second length
    // is the joint, 40 x 13 = 520.
    EXPECT_EQ(lines[0].Piece, 6);
    EXPECT_EQ(Lengths(lines[1], 2), (std::vector<int>{1080, 520}));
    EXPECT_EQ(lines[1].Piece, 6);
    EXPECT_EQ(lines[1].PartName, "組立筋(袴)");
  }
  {
    Bars b;
    b.section.TypeIndex = 0;
    b.section.SideSize = 13;
    // The number of layers is given outright, so neither pitch nor height is needed.
    b.section.SidePiece = 1;
    b.method.SkirtSideJoint = 40;
    CFootingLayoutTable& t = *b.calc.m_Layout;
    t.OutlineCount = 3;
    const int edges[3][4] = {{0, 0, 1000, 0}, {1000, 0, 0, 1000}, {0, 1000, 0, 0}};
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 4; ++j) t.Outline[k][j] = edges[k][j];
    const CProcDataArray lines = b.Run();
    ASSERT_EQ(lines.size(), 3u);
    // The two sides of 1000 differ in shape code and therefore stay separate lines, although their
    // lengths are equal. The sloping side is 1414.2 long and is cut to 1414.
    EXPECT_EQ(lines[0].TypeCode, 3085);
    EXPECT_EQ(lines[1].TypeCode, 3075);
    EXPECT_EQ(lines[2].TypeCode, 3083);
    EXPECT_EQ(Lengths(lines[1], 3), (std::vector<int>{1414, 520, 520}));
  }
  {
    // Neither number nor pitch of layers: no erection bar.
    Bars b;
    b.section.SideSize = 13;
    b.calc.m_Layout->OutlineCount = 1;
    b.calc.m_Layout->Outline[0][2] = 1000;
    EXPECT_TRUE(b.Run().empty());
  }
}

// The section is the default rectangle, where an over-long base bar stays whole; erection bars are
// split there all the same.
TEST(FootingErectionBars, LongEdgeIsSplitWithTheJointLegOnTheFirstPiece) {
  Bars b(6000);
  b.section.SideSize = 13;
  b.section.SidePiece = 1;
  b.method.SkirtSideJoint = 40;
  b.calc.m_Layout->OutlineCount = 1;
  b.calc.m_Layout->Outline[0][2] = 9000;
  const CProcDataArray lines = b.Run();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].TypeCode, 2001);
  EXPECT_EQ(lines[0].PartLength[1], 520);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].TypeCode, 1001);
}

TEST(FootingAuxiliaryBars, DiagonalsRoundUpAndHairpinsCountGridPoints) {
  Bars b;
  b.section.DiaSize = 13;
  b.section.CenterSize = 13;
  b.section.CenterPitch = 300;
  b.section.Height = 500;
  // The covers differ so that a mix-up shows: taking both off the height would give 350, while the
  // hairpin is expected to be 450 long.
  b.method.UpperSpace = 50, b.method.UnderSpace = 100;
  CFootingLayoutTable& t = *b.calc.m_Layout;
  t.DiagonalCount = 2;
  t.Diagonals[0][2] = 1000;                          // 1000.0
  t.Diagonals[1][2] = 1001, t.Diagonals[1][3] = 25;  // 1001.3
  t.GridCount = 12;
  const CProcDataArray lines = b.Run(BarsRegistration(2));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].PartName, "斜筋");
  EXPECT_EQ(lines[0].TypeCode, 1003);
  // Lengths go up to the next multiple of 5, and an exact 1000 moves up as well. Both diagonals
  // thus become 1005 and merge into one line of two pieces.
  EXPECT_EQ(lines[0].PartLength[0], 1005);
  EXPECT_EQ(lines[0].Piece, 2);
  EXPECT_EQ(lines[1].PartName, "松葉筋");
  EXPECT_EQ(lines[1].TypeCode, 3084);
  // The two ends of the hairpin are 8 d = 104 and 4 d = 52.
  EXPECT_EQ(Lengths(lines[1], 3), (std::vector<int>{450, 104, 52}));
  // One hairpin for each grid point of the layout, and the multiple of 2 then doubles the 12 to
  // 24.
  EXPECT_EQ(lines[1].Piece, 12);
  EXPECT_EQ(lines[1].Multiple, 2);
  EXPECT_EQ(lines[1].SumPiece, 24);
}

}  // namespace
