// Diamond, auxiliary and taper bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "members/column/tests/columnfixture.h"

namespace {
using namespace coltest;

struct Gen {
  CColumnRunEngine e;
  CProcDataArray out;
  CColumnBarLine t;
  Gen() {
    FillSettings(e);
    e.ResultLines = &out;
    t = Template(MakeRun(1));
    t.FloorIndex = 1;
    t.Mark = "C1";
  }
};

CColumnBarSection DiamondSection() {
  CColumnBarSection s = Section("C1", 600, 25, 4);
  s.DiaGrade = 3;
  s.DiaKind = 0;
  s.DiaSize = 10;
  s.DiaPitch = 200;
  return s;
}

TEST(ColumnDiamondBars, OneDiagonalOrTwoHalves) {
  // 600 x 600, cover 40: sqrt(520² + 520²) = 735.4; hooks 7 x 10 at 135°.
  // 2800 / 200 + 1 = 15 levels, two bars each, two runs.
  Gen g;
  CColumnBarSection s = DiamondSection();
  EXPECT_TRUE(g.e.GenerateDiamondBars(s, g.t, 2800, 0));
  s.DiaHookType = 1;
  g.e.GenerateDiamondBars(s, g.t, 2800, 0);
  s.DiaKind = 2;  // "S": the 135° factor of the extension settings (6d)
  s.DiaHookType = 0;
  g.e.GenerateDiamondBars(s, g.t, 2800, 0);
  s.DiaKind = 1;  // "U"
  g.e.GenerateDiamondBars(s, g.t, 2800, 0);
  ASSERT_EQ(g.out.size(), 4u);
  EXPECT_EQ(g.out[0].PartName, "ダイア筋");
  EXPECT_EQ(g.out[0].TypeCode, 3121);
  EXPECT_EQ(Segs(g.out[0]), (std::vector<int>{735, 70, 70}));
  EXPECT_EQ(g.out[0].Piece, 30);
  EXPECT_EQ(g.out[0].SumPiece, 60);
  EXPECT_EQ(g.out[0].MatrialCode, 1003);
  EXPECT_EQ(g.out[0].FloorIndex, 1);
  EXPECT_EQ(g.out[1].TypeCode, 4721);
  EXPECT_EQ(Segs(g.out[1]), (std::vector<int>{368, 368, 70, 70}));
  EXPECT_EQ(Segs(g.out[2]), (std::vector<int>{735, 60, 60}));
  EXPECT_EQ(g.out[2].MatrialTypeIndex, 2);
  EXPECT_EQ(g.out[2].MatrialCode, 3001);
  EXPECT_EQ(g.out[3].MatrialCode, 2001);
}

CColumnBarSection AuxSection() {
  CColumnBarSection s = Section("C1", 600, 25, 4);
  s.SubSpareA = 2;  // grade of the auxiliary bars
  s.SubKind = 0;
  s.SubSize = 13;
  s.SubPitch = 300;
  s.SubCountX = 2;
  s.SubCountY = 3;
  return s;
}

TEST(ColumnAuxiliaryBars, TiesOfTheFirstGroupByHookType) {
  // 2800 / 300 = 9.3 -> 9 + 1 = 10 levels; inside 520; hooks of D13: 90° 5d, 135° 7d.
  Gen g;
  CColumnBarSection s = AuxSection();
  EXPECT_TRUE(g.e.GenerateAuxiliaryBars(s, g.t, 2800, 0));
  s.SubHookType = 1;
  g.e.GenerateAuxiliaryBars(s, g.t, 2800, 0);
  ASSERT_EQ(g.out.size(), 4u);
  EXPECT_EQ(g.out[0].PartName, "補助筋");
  EXPECT_EQ(g.out[0].TypeCode, 3084);
  EXPECT_EQ(Segs(g.out[0]), (std::vector<int>{520, 65, 91}));
  EXPECT_EQ(g.out[0].Piece, 20);
  EXPECT_EQ(g.out[0].SumPiece, 40);
  EXPECT_EQ(g.out[0].MatrialCode, 1002);
  EXPECT_EQ(g.out[1].TypeCode, 3081);
  EXPECT_EQ(g.out[1].Piece, 30);
  EXPECT_EQ(g.out[2].TypeCode, 3074);
  EXPECT_EQ(Segs(g.out[2]), (std::vector<int>{520, 91, 91}));
  EXPECT_EQ(g.out[3].TypeCode, 3071);

  // The second group makes its own lines, stamped with the first group's grade.
  Gen two;
  CColumnBarSection s2 = AuxSection();
  s2.SubSpareB = 5;
  s2.SubSpare[0] = 1;  // "U"
  s2.SubSpare[1] = 10;
  s2.SubSpare[2] = 400;
  s2.SubSpare[3] = 1;
  s2.SubSpare[4] = 0;
  two.e.GenerateAuxiliaryBars(s2, two.t, 2800, 0);
  ASSERT_EQ(two.out.size(), 3u);
  EXPECT_EQ(two.out[2].SizeCode, 10);
  EXPECT_EQ(two.out[2].MatrialTypeIndex, 1);
  EXPECT_EQ(two.out[2].Piece, 8);  // 2800 / 400 + 1
}

// Missing or invalid data of the diamond and the auxiliary bars gives no line: an auxiliary
// group whose series is not one of the three is never emitted as a "D" bar.
TEST(ColumnDiamondAndAuxiliaryBars, MissingOrInvalidDataGivesNoLine) {
  using Generator = bool (CColumnRunEngine::*)(CColumnBarSection, CColumnBarLine, int, int);
  const Generator diamond = &CColumnRunEngine::GenerateDiamondBars;
  const Generator auxiliary = &CColumnRunEngine::GenerateAuxiliaryBars;
  struct Case {
    const char* name;
    Generator generate;
    CColumnBarSection (*section)();
    void (*spoil)(CColumnBarSection&);
    int height;
  };
  const Case cases[] = {
      {"diamond pitch 0", diamond, DiamondSection, [](CColumnBarSection& s) { s.DiaPitch = 0; },
       2800},
      {"diamond pitch negative", diamond, DiamondSection,
       [](CColumnBarSection& s) { s.DiaPitch = -100; }, 2800},
      {"diamond diameter 0", diamond, DiamondSection,
       [](CColumnBarSection& s) { s.DiaSize = 0; }, 2800},
      {"diamond series 3", diamond, DiamondSection, [](CColumnBarSection& s) { s.DiaKind = 3; },
       2800},
      {"diamond series -1", diamond, DiamondSection,
       [](CColumnBarSection& s) { s.DiaKind = -1; }, 2800},
      {"diamond height 0", diamond, DiamondSection, [](CColumnBarSection&) {}, 0},
      {"diamond no inside size", diamond, DiamondSection,
       [](CColumnBarSection& s) { s.SizeX = s.SizeY = 80; }, 2800},
      {"auxiliary series 3", auxiliary, AuxSection, [](CColumnBarSection& s) { s.SubKind = 3; },
       2800},
      {"auxiliary diameter 0", auxiliary, AuxSection,
       [](CColumnBarSection& s) { s.SubSize = 0; }, 2800},
      {"auxiliary pitch 0", auxiliary, AuxSection, [](CColumnBarSection& s) { s.SubPitch = 0; },
       2800},
      {"auxiliary pitch negative", auxiliary, AuxSection,
       [](CColumnBarSection& s) { s.SubPitch = -300; }, 2800},
      {"auxiliary counts 0", auxiliary, AuxSection,
       [](CColumnBarSection& s) { s.SubCountX = s.SubCountY = 0; }, 2800},
      {"auxiliary height 0", auxiliary, AuxSection, [](CColumnBarSection&) {}, 0},
  };
  for (const Case& c : cases) {
    Gen g;
    CColumnBarSection s = c.section();
    c.spoil(s);
    (g.e.*c.generate)(s, g.t, c.height, 0);
    EXPECT_TRUE(g.out.empty()) << c.name;
  }
}

// A floor (slot 0) of 600 over a floor of 500 with a D13 joint hoop closed with 135° hooks.
struct Taper : Gen {
  CColumnBarSection lower = Section("C1", 600, 25, 4);
  CColumnBarSection above = Section("C2", 500, 25, 4);
  Taper() {
    e.FloorFlag[0] = 1;
    e.FloorFlag[1] = 1;
  }
  void Generate(int limitIndex) {
    e.Settings.Chain.ForceTypeLimitIndex = limitIndex;
    e.GenerateTaperBars(lower, above, t, 0);
  }
};

TEST(ColumnTaperBars, OneSizeUpCappedByTheLimit) {
  struct Case {
    int limitIndex, size, piece;
  };
  // Index 0: D16 capped at D13; 1: two of the hoop's own size; 2: D16 under the cap of 19;
  // any other index caps at 16.
  const Case cases[] = {{0, 13, 1}, {1, 13, 2}, {2, 16, 1}, {7, 16, 1}};
  for (const Case& c : cases) {
    Taper t;
    t.Generate(c.limitIndex);
    ASSERT_EQ(t.out.size(), 1u) << c.limitIndex;
    EXPECT_EQ(t.out[0].PartName, "絞補強");
    EXPECT_EQ(t.out[0].TypeCode, 6001);
    EXPECT_EQ(t.out[0].SizeCode, c.size) << c.limitIndex;
    EXPECT_EQ(t.out[0].Piece, c.piece) << c.limitIndex;
    EXPECT_EQ(t.out[0].SumPiece, 2 * c.piece) << c.limitIndex;
    EXPECT_EQ(t.out[0].MatrialCode, -1);
    EXPECT_EQ(t.e.TaperLimitIndex, c.limitIndex);
  }
  // The lengths are those of the hoop at the bar's diameter: 520 x 4 and two 135° hooks 7d.
  Taper t;
  t.Generate(2);
  EXPECT_EQ(Segs(t.out[0]), (std::vector<int>{520, 520, 520, 520, 112, 112}));

  // A hoop of two pieces (hook type 4): both codes, twice the count.
  Taper two;
  two.lower.Hoop[1].HookType = 4;
  two.Generate(2);
  ASSERT_EQ(two.out.size(), 2u);
  EXPECT_EQ(two.out[0].TypeCode, 2001);
  EXPECT_EQ(two.out[1].TypeCode, 2005);
  EXPECT_EQ(two.out[0].Piece, 2);
  EXPECT_EQ(two.out[1].Piece, 2);

  // A spiral joint hoop gives closed hoops.
  Taper spiral;
  spiral.lower.Hoop[1].HookType = 1;
  spiral.Generate(2);
  ASSERT_EQ(spiral.out.size(), 1u);
  EXPECT_EQ(spiral.out[0].TypeCode, 6001);
}

// Left open by the rules: a "U" joint hoop is upsized among the "U" sizes of the size master.
TEST(ColumnTaperBars, UHoopsAreUpsizedAmongTheUSizes) {
  Taper u;
  u.lower.Hoop[1].Series = 1;
  u.Generate(2);
  ASSERT_EQ(u.out.size(), 1u);
  EXPECT_EQ(u.out[0].SizeCode, 16);
  EXPECT_EQ(u.out[0].MatrialTypeIndex, 1);

  Taper capped;
  capped.lower.Hoop[1].Series = 1;
  capped.Generate(0);
  ASSERT_EQ(capped.out.size(), 1u);
  EXPECT_EQ(capped.out[0].SizeCode, 13);

  Taper missing;  // U22 is not in the size master
  missing.lower.Hoop[1].Series = 1;
  missing.lower.Hoop[1].Size = 22;
  missing.Generate(2);
  EXPECT_TRUE(missing.out.empty());
}

TEST(ColumnTaperBars, NoneWhereTheColumnDoesNotNarrow) {
  struct Case {
    const char* name;
    void (*change)(Taper&);
  };
  const Case cases[] = {
      {"equal above", [](Taper& t) { t.above = t.lower; }},
      {"larger above", [](Taper& t) { t.above = Section("C2", 700, 25, 4); }},
      {"top floor", [](Taper& t) { t.e.FloorFlag[1] = 0; }},
      {"taper bars off", [](Taper& t) { t.e.Settings.Chain.ForceTypeIndex = 0; }},
      {"hoop series 3", [](Taper& t) { t.lower.Hoop[1].Series = 3; }},
      {"hook type 10", [](Taper& t) { t.lower.Hoop[1].HookType = 10; }},
      {"hoop thinner than 10", [](Taper& t) { t.lower.Hoop[1].Size = 9; }},
      {"S hoop upsized", [](Taper& t) { t.lower.Hoop[1].Series = 2; }},
      {"no D diameter", [](Taper& t) { t.lower.Hoop[1].Size = 14; }},
  };
  for (const Case& c : cases) {
    Taper t;
    c.change(t);
    t.Generate(2);
    EXPECT_TRUE(t.out.empty()) << c.name;
  }
  // One side narrower is enough.
  Taper side;
  side.above = side.lower;
  side.above.SizeYY = 590;
  side.Generate(2);
  EXPECT_EQ(side.out.size(), 1u);
  // Slot 49 has no floor above.
  Taper last;
  last.e.GenerateTaperBars(last.lower, last.above, last.t, 49);
  EXPECT_TRUE(last.out.empty());
}

}  // namespace
