/*
 * Checks the generators that turn a footing column's section into fabrication records: main bars,
 * hoops, restraint ties, hairpins and top hoops. Each test builds a section, hands it over with a
 * template line and reads the appended records back from the run's own array. The template
 * supplies mark, group, floor and multiple, and the generators add codes, pieces, lengths and
 * grade. A record's SumPiece is its pieces times the multiple, 2 in most tests. The last part
 * feeds unusable and extreme values through the same calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "members/pier/tests/pierfixture.h"

namespace {
using namespace piertest;

// An engine with the fixture's settings writing into its own result array.
struct CRun {
  // The engine keeps a pointer to this object's own array. A copied CRun would go on writing into
  // the array of the original, so each test creates its run in place.
  CRun() {
    FillSettings(e);
    e.ResultLines = &out;
  }
  CColumnBarEngine e;
  CProcDataArray out;
};

// Clear runs first because it would wipe the texts set after it. The multiple of 2 makes each
// SumPiece twice its Piece in the tests below.
CColumnBarLine Template() {
  CColumnBarLine t;
  t.Clear();
  t.MemberText = "基礎柱";
  t.FloorIndex = 2;
  t.Group = "X1-Y1";
  t.Mark = "FC1";
  t.Note = "(FC1)-立上[  1500 mm]";
  t.Multiple = 2;
  return t;
}

// The net height is 1060 - 100 - 60 = 900. The anchorage figures mean 15 diameters but at least
// 150 mm. Hook and anchor types stay at their defaults, and tests that depend on them set them.
CPedestalInput Input() {
  CPedestalInput in;
  in.Mark = "FC1";
  in.Multiple = 2;
  in.Height = 1060;  // net 900 with the covers below
  in.UpperSpace = 60;
  in.LowerSpace = 100;
  in.AnchorD = 15;
  in.AnchorM = 150;
  in.TopSize = 13;
  in.TopPiece = 2;
  return in;
}

// Groups 0 and 2 receive the same bars so that a test can compare body and footing with equal
// counts; group 1 keeps what the fixture put there.
CColumnBarSection MainSection(int d, int total) {
  CColumnBarSection s = RectSection();
  s.Main[0].Size = static_cast<std::int16_t>(d);
  s.Main[0].Count = static_cast<std::int16_t>(total);
  s.Main[2] = s.Main[0];
  return s;
}

// ---- main bars ---------------------------------------------------------------------------

TEST(PedestalMainBars, TopHooksOnFourCornerBarsOfTwelve) {
  CRun r;
  CPedestalInput in = Input();
  in.UpperHookType = 1;
  // The result is 1 although two lines are appended, so it tells that bars were generated, not how
  // many lines there are.
  ASSERT_EQ(r.e.GenerateMainBars(MainSection(22, 12), in, Template(), 0), 1);
  ASSERT_EQ(r.out.size(), 2u);
  // 15 x 22 = 330 exceeds the minimum of 150, and the top hook takes 12 x 22 = 264, so a hooked
  // bar is 900 + 330 + 264 = 1494 long. Four of the twelve bars get this shape and the other eight
  // go on a second line without the top hook.
  const int anchor = 15 * 22, top = 12 * 22;
  EXPECT_EQ(r.out[0].TypeCode, 3113);
  EXPECT_EQ(r.out[0].Piece, 4);
  EXPECT_EQ(r.out[0].SumPiece, 8);
  EXPECT_EQ((std::vector<int>(r.out[0].PartLength, r.out[0].PartLength + 4)), (std::vector<int>{900, anchor, top, 0}));
  EXPECT_EQ(r.out[0].TotalLength, 900 + anchor + top);
  EXPECT_EQ(r.out[1].TypeCode, 2006);
  EXPECT_EQ(r.out[1].Piece, 8);
  EXPECT_EQ(r.out[1].SumPiece, 16);
  EXPECT_EQ((std::vector<int>(r.out[1].PartLength, r.out[1].PartLength + 3)), (std::vector<int>{900, anchor, 0}));
  for (const auto& rec : r.out) {
    EXPECT_EQ(rec.PartName, "主筋");
    EXPECT_EQ(rec.MatrialTypeIndex, 0);
    EXPECT_EQ(rec.SizeCode, 22);
    EXPECT_EQ(rec.Mark, "FC1");
    EXPECT_EQ(rec.Group, "X1-Y1");
    EXPECT_EQ(rec.FloorIndex, 2);
    EXPECT_EQ(rec.MatrialCode, -1);  // MainGrade 0: the caller chooses the grade
  }
}

// With a top hook, at most four bars go on the first line and the rest on the second; three or
// four bars leave no second line. Without a top hook all bars share the first line. The bottom
// anchor type decides the pair of codes, 3113 and 2006 or 3053 and 2028. Group 2 with a top hook
// puts all its bars on the second line.
TEST(PedestalMainBars, PiecesByGroupHookAndCount) {
  struct Case {
    const char* name;
    int group, total, upperHook, lowerAnchor;
    std::vector<std::pair<int, int>> lines;  // code, pieces
  } cases[] = {
      {"three bars all hooked", 0, 3, 1, 0, {{3113, 3}}},
      {"four bars all hooked", 0, 4, 1, 0, {{3113, 4}}},
      {"no top hook: one line", 0, 12, 0, 0, {{3113, 12}}},
      {"hooked anchorage", 0, 12, 1, 1, {{3053, 4}, {2028, 8}}},
      {"hooked anchorage, no top hook", 0, 12, 0, 1, {{3053, 12}}},
      {"footing group: all on the second line", 2, 12, 1, 0, {{2006, 12}}},
      {"footing group without top hook", 2, 12, 0, 0, {{3113, 12}}},
      {"empty middle group", 1, 12, 1, 0, {}},
      {"unknown group acts as the body", 7, 12, 1, 0, {{3113, 4}, {2006, 8}}},
      {"no bars", 0, 0, 1, 0, {}},
  };
  for (const Case& c : cases) {
    CRun r;
    CPedestalInput in = Input();
    in.UpperHookType = c.upperHook;
    in.LowerAnchorType = c.lowerAnchor;
    CColumnBarSection s = MainSection(22, c.total);
    // Makes sure the middle group has no bars, whatever the fixture holds, so that its case yields
    // no line.
    s.Main[1] = CMainBarGroup{};
    r.e.GenerateMainBars(s, in, Template(), c.group);
    ASSERT_EQ(r.out.size(), c.lines.size()) << c.name;
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      EXPECT_EQ(r.out[k].TypeCode, c.lines[k].first) << c.name;
      EXPECT_EQ(r.out[k].Piece, c.lines[k].second) << c.name;
    }
  }
}

// Anchor type 0 takes the longer of 15 diameters and 150 mm: 13 mm gives 195, and 10 mm lands
// exactly on 150. Types 1 and 2 use 12 diameters without the minimum, so 10 mm gives 120.
TEST(PedestalMainBars, AnchorageIsTheLongerOfDMultipleAndMinimum) {
  struct Case {
    int d, lowerAnchor, anchor;
  } cases[] = {{13, 0, 195}, {10, 0, 150}, {22, 0, 330}, {13, 1, 12 * 13}, {10, 2, 12 * 10}};
  for (const Case& c : cases) {
    CRun r;
    CPedestalInput in = Input();
    in.LowerAnchorType = c.lowerAnchor;
    r.e.GenerateMainBars(MainSection(c.d, 8), in, Template(), 0);
    ASSERT_EQ(r.out.size(), 1u);
    EXPECT_EQ(r.out[0].PartLength[1], c.anchor) << "d" << c.d << " anchor type " << c.lowerAnchor;
    // The third segment holds 12 diameters even though the default input puts all eight bars on
    // one line.
    EXPECT_EQ(r.out[0].PartLength[2], 12 * c.d);
  }
}

TEST(PedestalMainBars, GradeStampAndNoNetHeight) {
  CRun r;
  CColumnBarSection s = MainSection(22, 12);
  // A main grade of 3 is stamped as 1000 + 3; with grade 0 the code stays at -1.
  s.MainGrade = 3;
  r.e.GenerateMainBars(s, Input(), Template(), 0);
  ASSERT_EQ(r.out.size(), 1u);
  EXPECT_EQ(r.out[0].MatrialCode, 1003);

  CPedestalInput flat = Input();
  // The covers of 100 + 60 use up the whole height, so the net height is 0, nothing is appended
  // and the line from the first call remains alone.
  flat.Height = 160;  // exactly the covers
  EXPECT_EQ(r.e.GenerateMainBars(s, flat, Template(), 0), 0);
  EXPECT_EQ(r.out.size(), 1u);
}

// ---- hoops ---------------------------------------------------------------------------------

CColumnBarSection HoopSection(int hookType, int second = 0) {
  // Only block 2 gets the D13 hoop with the wanted hook type, so the hoop tests pass block 2. A
  // second diameter of 0 means that all levels share the first one.
  CColumnBarSection s = RectSection();
  s.Hoop[2] = Hoop13();
  s.Hoop[2].HookType = static_cast<std::int16_t>(hookType);
  s.Hoop[2].SecondSize = static_cast<std::int16_t>(second);
  return s;
}

TEST(PedestalHoops, LevelsOverTheNetHeightWithOneOrTwoDiameters) {
  {
    CRun r;
    r.e.GenerateHoops(HoopSection(0), Template(), 900, 2);
    // The net height of 900 gives ten levels here, hence 10 pieces and 20 over both columns.
    ASSERT_EQ(r.out.size(), 1u);
    EXPECT_EQ(r.out[0].TypeCode, 6001);
    EXPECT_EQ(r.out[0].PartName, "帯筋 立上");
    EXPECT_EQ(r.out[0].Piece, 10);
    EXPECT_EQ(r.out[0].SumPiece, 20);
    EXPECT_EQ(r.out[0].WeldCount, 0);
    EXPECT_EQ(r.out[0].MatrialCode, 1003);  // grade 3
  }
  {
    CRun r;
    // With a second diameter the ten levels are shared out, five each on separate lines. Each line
    // computes its hooks from its own diameter, 91 for 13 mm and 70 for 10 mm.
    r.e.GenerateHoops(HoopSection(0, 10), Template(), 900, 2);
    ASSERT_EQ(r.out.size(), 2u);
    EXPECT_EQ(r.out[0].SizeCode, 13);
    EXPECT_EQ(r.out[0].Piece, 5);
    EXPECT_EQ(r.out[0].PartLength[4], 13 * 7);
    EXPECT_EQ(r.out[1].SizeCode, 10);
    EXPECT_EQ(r.out[1].Piece, 5);
    EXPECT_EQ(r.out[1].PartLength[4], 10 * 7);
  }
}

TEST(PedestalHoops, NameByBlock) {
  const std::pair<int, const char*> cases[] = {{0, "帯筋"}, {1, "帯筋 仕口"}, {2, "帯筋 立上"}, {4, "帯筋"}};
  for (auto [block, name] : cases) {
    CRun r;
    CColumnBarSection s = HoopSection(0);
    // Block 4 falls back to hoop 0, and blocks 0 and 1 read their own hoops, so all three need a
    // usable hoop before the names can be compared.
    s.Hoop[0] = s.Hoop[1] = s.Hoop[2];
    r.e.GenerateHoops(s, Template(), 900, block);
    ASSERT_EQ(r.out.size(), 1u) << block;
    EXPECT_EQ(r.out[0].PartName, name);
  }
}

// Hook type 4 makes a hoop of separate legs, one line for each direction. Every level needs two
// legs per direction, so ten levels give 20 pieces and 40 over both columns, with one weld counted
// per piece.
TEST(PedestalHoops, LegPairsAreDoubledAndWelded) {
  CRun r;
  r.e.GenerateHoops(HoopSection(4), Template(), 900, 2);
  ASSERT_EQ(r.out.size(), 2u);
  EXPECT_EQ(r.out[0].TypeCode, 2001);
  EXPECT_EQ(r.out[1].TypeCode, 2005);
  for (const auto& rec : r.out) {
    EXPECT_EQ(rec.Piece, 20);
    EXPECT_EQ(rec.SumPiece, 40);
    EXPECT_EQ(rec.WeldCount, 40);
  }
}

TEST(PedestalHoops, WeldedCodesCountTheirWelds) {
  const std::pair<int, bool> cases[] = {{2, false}, {3, true}, {5, false}, {6, false}};
  for (auto [hookType, welded] : cases) {
    for (int circular : {0, 1}) {
      CRun r;
      CColumnBarSection s = HoopSection(hookType);
      s.Circular = static_cast<std::int16_t>(circular);
      r.e.GenerateHoops(s, Template(), 900, 2);
      ASSERT_FALSE(r.out.empty());
      const int code = r.out[0].TypeCode;
      // Codes 1101, 1111 and 5061 count one weld per piece in total, and other codes in this test
      // count none. On a rectangle only hook type 3 reaches such a code, while on a circle types 2
      // and 3 both do.
      const bool weldedCode = code == 1101 || code == 1111 || code == 5061;
      EXPECT_EQ(r.out[0].WeldCount, weldedCode ? r.out[0].SumPiece : 0) << code;
      if (!circular) {
        EXPECT_EQ(weldedCode, welded) << code;
      }
    }
  }
}

// A spiral is a single piece per column, so two columns give a SumPiece of 2. The total is the net
// height, not the length of the wire, because the length rule for spiral codes leaves the total
// alone. The third segment holds the ten levels plus 3, and the seventh the outer width of 600.
TEST(PedestalHoops, SpiralIsOneLineOverTheNetHeight) {
  for (int circular : {0, 1}) {
    CRun r;
    CColumnBarSection s = HoopSection(1, 10);  // the second diameter is not used by spirals
    s.Circular = static_cast<std::int16_t>(circular);
    r.e.GenerateHoops(s, Template(), 900, 2);
    ASSERT_EQ(r.out.size(), 1u);
    const auto& rec = r.out[0];
    EXPECT_EQ(rec.TypeCode, circular ? 9981 : 9971);
    EXPECT_EQ(rec.TotalLength, 900);
    EXPECT_EQ(rec.PartLength[0], 500);
    EXPECT_EQ(rec.PartLength[2], 10 + 3);
    EXPECT_EQ(rec.PartLength[3], 100);
    EXPECT_EQ(rec.PartLength[6], 600);
    EXPECT_EQ(rec.Piece, 1);
    EXPECT_EQ(rec.SumPiece, 2);
  }
}

// With only the second diameter given, the hoop takes its hooks and ends from the diameter it is
// made of, not from the empty first diameter (0 mm).
TEST(PedestalHoops, OnlyTheSecondDiameterGiven) {
  CRun r;
  CColumnBarSection s = HoopSection(0, 10);
  s.Hoop[2].Size = 0;
  r.e.GenerateHoops(s, Template(), 900, 2);
  ASSERT_EQ(r.out.size(), 1u);
  EXPECT_EQ(r.out[0].SizeCode, 10);
  // All ten levels fall to the one diameter given; they are not halved as they are with two
  // diameters.
  EXPECT_EQ(r.out[0].Piece, 10);
  EXPECT_EQ(r.out[0].PartLength[4], 10 * 7);
}

// Series 0 maps grades 1, 3 and 5 to 1000 plus the grade, but 8 becomes 1006 and 9 becomes 1000.
// Grades 0, 6, 7 and 10 have no code and leave -1. Series 1 gives 2001 for grade 3 as well as for
// none, and series 2 gives 3001.
TEST(PedestalHoops, GradeStampBySeriesAndGrade) {
  struct Case {
    int series, grade, code;
  } cases[] = {{0, 1, 1001}, {0, 5, 1005}, {0, 8, 1006}, {0, 9, 1000}, {0, 0, -1}, {0, 6, -1},
               {0, 7, -1},   {0, 10, -1},  {1, 3, 2001},  {1, 0, 2001},  {2, 9, 3001}};
  for (const Case& c : cases) {
    CRun r;
    CColumnBarSection s = HoopSection(0);
    s.Hoop[2].Series = static_cast<std::int16_t>(c.series);
    s.Hoop[2].Grade = static_cast<std::int16_t>(c.grade);
    r.e.GenerateHoops(s, Template(), 900, 2);
    ASSERT_EQ(r.out.size(), 1u);
    EXPECT_EQ(r.out[0].MatrialCode, c.code) << "series " << c.series << " grade " << c.grade;
    EXPECT_EQ(r.out[0].MatrialTypeIndex, c.series);
  }
}

TEST(PedestalHoops, RefusedLinesLeaveEarlierLinesAlone) {
  // Hook type 8 on a rectangle has no length rule: the lines are refused, counted, and the
  // grade of the hoop is not stamped onto the main bar before them.
  CRun r;
  // Puts a record in the array first. If the hoop generator stamped the last record without
  // checking that its own line was accepted, this main bar would receive the hoop's grade.
  r.e.GenerateMainBars(MainSection(22, 12), Input(), Template(), 0);
  r.e.GenerateHoops(HoopSection(8), Template(), 900, 2);
  ASSERT_EQ(r.out.size(), 1u);
  EXPECT_EQ(r.out[0].MatrialCode, -1);
  // Type 8 yields code 3011 in both slots, and each slot is refused once.
  EXPECT_EQ(r.e.RefusedLines(), 2);
}

// ---- restraint ties and hairpins -------------------------------------------------------------

TEST(PedestalTies, StraightTiesAcrossBothDirections) {
  // The counts are ties per level: two give 20 pieces over ten levels, three give 30 and 60 over
  // both columns. Ties counted in X run across the 400 side with code 3084, those counted in Y
  // across the 500 side with 3081. Their kind 2 hook is 5 x 10 = 50, at the tie's own diameter.
  CRun r;
  CColumnBarSection s = HoopSection(0);
  s.Hoop[2].CountX = 2;
  s.Hoop[2].CountY = 3;
  r.e.GenerateRestraintBars(s, Template(), 900, 2);
  ASSERT_EQ(r.out.size(), 2u);
  EXPECT_EQ(r.out[0].TypeCode, 3084);
  EXPECT_EQ(r.out[0].Piece, 20);
  EXPECT_EQ(r.out[0].PartLength[0], 400);
  EXPECT_EQ(r.out[0].PartLength[1], 10 * 5);
  EXPECT_EQ(r.out[1].TypeCode, 3081);
  EXPECT_EQ(r.out[1].Piece, 30);
  EXPECT_EQ(r.out[1].SumPiece, 60);
  for (const auto& rec : r.out) {
    EXPECT_EQ(rec.PartName, "拘束筋");
    EXPECT_EQ(rec.SizeCode, 10);
    EXPECT_EQ(rec.MatrialCode, 1001);  // the tie grade 1, not the hoop's
  }
}

// Each hairpin replaces two straight ties and an odd tie stays straight, so a count of 5 gives two
// hairpins and one tie per level, or 20 and 10 pieces over ten levels. Hairpins share code 6001
// with closed hoops and are told apart by their part name.
TEST(PedestalTies, HairpinsTakeThePairs) {
  struct Case {
    int countX;
    int straight, hairpins;  // pieces per level
  } cases[] = {{4, 0, 2}, {5, 1, 2}, {1, 1, 0}, {2, 0, 1}};
  for (const Case& c : cases) {
    CRun r;
    r.e.HairpinMode = 1;
    CColumnBarSection s = HoopSection(0);
    s.Hoop[2].CountX = static_cast<std::int16_t>(c.countX);
    s.Hoop[2].CountY = 0;
    r.e.GenerateRestraintBars(s, Template(), 900, 2);
    int straight = 0, hairpins = 0;
    for (const auto& rec : r.out) {
      if (rec.TypeCode == 3084) straight += rec.Piece;
      if (rec.TypeCode == 6001) {
        EXPECT_EQ(rec.PartName, "拘束筋(松葉)");
        hairpins += rec.Piece;
      }
      EXPECT_NE(rec.TypeCode, 3081);  // no ties across Y
    }
    EXPECT_EQ(straight, c.straight * 10) << c.countX;
    EXPECT_EQ(hairpins, c.hairpins * 10) << c.countX;
  }
}

// The inside length is divided by the count plus one and multiplied by half the count, rounded up.
// The division comes first and drops its remainder: 500 / 6 = 83, times 3 is 249, not 250. Only
// the legs in the tie's own direction are cut, while the other sides keep the full 400 or 500.
TEST(PedestalTies, HairpinLegsAreCutToTheirShareButNotBelow170) {
  CRun r;
  r.e.HairpinMode = 1;
  CColumnBarSection s = HoopSection(0);
  s.Hoop[2].CountX = 5;
  s.Hoop[2].CountY = 9;
  r.e.GenerateHairpinRestraintBars(s, Template(), 900, 2);
  ASSERT_EQ(r.out.size(), 2u);
  // X: 500 / 6 x (2 + 1) = 249, 480 / 6 x 3 = 240; Y: 400 / 10 x (4 + 1) = 200, 380 / 10 x 5 = 190.
  EXPECT_EQ(r.out[0].PartLength[0], 249);
  EXPECT_EQ(r.out[0].PartLength[3], 240);
  EXPECT_EQ(r.out[0].PartLength[1], 400);
  EXPECT_EQ(r.out[1].PartLength[1], 200);
  EXPECT_EQ(r.out[1].PartLength[2], 190);
  EXPECT_EQ(r.out[1].PartLength[0], 500);
  for (const auto& rec : r.out) {
    int sum = 0;
    for (int k = 0; k < 8; ++k) sum += rec.PartLength[k];
    EXPECT_EQ(rec.TotalLength, sum);
    EXPECT_EQ(rec.PartLength[4], 13 * 7);  // hooks at the hoop's diameter
  }

  CRun small;
  small.e.HairpinMode = 1;
  CColumnBarSection narrow = HoopSection(0);
  narrow.SizeX = narrow.SizeXX = 400;  // inside 300: 300 / 9 x 4 = 132 -> 170
  // An even count of 8 gives a multiplier of 4, so both legs come to 33 x 4 = 132 and are raised
  // to the lower limit of 170.
  narrow.Hoop[2].CountX = 8;
  small.e.GenerateHairpinRestraintBars(narrow, Template(), 900, 2);
  ASSERT_FALSE(small.out.empty());
  EXPECT_EQ(small.out[0].PartLength[0], 170);
  EXPECT_EQ(small.out[0].PartLength[3], 170);
}

// ---- top hoops -----------------------------------------------------------------------------

TEST(PedestalTopHoops, OneLineOfTheHoopShapeWithoutGradeStamp) {
  // Top hoops replace a spiral by a closed shape, 6001 on a rectangle and 3171 on a circle, since
  // a few separate hoops cannot be wound. The leg type 4 writes only its first code, so one line
  // results in each case.
  struct Case {
    int hookType, circular, code;
  } cases[] = {{0, 0, 6001}, {1, 0, 6001}, {1, 1, 3171}, {2, 0, 5071}, {4, 0, 2001}};
  for (const Case& c : cases) {
    CRun r;
    CColumnBarSection s = HoopSection(c.hookType);
    s.Circular = static_cast<std::int16_t>(c.circular);
    // The arguments after the template are block, diameter and pieces. The 16 mm passed here
    // overrides the hoop's 13 mm, and the two pieces are multiplied by the template's 2 to give 4.
    EXPECT_EQ(r.e.GenerateTopHoops(s, Template(), 2, 16, 2), 1);
    ASSERT_EQ(r.out.size(), 1u);
    const auto& rec = r.out[0];
    EXPECT_EQ(rec.TypeCode, c.code);
    EXPECT_EQ(rec.PartName, "帯筋(ﾄｯﾌﾟ)");
    EXPECT_EQ(rec.SizeCode, 16);
    EXPECT_EQ(rec.Piece, 2);
    EXPECT_EQ(rec.SumPiece, 4);
    EXPECT_EQ(rec.MatrialCode, -1);
  }
  CRun r;
  CColumnBarSection s = HoopSection(0);
  // Series 3 and, below, hook type 12 have no valid shape or material, so the call returns 0 and
  // the array stays empty.
  s.Hoop[2].Series = 3;
  EXPECT_EQ(r.e.GenerateTopHoops(s, Template(), 2, 13, 2), 0);
  s = HoopSection(12);
  EXPECT_EQ(r.e.GenerateTopHoops(s, Template(), 2, 13, 2), 0);
  EXPECT_TRUE(r.out.empty());
}

// A diameter of 0 also governs the hooks: they are computed from the hoop's 13 mm, 7 x 13 = 91.
TEST(PedestalTopHoops, SizeZeroTakesTheHoopDiameter) {
  CRun r;
  r.e.GenerateTopHoops(HoopSection(0), Template(), 2, 0, 2);
  ASSERT_EQ(r.out.size(), 1u);
  EXPECT_EQ(r.out[0].SizeCode, 13);
  EXPECT_EQ(r.out[0].PartLength[4], 13 * 7);
}

// ---- bad input ---------------------------------------------------------------------------------

TEST(PedestalBadInput, NoLineAndNoCrash) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each spoils a fresh
    // section or the net height, so no case affects the next.
    void (*spoil)(CColumnBarSection&, int& net);
  } cases[] = {
      // Ties also accept the hoop's value 16 as their series; both are spoilt.
      {"series 3", [](CColumnBarSection& s, int&) { s.Hoop[2].Series = s.Hoop[2].SubSeries = s.Hoop[2].Spare[2] = 3; }},
      {"series -1", [](CColumnBarSection& s, int&) { s.Hoop[2].Series = s.Hoop[2].SubSeries = s.Hoop[2].Spare[2] = -1; }},
      {"no diameter", [](CColumnBarSection& s, int&) { s.Hoop[2].Size = 0; s.Hoop[2].SecondSize = 0; s.Hoop[2].SubSize = 0; }},
      {"pitch 0", [](CColumnBarSection& s, int&) { s.Hoop[2].Pitch = 0; s.Hoop[2].SubHoopPitch = 0; }},
      {"negative pitch", [](CColumnBarSection& s, int&) { s.Hoop[2].Pitch = -100; s.Hoop[2].SubHoopPitch = -5; }},
      {"net 0", [](CColumnBarSection&, int& net) { net = 0; }},
      {"net below 0", [](CColumnBarSection&, int& net) { net = -500; }},
  };
  for (const Case& c : cases) {
    CRun r;
    CColumnBarSection s = HoopSection(0);
    int net = 900;
    c.spoil(s, net);
    r.e.GenerateHoops(s, Template(), net, 2);
    r.e.GenerateRestraintBars(s, Template(), net, 2);
    // Straight ties and hairpins are generated by different paths, so the same spoilt input runs
    // once in each mode.
    r.e.HairpinMode = 1;
    r.e.GenerateRestraintBars(s, Template(), net, 2);
    EXPECT_TRUE(r.out.empty()) << c.name;
  }
  // No result array: every generator runs without a target.
  CColumnBarEngine e;
  // The settings are loaded but ResultLines stays null, so every generator gets as far as handing
  // over a line with nowhere to put it.
  FillSettings(e);
  CColumnBarSection s = HoopSection(0);
  s.Main[0].Size = 22;
  s.Main[0].Count = 12;
  e.GenerateMainBars(s, Input(), Template(), 0);
  e.GenerateHoops(s, Template(), 900, 2);
  e.GenerateRestraintBars(s, Template(), 900, 2);
  e.HairpinMode = 1;
  e.GenerateRestraintBars(s, Template(), 900, 2);
  // The result is still 1 without an array, so it does not prove that a line was stored. The
  // missing array is not counted as a refusal either.
  EXPECT_EQ(e.GenerateTopHoops(s, Template(), 2, 13, 2), 1);
  EXPECT_EQ(e.RefusedLines(), 0);
}

TEST(PedestalBadInput, ExtremeValuesNeitherOverflowNorCrash) {
  CRun r;
  r.e.Settings.Chain.StdSpace = -2000000000;
  r.e.Settings.Chain.HookRemain = 2000000000;
  r.e.Settings.All.fill(2000000000);
  r.e.SpiralEndFactor = 1e300;
  CColumnBarSection s = HoopSection(0);
  s.SizeX = s.SizeY = s.SizeXX = s.SizeYY = 2000000000;
  s.MainGrade = 2000000000;
  s.Main[0].Size = 32767;
  s.Main[0].Count = 32767;
  s.Hoop[2].Size = s.Hoop[2].SubSize = 32767;
  s.Hoop[2].Pitch = s.Hoop[2].SubHoopPitch = 1;
  s.Hoop[2].CountX = s.Hoop[2].CountY = 32767;
  CPedestalInput in = Input();
  in.Height = 2000000000;
  // Negative covers increase the net height: 2,000,000,000 less twice -2,000,000,000 is
  // 6,000,000,000, which does not fit in 32 bits.
  in.LowerSpace = in.UpperSpace = -2000000000;
  in.AnchorD = 2000000000;
  in.Multiple = 2000000000;
  CColumnBarLine t = Template();
  t.Multiple = 2000000000;
  // Runs all ten hook types on both section shapes, so every code the hoop types can produce meets
  // the extreme sizes, counts and multiples.
  for (int hookType = 0; hookType <= 9; ++hookType) {
    for (int circular : {0, 1}) {
      s.Hoop[2].HookType = static_cast<std::int16_t>(hookType);
      s.Circular = static_cast<std::int16_t>(circular);
      r.e.GenerateMainBars(s, in, t, 0);
      r.e.GenerateHoops(s, t, 2000000000, 2);
      r.e.HairpinMode = 1;
      r.e.GenerateRestraintBars(s, t, 2000000000, 2);
      // Switches hairpins off again, so each round starts in the same mode as the first.
      r.e.HairpinMode = 0;
      r.e.GenerateTopHoops(s, t, 2, 32767, 2000000000);
    }
  }
  // Only a sanitizer build reveals an overflow here; a plain build merely shows that the calls
  // return and that some lines are kept.
  EXPECT_FALSE(r.out.empty());  // the sanitizers watch the arithmetic
}

}  // namespace
