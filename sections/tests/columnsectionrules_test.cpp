// The column section editor's rules over the grades and sizes of a generated control database:
// totals, follow-ups, the joint-part pitch, the series of a material (by its Type, not its list
// position), the main-bar list conversion, the diameter checks in order, the carry-over to the
// next number, the picture shapes, and the schematic drawing's primitives.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/db/sectionops.h"
#include "common/db/shapetables.h"
#include "common/db/testing/dbfixture.h"
#include "sections/columnsectionrules.h"

namespace {

// Loads sizes and grades straight from the generated program folder, without InitInstance, so no
// project check or message takes part. gtest builds a new fixture for each test, so changes to app
// or the folder do not carry over.
class ColumnSectionRulesTest : public ::testing::Test {
 protected:
  ColumnSectionRulesTest() {
    app.LoadSizes(fx.ProgramFolder());
    app.LoadMaterials(fx.ProgramFolder());
  }
  CProjectFixture fx;
  CSectionRegisterApp app{ESectionKind::Column};
};

// The tests set just the fields they are about and leave the rest as InitRecord gives them, so
// they depend on its starting values.
CPartChainRecord Blank() {
  CPartChainRecord r;
  InitRecord(&r);
  return r;
}

// Each face counts its own corner bars, so a bar on a corner is counted twice: four faces of 4
// make 16, less four shared corners 12. With 3 and 3 on two faces only, the expected total is 6 -
// 2 = 4.
TEST(ColumnSectionTotals, MainAndCoreBars) {
  struct Case {
    const char* name;
    int b, d, bb, dd, total;
  } cases[] = {
      {"4 a face: four shared corners", 4, 4, 4, 4, 12},
      {"1 a face: no deduction below a sum of 5", 1, 1, 1, 1, 4},
      {"sum of 4 keeps its corners", 2, 2, 0, 0, 4},
      {"B and D only", 3, 3, 0, 0, 4},
      {"one bar on D and D': no corner shared", 2, 1, 2, 1, 6},
      {"no bars", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CPartChainRecord s = Blank();
    s.MainPieceX = c.b;
    s.MainPieceY = c.d;
    s.MainPieceXX = c.bb;
    s.MainPieceYY = c.dd;
    // The same numbers go through the record and through the plain function, so the two ways to a
    // total cannot drift apart.
    EXPECT_EQ(ColumnMainBarTotal(s), c.total) << c.name;
    EXPECT_EQ(FourFaceTotal(c.b, c.d, c.bb, c.dd), c.total) << c.name;
  }
  // On a round column the four counts all repeat the number on the circle, so the total is 8 and
  // not a sum over faces.
  CPartChainRecord round = Blank();
  round.Circle = 1;
  round.MainPieceX = 8;
  round.MainPieceY = 8;
  round.MainPieceXX = 8;
  round.MainPieceYY = 8;
  EXPECT_EQ(ColumnMainBarTotal(round), 8);

  // Core bars 2 and 2 sum to 4, where no corner is deducted.
  CPartChainRecord core = Blank();
  core.FMainPieceX = 2;
  core.FMainPieceY = 2;
  EXPECT_EQ(ColumnCoreBarTotal(core), 4);
}

// Each follow-up is called right after its field is set, as each takes its value from the record.
// The main diameter is entered on Y and must reach X, XX and YY.
TEST(ColumnSectionFollowUps, FacesFollowBAndD) {
  CPartChainRecord s = Blank();
  s.SizeX = 600;
  FollowColumnB(s);
  s.SizeY = 600;
  FollowColumnD(s);
  s.MainSizeY = 22;
  FollowColumnMainSize(s);
  s.MainPieceX = 4;
  FollowColumnBCount(s);
  s.MainPieceY = 4;
  FollowColumnDCount(s);
  EXPECT_EQ(s.SizeXX, 600);
  EXPECT_EQ(s.SizeYY, 600);
  EXPECT_EQ(s.MainSizeX, 22);
  EXPECT_EQ(s.MainSizeXX, 22);
  EXPECT_EQ(s.MainSizeYY, 22);
  EXPECT_EQ(ColumnMainBarTotal(s), 12);

  // A round column: B is the diameter and the D count is the number on the circle.
  CPartChainRecord r = Blank();
  r.Circle = 1;
  r.SizeX = 800;
  FollowColumnB(r);
  // Here the count is entered on Y and must also reach X and XX, the reverse of the size, which
  // goes from X to Y.
  r.MainPieceY = 8;
  FollowColumnDCount(r);
  EXPECT_EQ(r.SizeY, 800);
  EXPECT_EQ(r.SizeYY, 800);
  EXPECT_EQ(r.MainPieceX, 8);
  EXPECT_EQ(r.MainPieceXX, 8);
  EXPECT_EQ(ColumnMainBarTotal(r), 8);
}

TEST(ColumnSectionFollowUps, JointPartPitchFromTheGeneralPitch) {
  // `pitched` false: a general pitch above 0 gave a joint pitch of 0, which the editor tells.
  struct Case {
    int pitch;
    double panel;
    int joint;
    bool pitched;
  } cases[] = {{100, 1.5, 150, true},  {125, 1.5, 187, true},   {0, 1.5, 0, true},
               {-125, 1.5, -187, true}, {100, 0.0, 0, false},   {100, 0.001, 0, false},
               {100, 2.0, 200, true},  {2000000000, 2.0, 2147483647, true}};
  for (const Case& c : cases) {
    CPartChainRecord s = Blank();
    s.HoopMainPitch = c.pitch;
    s.HoopMainSize = 13;
    EXPECT_EQ(FollowColumnGeneralPitch(s, c.panel), c.pitched) << c.pitch << " x " << c.panel;
    EXPECT_EQ(s.HoopMainPitchP, c.joint) << c.pitch << " x " << c.panel;
    EXPECT_EQ(s.HoopMainPitchF, c.joint) << c.pitch << " x " << c.panel;
    EXPECT_EQ(s.HoopMainSizeP, 13);
    EXPECT_EQ(s.HoopMainSizeF, 13);
  }
}

// Seeded grades in table order: SD295A, SD295B, SD345, SD390, SD490, ｾﾝ断筋 (Type 1),
// 高強度 (Type 2), SD590, SD295.
TEST_F(ColumnSectionRulesTest, SeriesFollowsTheMaterialsType) {
  // An assertion that ends the test, because the expected series below are tied to these nine
  // positions.
  ASSERT_EQ(app.m_nMaterialCount, 9);
  const int expected[] = {0, 0, 0, 0, 0, 0, 1, 2, /* SD590, once taken for "S" */ 0, 0};
  for (int p = 0; p <= 9; ++p) EXPECT_EQ(SeriesOfMaterial(p, app), expected[p]) << p;
  // A position outside the list gives 0, the same answer as a Type 0 grade, so the result alone
  // does not show that the position was bad.
  EXPECT_EQ(SeriesOfMaterial(10, app), 0);
  EXPECT_EQ(SeriesOfMaterial(-1, app), 0);

  // The way back is not an exact inverse: series 0 gives position 0 and not the first Type 0
  // grade.
  EXPECT_EQ(MaterialOfSeries(0, app), 0);  // "D": 仕様準拠
  EXPECT_EQ(MaterialOfSeries(1, app), 6);
  EXPECT_EQ(MaterialOfSeries(2, app), 7);
  // The first grade of the Type, wherever it stands.
  CMasterStore moved;
  // The Types stand in another order than in the seeded table, so an answer built on fixed
  // positions would fail: Type 1 is now at 3 and Type 2 at 1.
  moved.m_nMaterialCount = 3;
  moved.m_Materials[0] = {3001, "高強度", 2};
  moved.m_Materials[1] = {1003, "SD345", 0};
  moved.m_Materials[2] = {2001, "ｾﾝ断筋", 1};
  EXPECT_EQ(MaterialOfSeries(1, moved), 3);
  EXPECT_EQ(MaterialOfSeries(2, moved), 1);
  EXPECT_EQ(SeriesOfMaterial(1, moved), 2);
  // The Type 1 entry is still in the array at index 2; only the count excludes it, so the search
  // must stop at the count.
  moved.m_nMaterialCount = 2;  // no Type 1 grade left
  EXPECT_EQ(MaterialOfSeries(1, moved), 0);
}

// The main-bar list leaves out the Type 1 and Type 2 grades at full positions 6 and 7, so its
// positions 6 and 7 stand for 8 and 9. It ends at 7, and both 8 and -1 give -1. The full list has
// ten entries, the nine grades and "仕様準拠".
TEST_F(ColumnSectionRulesTest, MainBarListPositionsAreTheType0Grades) {
  EXPECT_EQ(ColumnMainBarMaterialList(app),
            (std::vector<std::string>{"仕様準拠", "SD295A", "SD295B", "SD345", "SD390", "SD490",
                                      "SD590", "SD295"}));
  EXPECT_EQ(ColumnMaterialList(app).size(), 10u);
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {5, 5}, {6, 8}, {7, 9}, {8, -1}, {-1, -1}};
  for (const auto& [main, full] : cases) EXPECT_EQ(MainBarMaterialPosition(main, app), full) << main;

  // A Type 1 grade ahead of the Type 0 ones: position 1 is the second grade, not the first.
  CMasterStore moved;
  moved.m_nMaterialCount = 3;
  moved.m_Materials[0] = {2001, "ｾﾝ断筋", 1};
  moved.m_Materials[1] = {1003, "SD345", 0};
  moved.m_Materials[2] = {1004, "SD390", 0};
  EXPECT_EQ(MainBarMaterialPosition(1, moved), 2);
  EXPECT_EQ(MainBarMaterialPosition(2, moved), 3);
}

// Every case changes one valid section and expects the message of the first check that fails, or
// an empty text.
TEST_F(ColumnSectionRulesTest, DiameterChecksInTheirOrder) {
  // A section whose every diameter is a "D" size, its materials mostly "仕様準拠".
  CPartChainRecord ok = Blank();
  // A position in the main-bar list, here SD345; the hoop and tie materials below are indexes in
  // the full list instead.
  ok.MainMatrialYIndex = 3;
  ok.MainSizeX = ok.MainSizeY = ok.MainSizeXX = ok.MainSizeYY = 22;
  ok.HoopMainSize = ok.HoopMainSizeP = ok.HoopMainSizeF = 13;
  ok.SubSize = 10;
  ok.DiaSize = 13;
  ok.DiaMatrialIndex = 2;  // a series, not a material
  EXPECT_EQ(ColumnDiameterFault(ok, app), "");

  struct Case {
    const char* name;
    void (*change)(CPartChainRecord&);
    const char* message;
  } cases[] = {
      {"a diameter of 0 always passes",
       [](CPartChainRecord& s) { s.MainSizeY = s.HoopMainSize = 0; }, ""},
      {"main bar not in the size master", [](CPartChainRecord& s) { s.MainSizeY = 23; },
       "径入力ミス！(主筋)"},
      {"main bar of the main-bar list's 6th grade (SD590)",
       [](CPartChainRecord& s) { s.MainMatrialYIndex = 6; }, ""},
      {"main bar past the main-bar list", [](CPartChainRecord& s) { s.MainMatrialYIndex = 8; },
       "径入力ミス！(主筋)"},
      {"core bar", [](CPartChainRecord& s) { s.FMainSizeYY = 23; }, "径入力ミス！(主筋芯筋)"},
      {"U7 hoop of a Type 1 grade",
       [](CPartChainRecord& s) {
         // Full index 6 is the Type 1 grade. Diameter 7 passes with it and fails with index 1 in
         // the next case, so the grade decides and not the size alone.
         s.HoopMainMatrialIndex = 6;
         s.HoopMainSize = 7;
       },
       ""},
      {"U7 hoop of a Type 0 grade",
       [](CPartChainRecord& s) {
         s.HoopMainMatrialIndex = 1;
         s.HoopMainSize = 7;
       },
       "径入力ミス！(フープ)"},
      {"second general-part line", [](CPartChainRecord& s) { s.HoopMainSizeSub = 7; },
       "径入力ミス！(フープ)"},
      {"joint part", [](CPartChainRecord& s) { s.HoopMainSizeSubP = 7; },
       "径入力ミス！(フープ仕口部)"},
      {"inside the foundation beam: no S22",
       [](CPartChainRecord& s) {
         // Full index 7 is the Type 2 grade; diameter 22, valid for the main bars of the same
         // section, is not offered for it.
         s.HoopMainMatrialFIndex = 7;
         s.HoopMainSizeF = 22;
       },
       "径入力ミス！(フープ基礎仕口部)"},
      {"auxiliary tie", [](CPartChainRecord& s) { s.SubMatrialIndex = 6; }, "径入力ミス！(補助筋)"},
      {"diamond hoop checked against its material",
       [](CPartChainRecord& s) {
         // The material of the diamond hoop is in DiaHoopTypeListIndex, while DiaMatrialIndex
         // holds a series. Series 0 with diameter 7 would fail, so this passes only when the
         // material is the one checked.
         s.DiaHoopTypeListIndex = 6;
         s.DiaMatrialIndex = 0;
         s.DiaSize = 7;
       },
       ""},
      {"diamond hoop of a Type 0 material",
       [](CPartChainRecord& s) {
         // The reverse of the case above: series 1 would accept diameter 7, but material 1 is a
         // Type 0 grade and refuses it.
         s.DiaHoopTypeListIndex = 1;
         s.DiaMatrialIndex = 1;
         s.DiaSize = 7;
       },
       "径入力ミス！(ダイヤ筋)"},
      {"the first fault is reported",
       [](CPartChainRecord& s) {
         // Both fields are wrong and the tie is set first, yet the joint part is reported, because
         // the order of the checks decides and not the order of entry.
         s.SubSize = 23;
         s.HoopMainSizeP = 23;
       },
       "径入力ミス！(フープ仕口部)"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the changes from adding up.
    CPartChainRecord s = ok;
    c.change(s);
    EXPECT_EQ(ColumnDiameterFault(s, app), c.message) << c.name;
  }
}

// The saved section also fills fields that must not be carried over: mark, floor, size, bar and
// leg counts, the second hoop lines and the tie shape. Without values in them, a carry-over that
// copied too much would go unnoticed.
TEST(ColumnSectionCarryOver, FirstLineHoopsAndShapesOnly) {
  CPartChainRecord saved = Blank();
  saved.RcdNo = 7;
  saved.Mark = "C1";
  saved.Floor = 3;
  saved.SizeX = 600;
  saved.MainPieceX = 4;
  saved.HoopMainMatrialIndex = 2;
  saved.HoopMainTypeIndex = 1;
  saved.HoopMainSize = 13;
  saved.HoopMainPitch = 100;
  saved.HoopMainSizeSub = 10;
  saved.HoopMainPieceX = 3;
  saved.HoopMainMatrialPIndex = 3;
  saved.HoopMainTypePIndex = 2;
  saved.HoopMainSizeP = 16;
  saved.HoopMainPitchP = 150;
  saved.HoopMainMatrialFIndex = 4;
  saved.HoopMainTypeFIndex = 1;
  saved.HoopMainSizeF = 10;
  saved.HoopMainPitchF = 125;
  saved.HoopMainPitchSubF = 50;
  saved.HoopTypeListMainIndex = 2;
  saved.HoopTypeListMainPIndex = 5;
  saved.HoopTypeListMainFIndex = 7;
  saved.SubHoopTypeListIndex = 1;

  // Built from a blank record and compared as a whole, so a field carried over by mistake fails
  // the test as surely as a missing one.
  CPartChainRecord expected = Blank();
  expected.RcdNo = 8;
  expected.HoopMainMatrialIndex = 2;
  expected.HoopMainTypeIndex = 1;
  expected.HoopMainSize = 13;
  expected.HoopMainPitch = 100;
  expected.HoopMainMatrialPIndex = 3;
  expected.HoopMainTypePIndex = 2;
  expected.HoopMainSizeP = 16;
  expected.HoopMainPitchP = 150;
  expected.HoopMainMatrialFIndex = 4;
  expected.HoopMainTypeFIndex = 1;
  expected.HoopMainSizeF = 10;
  expected.HoopMainPitchF = 125;
  expected.HoopTypeListMainIndex = 2;
  expected.HoopTypeListMainPIndex = 5;
  expected.HoopTypeListMainFIndex = 7;
  EXPECT_TRUE(CarriedOverSection(saved, 8) == expected);
}

// Follows each choice of the shape lists down to its drawing data: list base and choice give a
// slot, the slot a custom code, that code a main code, and the main code the shape with its
// fields.
TEST_F(ColumnSectionRulesTest, EveryChoosableShapeIsInTheGeneratedControlDatabase) {
  CDBType type;
  type.m_bCtrlMain = 1;
  type.m_strFolder = fx.ProgramFolder();
  CDBTypeSub fields;
  fields.m_bCtrlMain = 1;
  fields.m_strFolder = fx.ProgramFolder();
  const auto codes = ColumnShapeSlotCodes();
  struct List {
    int base;
    std::vector<std::string> names;
  };
  const List lists[] = {
      {kSlotGeneralHoop, {std::begin(kColumnHoopShapes), std::end(kColumnHoopShapes)}},
      {kSlotJointHoop, {std::begin(kColumnHoopShapes), std::end(kColumnHoopShapes)}},
      {kSlotTie, {std::begin(kColumnTieShapes), std::end(kColumnTieShapes)}},
      {kSlotDiamond, {std::begin(kColumnDiamondTypes), std::end(kColumnDiamondTypes)}},
  };
  for (const List& list : lists) {
    for (int choice = 0; choice < static_cast<int>(list.names.size()); ++choice) {
      const int slot = ColumnShapeSlot(list.base, choice);
      // Has to hold before the slot is used as an index into codes.
      ASSERT_GE(slot, 0);
      const std::int32_t main = type.GetMainCode(codes[slot]);
      ASSERT_GE(main, 0) << "custom code " << codes[slot];
      CShapeRecord shape;
      CDBType::InitRecord(&shape);
      ASSERT_TRUE(type.FindByMainCode(main, &shape));
      EXPECT_TRUE(fields.LoadFields(main, &shape)) << codes[slot];
      // Ties the order of the names to the order of the codes: swapping two entries in just one of
      // them fails here.
      EXPECT_EQ(shape.Comment, list.names[choice]) << codes[slot];
      // A shape whose fields all have Status 0 counts as not drawn, even though it was found and
      // loaded.
      const bool drawn = std::any_of(shape.Fields.begin(), shape.Fields.end(),
                                     [](const CShapeFieldRecord& f) { return f.Status != 0; });
      EXPECT_TRUE(drawn) << codes[slot];
    }
  }
  // A choice outside the list must give -1 and not some other slot.
  EXPECT_EQ(ColumnShapeSlot(kSlotTie, 10), -1);
  EXPECT_EQ(ColumnShapeSlot(kSlotTie, -1), -1);
}

// ---- the drawing ----

using Shape = CColumnSectionShape;
constexpr int L = 10, T = 10, R = 310, B = 310;  // W = H = 300, spacing (300 - 20) / (n - 1)

// Picks the upright or level lines in blue or green, the colours of hoop legs and ties, and keeps
// their drawing order, on which the tests' indexes rely. Other colours, such as the red of the
// diamond hoops, are left out.
std::vector<Shape> Lines(const std::vector<Shape>& shapes, bool vertical) {
  std::vector<Shape> out;
  for (const Shape& s : shapes)
    if (s.Kind == Shape::EKind::Line && (s.Colour == kSectionBlue || s.Colour == kSectionGreen) &&
        (s.x1 == s.x2) == vertical)
      out.push_back(s);
  return out;
}

// The width of 10 picks out the bars themselves; the inner circle that marks a core bar is 6 wide.
std::vector<Shape> Bars(const std::vector<Shape>& shapes) {
  std::vector<Shape> out;
  for (const Shape& s : shapes)
    if (s.Kind == Shape::EKind::Ellipse && s.Colour == kSectionBarRed && s.x2 - s.x1 == 10)
      out.push_back(s);
  return out;
}

// The same count on all four faces.
CPartChainRecord Square(int bars) {
  CPartChainRecord s = Blank();
  s.MainPieceX = s.MainPieceY = s.MainPieceXX = s.MainPieceYY = bars;
  return s;
}

// Three legs on a face of five bars take the middle bars and leave the corner bars free. The lines
// stop 10 inside the outline at both ends.
TEST(ColumnSectionDrawing, HoopLegsAtTheMiddleBars) {
  CPartChainRecord s = Square(5);
  s.HoopMainPieceX = s.HoopMainPieceY = 3;
  const auto shapes = ColumnSectionDrawing(s, L, T, R, B);
  // 5 bars: spacing 70, bars 1, 2, 3 at 85, 155, 225 from the left (and from the top).
  const auto across = Lines(shapes, true);
  ASSERT_EQ(across.size(), 3u);
  const int xs[] = {L + 5 + 70, L + 5 + 140, L + 5 + 210};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(across[i].x1, xs[i]);
    EXPECT_EQ(across[i].y1, T + 10);
    EXPECT_EQ(across[i].y2, B - 10);
    EXPECT_EQ(across[i].Colour, kSectionBlue);
    EXPECT_FALSE(across[i].Dotted);
  }
  const auto along = Lines(shapes, false);
  ASSERT_EQ(along.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(along[i].y1, T + 5 + 70 * (i + 1));
    EXPECT_EQ(along[i].x1, L + 10);
    EXPECT_EQ(along[i].x2, R - 10);
  }
  // Each face draws its own five bars, so a corner bar appears twice and the drawing holds 20
  // circles for 16 places.
  EXPECT_EQ(Bars(shapes).size(), 20u);
}

// Eight bars give a spacing of 280 / 7 = 40, and four hoop legs and two ties fill the six inner
// bars. The colours alternate from the hoop on until the two ties are used up; the last two lines
// are both hoops.
TEST(ColumnSectionDrawing, HoopsAndTiesAlternateWhileBothLast) {
  CPartChainRecord s = Blank();
  s.MainPieceX = 8;
  s.HoopMainPieceX = 4;
  s.SubPieceX = 2;
  const auto lines = Lines(ColumnSectionDrawing(s, L, T, R, B), true);
  ASSERT_EQ(lines.size(), 6u);
  const std::uint32_t colours[] = {kSectionBlue, kSectionGreen, kSectionBlue,
                                   kSectionGreen, kSectionBlue,  kSectionBlue};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(lines[i].Colour, colours[i]) << i;
    EXPECT_EQ(lines[i].Dotted, colours[i] == kSectionGreen) << i;
    // Bar 1 is at 10 + 5 + 40 = 55 and bar 6 at 255.
    EXPECT_EQ(lines[i].x1, L + 5 + static_cast<int>((i + 1) * 280.0 / 7)) << "bar " << i + 1;
  }
}

TEST(ColumnSectionDrawing, FacesCoreBarsAndCrowdedLegs) {
  // One bar on a face sits at its start; core bars get an inner circle from the middle.
  CPartChainRecord s = Blank();
  s.MainPieceX = 1;
  s.MainPieceY = 4;
  s.FMainPieceY = 2;
  const auto shapes = ColumnSectionDrawing(s, L, T, R, B);
  const auto bars = Bars(shapes);
  // One bar on the B face and 4 + 2 on the left face; the core bars are drawn as full bars too.
  ASSERT_EQ(bars.size(), 7u);
  EXPECT_EQ(bars[0].x1, L + 5);
  // The B face is the lower edge: the circle spans 295 to 305, 5 inside the outline at 310.
  EXPECT_EQ(bars[0].y1, B - 15);
  int inner = 0;
  for (const Shape& b : shapes)
    if (b.Kind == Shape::EKind::Ellipse && b.x2 - b.x1 == 6) {
      ++inner;
      // An inset of 2 on each side centres the 6 wide circle in the 10 wide bar.
      EXPECT_EQ(b.x1, L + 5 + 2);
      // Left face of 6: core bars at indexes 2 and 3, spacing 56.
      EXPECT_TRUE(b.y1 == T + 5 + 112 + 2 || b.y1 == T + 5 + 168 + 2) << b.y1;
    }
  EXPECT_EQ(inner, 2);

  // More legs than the face has bars: lines from the first bar, as many as there are bars.
  CPartChainRecord crowded = Blank();
  crowded.MainPieceX = 2;
  crowded.HoopMainPieceX = 4;
  const auto lines = Lines(ColumnSectionDrawing(crowded, L, T, R, B), true);
  // Four legs are asked for and two are drawn, one on each bar, at 15 and 295.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].x1, L + 5);
  EXPECT_EQ(lines[1].x1, L + 5 + 280);
}

// Main and core bars share one circle, so 8 + 2 gives ten places, the first of them at angle 0.
TEST(ColumnSectionDrawing, RoundColumnBarsOnTheCircle) {
  CPartChainRecord s = Blank();
  s.Circle = 1;
  s.MainPieceX = 8;
  s.FMainPieceX = 2;
  const auto shapes = ColumnSectionDrawing(s, L, T, R, B);
  const auto bars = Bars(shapes);
  ASSERT_EQ(bars.size(), 10u);
  // u = 290, radius 140 around (160, 160): bar 0 at angle 0 on the right.
  EXPECT_EQ(bars[0].x1 + 5, 160 + 140);
  EXPECT_EQ(bars[0].y1 + 5, 160);
  std::vector<int> crossed;
  // On a circle a core bar is marked by a stroke and not by an inner circle. A stroke belongs to
  // the bar whose box has its upper right corner where the stroke begins; here these are bars 1
  // and 2.
  for (std::size_t i = 0; i < shapes.size(); ++i)
    if (shapes[i].Kind == Shape::EKind::Line) {
      for (int k = 0; k < 10; ++k)
        if (shapes[i].x1 == bars[k].x2 && shapes[i].y1 == bars[k].y1) crossed.push_back(k);
    }
  EXPECT_EQ(crossed, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Lines(shapes, true).empty());
}

// Type 1 draws its four sides only with odd counts, where a face has a middle bar: 5 bars have one
// at index 2, 4 bars have none. The last two cases use type 0, which otherwise draws two lines, so
// the missing diameter or pitch alone accounts for the 0.
TEST(ColumnSectionDrawing, DiamondHoops) {
  struct Case {
    const char* name;
    int bars, type, size, pitch;
    std::size_t lines;
  } cases[] = {
      {"type 0: the diagonals", 4, 0, 13, 100, 2},
      {"type 1 with odd counts: the diamond", 5, 1, 13, 100, 4},
      {"type 1 with even counts: none", 4, 1, 13, 100, 0},
      {"no diameter: none", 5, 0, 0, 100, 0},
      {"no pitch: none", 5, 0, 13, 0, 0},
  };
  for (const Case& c : cases) {
    CPartChainRecord s = Square(c.bars);
    s.DiaTypeIndex = c.type;
    s.DiaSize = c.size;
    s.DiaPitch = c.pitch;
    const auto shapes = ColumnSectionDrawing(s, L, T, R, B);
    // Red and dotted together identify the diamond hoop, so other lines in the drawing do not
    // affect the count.
    const auto count = std::count_if(shapes.begin(), shapes.end(), [](const Shape& x) {
      return x.Kind == Shape::EKind::Line && x.Colour == kSectionDiamondRed && x.Dotted;
    });
    EXPECT_EQ(static_cast<std::size_t>(count), c.lines) << c.name;
  }
}

}  // namespace
