// The main-bar lines of the parts of a run: rising bars, bars through the joints, bars that end
// or start where a face changes, the top floor, the halves of a floor and the scopes.
//
// Settings of the fixture: joints 500 above the floor line, anchorage 40d (>= 300), top hook
// 12d, D22 and up welded, floors 3500 with girders 700 at level 0, UnderAddLength 200 and
// LowerSpace 100 (foot extension 100 at the rise floor), UpperSpace 50.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "members/column/tests/columnfixture.h"

namespace {
using namespace coltest;

struct Runner {
  CColumnRunEngine e;
  CColumnRunInput in;
  CProcDataArray out;
  explicit Runner(int floors) : in(MakeRun(floors)) {
    FillSettings(e);
    e.ResultLines = &out;
  }
  void Floor(int f, const CColumnBarSection& lower, const CColumnBarSection& upper) {
    e.Sections[static_cast<std::size_t>(2 * f)] = lower;
    e.Sections[static_cast<std::size_t>(2 * f + 1)] = upper;
  }
  void Calculate() {
    FlagFloors(e, in);
    RunColumn(e, in);
  }
  // Pass 0 alone, leaving its tables (joint heights) to be read.
  void MainPass() {
    FlagFloors(e, in);
    e.ResetBarTables();
    e.AssignBarFaces(in, 0);
    e.LinkBarsUpward(in, 0);
    CalculatePass(e, in, 0, Template(in));
  }
  // The lines of one bar kind.
  std::vector<CProcDataRecord> Named(const std::string& name) const {
    std::vector<CProcDataRecord> v;
    for (const auto& r : out)
      if (r.PartName == name) v.push_back(r);
    return v;
  }
  int Pieces(const std::string& name) const {
    int n = 0;
    for (const auto& r : Named(name)) n += r.Piece;
    return n;
  }
};

TEST(ColumnRisingBars, WeldedBarRoundsItsLengthUpTo250) {
  // L0 = joint 500 + girder 100 + foot extension 101 + anchorage 20 x 25 = 1201.
  Runner r(1);
  r.e.Settings.Chain.AnchorLengthD = 20;
  r.in.GirderHeight[0] = 100;
  r.in.UnderAddLength = 201;
  r.e.Ext.Scope = 1;
  const CColumnBarSection s = Section("C1", 600, 25, 4);
  r.Floor(0, s, s);
  r.MainPass();
  const auto rising = r.Named("主筋 立上");
  ASSERT_EQ(rising.size(), 2u);
  // L = 1250: segment 1 = L - A plus 500 for the raised joints, segment 2 the anchorage.
  EXPECT_EQ(rising[0].TypeCode, 2007);
  EXPECT_EQ(Segs(rising[0]), (std::vector<int>{1250, 500}));
  EXPECT_EQ(Segs(rising[1]), (std::vector<int>{750, 500}));
  EXPECT_EQ(rising[0].Piece + rising[1].Piece, 12);
  EXPECT_EQ(rising[0].FloorIndex, 0);
  EXPECT_EQ(rising[0].MatrialCode, 1003);
  // Joint heights: 500 + 49 rounded up + 500 per stagger step.
  EXPECT_EQ(r.e.Table(0, 0).JointHeight[0], 1049);
  EXPECT_EQ(r.e.Table(0, 0).JointHeight[1], 549);

  // "下限に揃える": the joint stays at the limit, the anchorage takes the 49 mm.
  Runner a(1);
  a.e.Settings.Chain.AnchorLengthD = 20;
  a.in.GirderHeight[0] = 100;
  a.in.UnderAddLength = 201;
  a.e.Ext.Scope = 1;
  a.e.Ext.AlignToLowerLimit = 1;
  a.Floor(0, s, s);
  a.MainPass();
  const auto aligned = a.Named("主筋 立上");
  ASSERT_EQ(aligned.size(), 2u);
  EXPECT_EQ(Segs(aligned[0]), (std::vector<int>{1201, 549}));
  EXPECT_EQ(Segs(aligned[1]), (std::vector<int>{701, 549}));
  EXPECT_EQ(a.e.Table(0, 0).JointHeight[0], 1000);

  // Threaded joints ("ネジ式（イモ）") sit at the lower limit without stagger steps.
  Runner t(1);
  t.e.Ext.Scope = 1;
  t.e.Ext.JointMethod = 1;
  t.e.Ext.JointLowerLimit = 600;
  t.Floor(0, s, s);
  t.Calculate();
  const auto threaded = t.Named("主筋 立上");
  ASSERT_EQ(threaded.size(), 1u);
  // L0 = 600 + 700 + 100 + 1000 = 2400 -> 2500.
  EXPECT_EQ(Segs(threaded[0]), (std::vector<int>{1500, 1000}));
  EXPECT_EQ(threaded[0].Piece, 12);
}

TEST(ColumnRisingBars, LappedBarsAndBarsEndingInTheirFloor) {
  // D19 is lapped: 3113 at the rise floor. K = 13 x 19 = 247, A = 760,
  // L0 = 380 + 247 + 500 + 700 + 100 + 760 = 2687 -> 2750; segment 1 = 2750 - 247 - 760 (+ 500).
  Runner r(1);
  r.e.Ext.Scope = 1;
  const CColumnBarSection s19 = Section("C1", 600, 19, 4);
  r.Floor(0, s19, s19);
  r.Calculate();
  const auto lapped = r.Named("主筋 立上");
  ASSERT_EQ(lapped.size(), 2u);
  EXPECT_EQ(lapped[0].TypeCode, 3113);
  EXPECT_EQ(Segs(lapped[0]), (std::vector<int>{2243, 760, 247}));
  EXPECT_EQ(Segs(lapped[1]), (std::vector<int>{1743, 760, 247}));

  // Five bars a side below, four above in the same floor: the fourth bar of faces 0 and 2 and
  // the third of faces 1 and 3 end in the floor: " TOP", 15d + girder + extension + lower half
  // (1400), with the anchorage at the rise floor.
  Runner t(1);
  t.e.Ext.Scope = 1;
  t.Floor(0, Section("C1", 600, 25, 5), Section("C1", 600, 25, 4));
  t.Calculate();
  const auto top = t.Named("主筋 TOP");
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].TypeCode, 2007);
  EXPECT_EQ(Segs(top[0]), (std::vector<int>{375 + 700 + 100 + 1400, 1000}));
  EXPECT_EQ(top[0].Piece, 4);

  // "[UnderLimitIndex]" on: the lower half is "[UnderLimitLength]".
  Runner u(1);
  u.e.Ext.Scope = 1;
  u.e.Settings.Chain.UnderLimitIndex = 1;
  u.e.Settings.Chain.UnderLimitLength = 1000;
  u.Floor(0, Section("C1", 600, 25, 5), Section("C1", 600, 25, 4));
  u.Calculate();
  ASSERT_EQ(u.Named("主筋 TOP").size(), 1u);
  EXPECT_EQ(Segs(u.Named("主筋 TOP")[0]), (std::vector<int>{375 + 700 + 100 + 1000, 1000}));
}

TEST(ColumnTopFloor, WeldedBarsEndWithHookPlateOrStraightAnchorage) {
  // One floor of D25: joints at 700 (stagger 0) and 1200 (stagger 1); the bars end in the
  // girder at the top: T = 3500 - 50 - joint.
  struct Case {
    const char* name;
    CColumnExtSettings ext;
    const char* partName;
    int code;
    std::vector<int> segs0, segs1;  // stagger 1, stagger 0
    int weld, partCode;
  };
  CColumnExtSettings hook, plate, plateNut, plateThin, est;
  plate.TopPlate = 1;
  plate.PlateFromSize = 25;
  plateNut = plate;
  plateNut.PlateAsScrew = 1;
  plateThin.TopPlate = 1;
  plateThin.PlateFromSize = 29;  // D25 is below the plates' diameter: a hook instead
  est.TopAnchorL2 = 1;
  const Case cases[] = {
      {"hook", hook, "主筋", 2025, {2250, 300}, {2750, 300}, 0, 1004},
      {"plate", plate, "主筋 PL", 1002, {2250}, {2750}, 2, 1004},
      {"threaded plate", plateNut, "主筋 PL", 1002, {2250}, {2750}, 2, 1904},
      {"plate too thin", plateThin, "主筋", 2025, {2250, 300}, {2750, 300}, 0, 1004},
      {"straight anchorage", est, "主筋 TopEst", 1002, {2300, 625}, {2800, 625}, 0, 1004},
  };
  for (const Case& c : cases) {
    Runner r(1);
    CColumnExtSettings ext = c.ext;
    ext.Scope = 1;
    r.e.ApplySettings(ext);
    const CColumnBarSection s = Section("C1", 600, 25, 4);
    r.Floor(0, s, s);
    r.Calculate();
    const auto lines = r.Named(c.partName);
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[0].TypeCode, c.code) << c.name;
    EXPECT_EQ(Segs(lines[0]), c.segs0) << c.name;
    EXPECT_EQ(Segs(lines[1]), c.segs1) << c.name;
    EXPECT_EQ(lines[0].FloorIndex, 1) << c.name;
    EXPECT_EQ(lines[0].Piece, 6) << c.name;
    EXPECT_EQ(lines[0].CutCount, 12) << c.name;  // 6 bars x 2 runs
    EXPECT_EQ(lines[0].PressJointCount, 12) << c.name;
    EXPECT_EQ(lines[0].WeldCount, c.weld * 6) << c.name;
    EXPECT_EQ(lines[0].PartCode, c.partCode) << c.name;
  }
  // Counted below ("下部に集計"): no pressure joints on the top lines.
  Runner b(1);
  CColumnExtSettings ext;
  ext.Scope = 1;
  ext.PressWeldAt = 1;
  b.e.ApplySettings(ext);
  const CColumnBarSection s = Section("C1", 600, 25, 4);
  b.Floor(0, s, s);
  b.Calculate();
  ASSERT_EQ(b.Named("主筋").size(), 2u);
  EXPECT_EQ(b.Named("主筋")[0].PressJointCount, 0);
  EXPECT_EQ(b.Named("主筋 立上")[0].PressJointCount, 12);
}

TEST(ColumnContinuingBars, WeldedJointsAndBarsAnchoredWhereTheFaceShrinks) {
  // Two floors: five bars a side on floor 1, three on floor 2.
  Runner r(2);
  r.e.Ext.Scope = 1;
  const CColumnBarSection five = Section("C1", 700, 25, 5), three = Section("C1", 700, 25, 3);
  r.Floor(0, five, five);
  r.Floor(1, three, three);
  r.MainPass();
  // Welded joint to joint, rounded up, plus 500 above a raised joint:
  // 3500 - 1200 + 500 = 2800 -> 3000 + 500; 3500 - 700 + 500 = 3300 -> 3500 + 0.
  int through = 0;
  for (const auto& l : r.Named("主筋"))
    if (l.FloorIndex == 1) {
      EXPECT_EQ(l.TypeCode, 1002);
      EXPECT_EQ(Segs(l), (std::vector<int>{3500}));
      EXPECT_EQ(l.PressJointCount, 2 * l.Piece);
      through += l.Piece;
    }
  EXPECT_EQ(through, 8);
  // The third and fourth bars of faces 0 and 2 and the second and third of faces 1 and 3 are
  // anchored in the girder: T = 3500 - joint - 700 + max(35d, 20d + 700) = 4000 - joint.
  const auto anchored = r.Named("主筋 定着");
  ASSERT_EQ(anchored.size(), 2u);
  EXPECT_EQ(Segs(anchored[0]), (std::vector<int>{2800}));
  EXPECT_EQ(Segs(anchored[1]), (std::vector<int>{3300}));
  EXPECT_EQ(anchored[0].Piece + anchored[1].Piece, 8);
  EXPECT_EQ(anchored[0].PressJointCount, 2 * anchored[0].Piece);
  // The continuing joint heights above: 1200 and 700 again.
  EXPECT_EQ(r.e.Table(1, 0).JointHeight[0], 1200);
  EXPECT_EQ(r.e.Table(1, 0).JointHeight[1], 700);

  // With the middle-floor plate the anchorage is a plate: N = 0, welded, " 定着 PL".
  Runner p(2);
  CColumnExtSettings ext;
  ext.Scope = 1;
  ext.MiddlePlate = 1;
  ext.PlateFromSize = 22;
  p.e.ApplySettings(ext);
  p.Floor(0, five, five);
  p.Floor(1, three, three);
  p.Calculate();
  const auto pl = p.Named("主筋 定着 PL");
  ASSERT_EQ(pl.size(), 2u);
  EXPECT_EQ(Segs(pl[0]), (std::vector<int>{1600}));
  EXPECT_EQ(pl[0].WeldCount, 2 * pl[0].Piece);
}

TEST(ColumnContinuingBars, LappedJointsCarryTheLapBelowAndAHook) {
  // D19 over two floors. Rising joints at 563 (+500): L0 2687 rounded to 2750.
  // Floor 1, stagger 0 bar: lap below 20 x 19 + 247 = 627;
  // L0 = 380 + 627 + 247 + (3500 - 563) + 500 = 4691 -> 4750: 3053 (4750 - 494, 247, 247);
  // the joint above: 500 - 59 = 441.
  Runner r(2);
  r.e.Ext.Scope = 1;
  const CColumnBarSection s = Section("C1", 600, 19, 4);
  r.Floor(0, s, s);
  r.Floor(1, s, s);
  r.MainPass();
  // The bar from the raised joint (1063) is 500 shorter before it is raised again: the same line.
  const auto floor1 = r.Named("主筋");
  ASSERT_FALSE(floor1.empty());
  EXPECT_EQ(floor1[0].FloorIndex, 1);
  EXPECT_EQ(floor1[0].TypeCode, 3053);
  EXPECT_EQ(floor1[0].PressJointCount, 0);
  EXPECT_EQ(Segs(floor1[0]), (std::vector<int>{4256, 247, 247}));
  EXPECT_EQ(floor1[0].Piece, 12);
  EXPECT_EQ(r.e.Table(1, 0).JointHeight[1], 441);
  EXPECT_EQ(r.e.Table(1, 0).JointHeight[0], 941);
  // At the top the lapped bars end with hooks at both ends: T = 627 - 441 - 50 + 3500.
  bool topFound = false;
  for (const auto& l : r.Named("主筋"))
    if (l.FloorIndex == 2 && Segs(l) == std::vector<int>{3636 - 247, 247, 247}) topFound = true;
  EXPECT_TRUE(topFound);
}

TEST(ColumnHeadBars, BarsStartingInTheHeadSection) {
  // Floor 1 has four bars a side below and five in its head; floor 2 five. The extra head bars
  // continue: " 頭立" from the joint height of the first bar of the same stagger above.
  Runner r(2);
  r.e.Ext.Scope = 1;
  const CColumnBarSection four = Section("C1", 700, 25, 4), five = Section("C1", 700, 25, 5);
  r.Floor(0, four, five);
  r.Floor(1, five, five);
  r.Calculate();
  const auto head = r.Named("主筋 頭立");
  ASSERT_FALSE(head.empty());
  int pieces = 0;
  for (const auto& l : head) {
    EXPECT_EQ(l.TypeCode, 1002);
    EXPECT_EQ(l.FloorIndex, 1);
    pieces += l.Piece;
  }
  EXPECT_EQ(pieces, 4);
  // 15d + upper half 1400 + girder 700 + joint (700 for stagger 0, 1200 for stagger 1).
  std::vector<std::vector<int>> segs;
  for (const auto& l : head) segs.push_back(Segs(l));
  std::sort(segs.begin(), segs.end());
  EXPECT_EQ(segs.front(), (std::vector<int>{375 + 1400 + 700 + 700}));

  // On a single floor the extra head bars stop in the top girder: " 頭止" with a hook.
  Runner t(1);
  t.e.Ext.Scope = 1;
  t.Floor(0, four, five);
  t.Calculate();
  const auto stop = t.Named("主筋 頭止");
  ASSERT_EQ(stop.size(), 1u);
  EXPECT_EQ(stop[0].TypeCode, 2025);
  EXPECT_EQ(Segs(stop[0]), (std::vector<int>{375 - 50 + 1400 + 700, 300}));
  EXPECT_EQ(stop[0].Piece, 4);
}

// Left open by the rules: a head bar whose first bar of equal stagger above has no joint height
// yet takes JointBaseHeight(f + 1) + 500 x its stagger code.
TEST(ColumnHeadBars, UnsetJointHeightAboveTakesTheDefault) {
  Runner r(2);
  FlagFloors(r.e, r.in);
  r.e.ResetBarTables();
  CColumnBarTable& head = r.e.Table(0, 1);
  head.Count = 1;
  head.Size[0] = 25;
  head.Stagger[0] = 1;
  head.Cont[0] = 1;
  head.Up[0] = 0;
  CColumnBarTable& above = r.e.Table(1, 0);
  above.Count = 1;
  above.Size[0] = 25;
  above.Stagger[0] = 2;
  above.Cont[0] = 1;
  above.Up[0] = 0;
  above.Down[0] = 0;
  r.e.Table(1, 1).Count = 1;
  r.e.Table(1, 1).Size[0] = 25;
  r.e.Ext.Scope = 1;
  CColumnBarLine l = Template(r.in);
  l.Size = 25;
  l.PartName = "主筋";
  l.Piece = 1;
  l.SumPiece = 2;
  r.e.CalculateColumnPart(r.in, l, 0, 1, 0);
  ASSERT_EQ(r.out.size(), 1u);
  EXPECT_EQ(r.out[0].PartName, "主筋 頭立");
  EXPECT_EQ(Segs(r.out[0]), (std::vector<int>{375 + 1400 + 700 + 1500}));
  EXPECT_EQ(above.JointHeight[0], 1500);
}

TEST(ColumnScopes, MainBarsOnlyOthersOnlyAndBoth) {
  auto lines = [](int scope) {
    Runner r(2);
    r.e.Ext.Scope = scope;
    const CColumnBarSection s = Section("C1", 600, 25, 4);
    r.Floor(0, s, s);
    r.Floor(1, s, s);
    r.Calculate();
    return r.out;
  };
  auto isMain = [](const CProcDataRecord& r) { return r.PartName.rfind("主筋", 0) == 0; };
  const auto all = lines(0), mainOnly = lines(1), others = lines(2), ranged = lines(3);
  EXPECT_EQ(ranged, all);
  ASSERT_FALSE(mainOnly.empty());
  for (const auto& r : mainOnly) EXPECT_TRUE(isMain(r)) << r.PartName;
  ASSERT_FALSE(others.empty());
  bool girderHoops = false;
  for (const auto& r : others) {
    EXPECT_FALSE(isMain(r)) << r.PartName;
    if (r.PartName == "帯筋 立上") girderHoops = true;
  }
  EXPECT_TRUE(girderHoops);  // the hoops in the foundation girder of the rise floor stay
  std::vector<CProcDataRecord> expected, split;
  for (const auto& r : all)
    if (isMain(r)) expected.push_back(r);
  for (const auto& r : all)
    if (!isMain(r)) expected.push_back(r);
  split = mainOnly;
  split.insert(split.end(), others.begin(), others.end());
  EXPECT_EQ(split, expected);
}

TEST(ColumnThreadedBars, ThreadedFromTheirDiameterUp) {
  Runner r(1);
  CColumnExtSettings ext;
  ext.Scope = 1;
  ext.ScrewBars = 1;
  ext.ScrewBarsFromSize = 25;
  r.e.ApplySettings(ext);
  r.Floor(0, Section("C1", 600, 25, 4), Section("C1", 600, 25, 4));
  r.Calculate();
  ASSERT_FALSE(r.out.empty());
  for (const auto& l : r.out) EXPECT_EQ(l.PartCode, 1904) << l.PartName;

  Runner t(1);
  ext.ScrewBarsFromSize = 29;
  t.e.ApplySettings(ext);
  t.Floor(0, Section("C1", 600, 25, 4), Section("C1", 600, 25, 4));
  t.Calculate();
  for (const auto& l : t.out) EXPECT_EQ(l.PartCode, 1004) << l.PartName;
}

}  // namespace
