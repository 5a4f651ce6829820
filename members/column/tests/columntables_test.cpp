// The small operations, the bar tables (faces, stagger codes, links) and the main-bar emitter.
#include <gtest/gtest.h>

#include <vector>

#include "members/column/tests/columnfixture.h"

namespace {
using namespace coltest;

TEST(ColumnSmallOps, AnchorLengthJointBaseRoundUpContains) {
  CColumnRunEngine e;
  FillSettings(e);
  EXPECT_EQ(e.AnchorLength(25), 1000);
  EXPECT_EQ(e.AnchorLength(5), 300);  // the minimum length wins
  e.Settings.Chain.AnchorLengthD = 1 << 30;
  EXPECT_EQ(e.AnchorLength(1000), 2147483647);  // kept within 32 bits

  EXPECT_EQ(e.JointBaseHeight(0), 500);
  EXPECT_EQ(e.JointBaseHeight(49), 500);
  EXPECT_EQ(e.JointBaseHeight(-1), -1);
  EXPECT_EQ(e.JointBaseHeight(50), -1);
  e.Ext.JointMethod = 1;  // threaded joints sit at the lower limit
  e.Ext.JointLowerLimit = 650;
  EXPECT_EQ(e.JointBaseHeight(3), 650);

  struct Case {
    int v, step, expected;
  };
  const Case cases[] = {{1201, 250, 1250}, {1250, 250, 1250}, {1, 250, 250},       {0, 250, 0},
                        {-10, 250, 0},     {100, 0, 0},       {100, -5, 0},        {2147483600, 250, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(CColumnRunEngine::RoundUp(c.v, c.step), c.expected) << c.v << " " << c.step;

  std::int16_t list[CColumnBarTable::kMaxBars];
  std::fill(std::begin(list), std::end(list), -1);
  list[199] = 7;
  EXPECT_TRUE(CColumnRunEngine::ContainsIndex(list, 7));
  EXPECT_FALSE(CColumnRunEngine::ContainsIndex(list, 6));
  EXPECT_TRUE(CColumnRunEngine::ContainsIndex(list, -1));
}

// One floor of the given sections; the tables after faces and links.
struct Laid {
  CColumnRunEngine e;
  CColumnRunInput in = MakeRun(1);
  bool ok = false;
  Laid(const CColumnBarSection& lower, const CColumnBarSection& upper, int pass = 0) {
    FillSettings(e);
    e.Sections[0] = lower;
    e.Sections[1] = upper;
    FlagFloors(e, in);
    e.ResetBarTables();
    ok = e.AssignBarFaces(in, pass);
    e.LinkBarsUpward(in, pass);
  }
  std::vector<int> Faces(int h) const {
    const CColumnBarTable& t = e.Table(0, h);
    return std::vector<int>(t.Face, t.Face + t.Count);
  }
  std::vector<int> Stagger(int h) const {
    const CColumnBarTable& t = e.Table(0, h);
    return std::vector<int>(t.Stagger, t.Stagger + t.Count);
  }
};

TEST(ColumnBarTables, FacesAndStaggerOfRectangularAndCircularSections) {
  const CColumnBarSection square = Section("C1", 600, 25, 4);
  Laid a(square, square);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.Faces(0), (std::vector<int>{0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 3, 3}));
  EXPECT_EQ(a.Stagger(0), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(a.e.Table(0, 0).Size[11], 25);

  // An odd count: the last bar after a 0 gets 2; pass 2 deducts no corners.
  CColumnBarSection odd = square;
  odd.Main[2] = {19, 1, 0, 1, 1, 3};
  Laid b(odd, odd, 2);
  EXPECT_EQ(b.Faces(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(b.Stagger(0), (std::vector<int>{1, 0, 2}));
  odd.Main[2] = {19, 1, 0, 0, 0, 1};
  Laid one(odd, odd, 2);
  EXPECT_EQ(one.Stagger(0), (std::vector<int>{1}));

  CColumnBarSection circle = square;
  circle.Circular = 1;
  circle.Main[0] = {25, 10, 0, 0, 0, 6};
  Laid c(circle, circle);
  EXPECT_EQ(c.Faces(0), (std::vector<int>{0, 0, 0, 0, 1, 2, 2, 2, 2, 3}));
  circle.Main[0].CountX = 5;  // q 2, m 0: the odd bar goes to face 3
  Laid c5(circle, circle);
  EXPECT_EQ(c5.Faces(0), (std::vector<int>{0, 0, 2, 2, 3}));

  // Negative counts give no bars on that face.
  CColumnBarSection neg = square;
  neg.Main[0] = {25, 2, 1, 2, 1, 2};
  Laid d(neg, neg);
  EXPECT_EQ(d.Faces(0), (std::vector<int>{0, 0, 2, 2}));
}

// A part is never cut silently at 200 bars: a part of exactly 200 bars is laid out; one of more
// bars fails the pass and leaves that part empty.
TEST(ColumnBarTables, TwoHundredBarsAreLaidOutMoreFailThePass) {
  CColumnBarSection s = Section("C1", 600, 25, 4);
  s.Main[0] = {25, 50, 52, 50, 52, 200};  // 50 + (52 - 2) + 50 + (52 - 2) = 200
  Laid exact(s, s);
  EXPECT_TRUE(exact.ok);
  EXPECT_EQ(exact.e.Table(0, 0).Count, 200);
  EXPECT_EQ(exact.e.Table(0, 0).Up[199], 199);

  s.Main[0].CountX = 51;
  Laid over(s, s);
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.e.Table(0, 0).Count, 0);
}

TEST(ColumnBarTables, PassOutsideTheThreeIsRefused) {
  CColumnRunEngine e;
  const CColumnRunInput in = MakeRun(1);
  for (int pass : {-1, 3, 100}) {
    EXPECT_FALSE(e.AssignBarFaces(in, pass));
    EXPECT_FALSE(e.LinkBarsUpward(in, pass));
  }
}

TEST(ColumnBarTables, CornerFaceOfFiveOverThreeKeepsItsCornersAndEndsTheRest) {
  // Head section of floor slot 0: 5 bars on face 0; foot section of slot 1: 3 bars there.
  CColumnRunEngine e;
  FillSettings(e);
  CColumnRunInput in = MakeRun(2);
  CColumnBarSection five = Section("C1", 600, 25, 5), three = Section("C1", 600, 25, 3);
  e.Sections[0] = e.Sections[1] = five;
  e.Sections[2] = e.Sections[3] = three;
  FlagFloors(e, in);
  e.ResetBarTables();
  ASSERT_TRUE(e.AssignBarFaces(in, 0));
  ASSERT_TRUE(e.LinkBarsUpward(in, 0));
  const CColumnBarTable& head = e.Table(0, 1);
  const CColumnBarTable& foot = e.Table(1, 0);
  // Face 0 is bars 0..4 below and 0..2 above.
  EXPECT_EQ(std::vector<int>(head.Up, head.Up + 5), (std::vector<int>{0, 1, -1, -1, 2}));
  EXPECT_EQ(std::vector<int>(head.Cont, head.Cont + 5), (std::vector<int>{1, 1, 0, 0, 1}));
  EXPECT_EQ(foot.Down[0], 0);
  EXPECT_EQ(foot.Down[1], 1);
  EXPECT_EQ(foot.Down[2], 4);
  // Face 1 (three bars below, one above): the first continues, the others end.
  EXPECT_EQ(head.Face[5], 1);
  EXPECT_EQ(head.Cont[5], 1);
  EXPECT_EQ(head.Cont[6], 0);
  EXPECT_EQ(head.Cont[7], 0);
  // Within a floor every bar continues; above the top floor every face ends (Cont 2).
  const CColumnBarTable& lower = e.Table(0, 0);
  for (int i = 0; i < lower.Count; ++i) EXPECT_EQ(lower.Up[i], i);
  const CColumnBarTable& top = e.Table(1, 1);
  for (int i = 0; i < top.Count; ++i) {
    EXPECT_EQ(top.Cont[i], 2);
    EXPECT_EQ(top.Up[i], -1);
  }
  // More bars above: the extra ones start there (Down -1), the corner goes to the last.
  e.Sections[0] = e.Sections[1] = three;
  e.Sections[2] = e.Sections[3] = five;
  e.ResetBarTables();
  e.AssignBarFaces(in, 0);
  e.LinkBarsUpward(in, 0);
  const CColumnBarTable& above = e.Table(1, 0);
  EXPECT_EQ(std::vector<int>(above.Down, above.Down + 5), (std::vector<int>{0, 1, -1, -1, 2}));
}

TEST(ColumnBarTables, ResetClearsEveryPart) {
  CColumnRunEngine e;
  e.Table(50, 1).Count = 3;
  e.Table(7, 0).JointHeight[5] = 900;
  e.Table(7, 0).Up[0] = 4;
  e.ResetBarTables();
  EXPECT_EQ(e.Table(50, 1).Count, 0);
  EXPECT_EQ(e.Table(7, 0).JointHeight[5], -1);
  EXPECT_EQ(e.Table(7, 0).Up[0], -1);
  EXPECT_EQ(e.Table(7, 0).Size[0], 0);
}

CColumnBarLine MainLine() {
  CColumnBarLine l;
  l.Clear();
  l.MemberText = "柱";
  l.FloorIndex = 2;
  l.Group = "X1-Y1";
  l.Mark = "C1";
  l.PartName = "主筋";
  l.TypeCode = 1002;
  l.Series = "D";
  l.Size = 25;
  l.Segment[0] = 3500;
  l.TotalLength = 3500;
  l.Piece = 1;
  l.Multiple = 2;
  l.SumPiece = 2;
  l.PressJointCount = 2;
  return l;
}

TEST(ColumnMainBarLine, EqualLinesMergeAndTheFirstKeepsItsMultiple) {
  CColumnRunEngine e;
  EXPECT_EQ(e.AddMainBarLine(MainLine(), 1003), 0);  // no result array: nothing stored
  CProcDataArray out;
  e.ResultLines = &out;
  EXPECT_EQ(e.AddMainBarLine(MainLine(), 1003), 0);
  CColumnBarLine other = MainLine();
  other.Multiple = 5;
  other.CutCount = 1;
  other.WeldCount = 3;
  EXPECT_EQ(e.AddMainBarLine(other, 1003), 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].Piece, 2);
  EXPECT_EQ(out[0].SumPiece, 4);
  EXPECT_EQ(out[0].Multiple, 2);
  EXPECT_EQ(out[0].PressJointCount, 4);
  EXPECT_EQ(out[0].CutCount, 1);
  EXPECT_EQ(out[0].WeldCount, 3);
  EXPECT_EQ(out[0].PartCode, 1004);
  EXPECT_EQ(out[0].MatrialCode, 1003);
  EXPECT_EQ(out[0].StandardLengthCode, -1);
  EXPECT_EQ(out[0].SubMultiple, 1);

  // Any of the compared values differing gives a line of its own.
  struct Diff {
    const char* name;
    void (*change)(CColumnBarLine&);
    int material;
  };
  const Diff diffs[] = {
      {"threaded", [](CColumnBarLine& l) { l.MemberText = "ネジ"; }, 1003},
      {"grade", [](CColumnBarLine&) {}, -1},
      {"series", [](CColumnBarLine& l) { l.Series = "U"; }, 1003},
      {"size", [](CColumnBarLine& l) { l.Size = 29; }, 1003},
      {"segment", [](CColumnBarLine& l) { l.Segment[1] = 1; }, 1003},
      {"name", [](CColumnBarLine& l) { l.PartName = "主筋 TOP"; }, 1003},
      {"floor", [](CColumnBarLine& l) { l.FloorIndex = 3; }, 1003},
      {"group", [](CColumnBarLine& l) { l.Group = "X2-Y1"; }, 1003},
      {"mark", [](CColumnBarLine& l) { l.Mark = "C2"; }, 1003},
      {"code", [](CColumnBarLine& l) { l.TypeCode = 2025; }, 1003},
      {"length", [](CColumnBarLine& l) { l.TotalLength = 3600; }, 1003},
  };
  for (const Diff& d : diffs) {
    out.clear();
    e.AddMainBarLine(MainLine(), 1003);
    CColumnBarLine l = MainLine();
    d.change(l);
    EXPECT_EQ(e.AddMainBarLine(l, d.material), 1) << d.name;
    EXPECT_EQ(out.size(), 2u) << d.name;
  }
  // The threaded line carries member kind 1904 and still merges with its own kind.
  out.clear();
  CColumnBarLine nut = MainLine();
  nut.MemberText = "ネジ";
  e.AddMainBarLine(MainLine(), 1003);
  e.AddMainBarLine(nut, 1003);
  EXPECT_EQ(e.AddMainBarLine(nut, 1003), 1);
  EXPECT_EQ(out[1].PartCode, 1904);
  EXPECT_EQ(out[1].Piece, 2);
}

TEST(ColumnMainBarLine, DefaultGradeSumOfSegmentsAndNoPieces) {
  CColumnRunEngine e;
  CProcDataArray out;
  e.ResultLines = &out;
  CColumnBarLine l = MainLine();
  l.TotalLength = 0;
  l.Segment[1] = 400;
  l.SumPiece = 0;  // emitted whatever its pieces
  EXPECT_EQ(e.AddMainBarLineDefaultGrade(l), 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].MatrialCode, -1);
  EXPECT_EQ(out[0].TotalLength, 3900);
  EXPECT_EQ(out[0].PartLength[1], 400);
  EXPECT_EQ(out[0].PartLength[8], 0);
}

}  // namespace
