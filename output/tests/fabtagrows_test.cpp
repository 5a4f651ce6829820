// The rows of the fabrication outputs: a take-off row as a tag row, the choice of one member
// kind and floor, the list's cell texts, the stock weight and the print tables. The masters are
// the generated ones (COutputFixture); the take-off rows are set in memory.
#include "output/fabtagrows.h"

#include <gtest/gtest.h>

#include "output/tests/outputfixture.h"

namespace {

using namespace outputtest;

// The first two lie in the grade ranges that decide the series; the third is a code that the
// loaded grade table does not hold.
constexpr int kShear = 2001, kHighStrength = 3001, kUnloadedGrade = 1500;

// Both stock codes start at -1, so the record has no stock length until a test sets one.
CAmountDataRecord Record(int part, int floor, int size = kD13, int grade = kSD345) {
  CAmountDataRecord r;
  r.PartCode = part;
  r.FloorIndex = floor;
  r.SizeCode = size;
  r.MatrialCode = grade;
  r.StandardLengthCodeA = -1;
  r.StandardLengthCodeB = -1;
  return r;
}

class FabTagRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(f.Load(app)); }
  // Position of the code in the loaded member-kind table, -1 when it is not there. Tag rows and
  // selections work with this position.
  int PartIndex(int code) const {
    for (size_t i = 0; i < app.Parts.size(); ++i)
      if (app.Parts[i].Code == code) return static_cast<int>(i);
    return -1;
  }

  COutputFixture f;
  COutputApp app;
};

TEST_F(FabTagRowsTest, TagRowOfARecord) {
  CAmountDataRecord r = Record(kColumn, 3, kD13);
  r.DateYY = 26;
  r.DateMM = 12;
  // Larger than 16 bits can hold, so the value survives only if the tag row keeps a wider field.
  r.AnyCode = 70000;
  r.MatrialTypeIndex = 0;
  r.TypeCode = 1101;
  r.TotalLength = 5400;
  r.PartLength[19] = 77;
  r.SumPiece = 12;
  r.StandardLengthCodeA = kStock5500;
  r.StandardCutA = 1;
  r.StandardPieceA = 12;
  r.RealWeight = 64;
  const CFabTagRow row = MakeTagRow(app, r);
  EXPECT_EQ(row.PartIndex, PartIndex(kColumn));
  EXPECT_EQ(row.FloorIndex, 3);
  EXPECT_EQ(row.DateYY, 26);
  EXPECT_EQ(row.AnyCode, 70000);
  // Position of SD345 in the loaded grades, counted from 0. The tag row holds this instead of the
  // grade code.
  EXPECT_EQ(row.MatrialIndex, 2);
  EXPECT_EQ(row.Diameter, 13) << "\"D13\" reads as 13";
  EXPECT_EQ(row.TypeCode, 1101);
  EXPECT_EQ(row.PartLength[19], 77);
  EXPECT_EQ(row.StandardLengthCodeA, kStock5500);
  EXPECT_EQ(row.StandardLengthCodeB, -1);
  EXPECT_EQ(row.RealWeight, 64);

  // The series follows the grade code: 2001..3000 "U" (1), 3001..4000 "S" (2).
  struct Case {
    // Inside the two ranges the code overrides the record's own series: 3000 with series 2 becomes
    // 1. Outside them the record's value stays, as SD345 with 1 shows. The series needs no loaded
    // grade, so 3000 and 4000 get theirs although their grade index is -1.
    int grade, mti, series, gradeIndex;
  } cases[] = {{kSD345, 0, 0, 2},        {kSD345, 1, 1, 2},         {kShear, 0, 1, 5},
               {3000, 2, 1, -1},         {kHighStrength, 0, 2, 6},  {4000, 0, 2, -1},
               {4001, 0, 0, -1},         {kUnloadedGrade, 0, 0, -1}};
  for (const Case& c : cases) {
    CAmountDataRecord g = Record(kColumn, 0, kD16, c.grade);
    g.MatrialTypeIndex = c.mti;
    const CFabTagRow t = MakeTagRow(app, g);
    EXPECT_EQ(t.MatrialTypeIndex, c.series) << c.grade;
    EXPECT_EQ(t.MatrialIndex, c.gradeIndex) << c.grade;
    EXPECT_EQ(t.Diameter, 16);
  }
  EXPECT_EQ(MakeTagRow(app, Record(kColumn, 0, 9999)).Diameter, 0) << "size not loaded";
  EXPECT_EQ(MakeTagRow(app, Record(kColumn, 0, 2004)).Diameter, 13) << "U13";
}

TEST(FabTagRows, DiameterOfSizeName) {
  // The first character is skipped, also when it is a multi-byte one, and a number is read up to
  // the first other character: "S8x" gives 8 and "DX1" gives 0. A minus sign is accepted, and too
  // large a value is held at 32767, the 16-bit maximum.
  const struct {
    const char* name;
    int diameter;
  } cases[] = {{"D13", 13}, {"D", 0}, {"", 0}, {"Ｄ19", 19}, {"S8x", 8}, {"D-5", -5},
               {"DX1", 0},  {"D99999999", 32767}};
  for (const auto& c : cases) EXPECT_EQ(DiameterOfSizeName(c.name), c.diameter) << c.name;
}

TEST_F(FabTagRowsTest, SelectionOfOneMemberKindAndFloor) {
  const int column = PartIndex(kColumn), other = PartIndex(kOther);
  // Rows 0 and 3 match column on floor 1 directly. Row 6 matches as well, because 1 + 65536 is 1
  // in its low 16 bits. Row 4 has a kind that is not loaded and is listed with row 5 under the
  // other kind.
  app.AmountRows = {Record(kColumn, 1), Record(kBeam, 1),         Record(kColumn, 2),
                    Record(kColumn, 1), Record(kUnknownKind, 1), Record(kOther, 1),
                    Record(kColumn, 1 + 65536)};
  app.AmountRows[3].StandardLengthCodeA = kStock5500;
  app.AmountRows[3].StandardLengthCodeB = kStock12000;  // two stock lengths: one item

  EXPECT_EQ(SelectTagRows(app, {column, 1}), (std::vector<int>{0, 3, 6}))
      << "the floor is compared on its low 16 bits";
  EXPECT_EQ(CountTagRows(app, false, {column, 1}), 3);
  // With the flag for the whole take-off set, the selection is ignored and the 7 records are
  // counted.
  EXPECT_EQ(CountTagRows(app, true, {column, 1}), 7);
  EXPECT_EQ(SelectTagRows(app, {other, 1}), (std::vector<int>{4, 5}))
      << "an unloaded member kind is listed under 1014";
  EXPECT_TRUE(SelectTagRows(app, {column, 3}).empty());

  // Without 1014 the unloaded kind has no index and is never listed.
  app.Parts.erase(app.Parts.begin() + other);
  EXPECT_EQ(MakeTagRow(app, app.AmountRows[4]).PartIndex, -1);
  for (int k = 0; k < static_cast<int>(app.Parts.size()); ++k)
    for (int i : SelectTagRows(app, {k, 1})) EXPECT_NE(i, 4) << k;

  // The combos' choices: anything outside 0..99 and 0..50 counts as 0.
  const struct {
    int kind, floor;
    CFabTagSelection expected;
  } choices[] = {{-1, -1, {0, 0}}, {99, 50, {99, 50}}, {100, 3, {0, 3}}, {4, 51, {4, 0}}};
  for (const auto& c : choices)
    EXPECT_EQ(TagSelectionOf(c.kind, c.floor), c.expected) << c.kind << "/" << c.floor;
}

TEST_F(FabTagRowsTest, ListCellTexts) {
  CAmountDataRecord r = Record(kColumn, 1, kD13);
  r.DateYY = 6;
  r.DateMM = 4;
  r.DateDD = 1;
  r.DateHH = 9;
  r.AnyCode = 7;
  r.TypeCode = 21;
  r.TotalLength = 5400;
  r.SumPiece = 24;
  r.StandardLengthCodeA = kStock5500;
  r.StandardPieceA = 24;
  r.StandardLengthCodeB = kStock12000;
  r.StandardPieceB = 3;
  r.RealWeight = 129;
  r.PressJoiuntCount = 2;
  r.CutCount = 3;
  r.WeldCount = 4;
  // The order is that of the list's columns. The serial is padded to four digits and the shape
  // code to three, and stock lengths turn from millimetres to metres, 5500 giving " 5.5 m". The
  // cell for stock B shows its true 3 bars, unlike the stock weight, which counts one.
  const std::array<std::string, kFabListColumns> expected = {
      "0012",  "06/04/01-09", "007",  "SD345",   "D13",   "021",   "5400 mm", "24 本",
      " 5.5 m", "24 本",      "12.0 m", "3 本", "129 kg", "2 個所", "3 個所", "4 個所"};
  EXPECT_EQ(FabListCells(app, r, 12), expected);

  // No stock lengths: their four cells stay empty; unloaded grade and size: empty names.
  CAmountDataRecord bare = Record(kColumn, 1, 9999, kUnloadedGrade);
  const auto cells = FabListCells(app, bare, 1);
  // 3 and 4 are the grade and size names, 8 to 11 the length and piece cells of the two stocks. A
  // missing value gives an empty text, not a zero or a dash.
  for (int c : {3, 4, 8, 9, 10, 11}) EXPECT_EQ(cells[static_cast<size_t>(c)], "") << c;
  EXPECT_EQ(cells[0], "0001");
}

TEST_F(FabTagRowsTest, StockWeightWeighsStockBAsOneBar) {
  const double d13 = 0.995;
  // Sends the record through MakeTagRow first, as the weight is found from the tag row's diameter
  // and no longer from the size code.
  auto weight = [&](int codeA, int piecesA, int codeB, int piecesB, int size = kD13) {
    CAmountDataRecord r = Record(kColumn, 0, size);
    r.StandardLengthCodeA = codeA;
    r.StandardPieceA = piecesA;
    r.StandardLengthCodeB = codeB;
    r.StandardPieceB = piecesB;
    return TagRowStockWeight(app, MakeTagRow(app, r));
  };
  // Rounds half up. Each stock is rounded by itself before adding: 54.725 gives 55 and 11.94 gives
  // 12, so the second case below is 67.
  auto kg = [](double w) { return static_cast<int>(w + 0.5); };
  EXPECT_EQ(weight(kStock5500, 10, -1, 0), kg(d13 * 5.5 * 10));
  EXPECT_EQ(weight(kStock5500, 10, kStock12000, 7), kg(d13 * 5.5 * 10) + kg(d13 * 12.0));
  // Without stock A its 10 pieces count for nothing, and the 7 pieces of stock B again weigh as
  // one bar.
  EXPECT_EQ(weight(-1, 10, kStock12000, 7), kg(d13 * 12.0));
  EXPECT_EQ(weight(-1, 10, -1, 7), 0);
  EXPECT_EQ(weight(kStock5500, 10, -1, 0, 9999), 0) << "a diameter of no loaded size";
  EXPECT_EQ(weight(60, 10, -1, 0), 0) << "a code beyond the stock table weighs nothing";
}

TEST_F(FabTagRowsTest, ColourIndexesOutsideTheTableAreBlack) {
  EXPECT_EQ(TagColorOf(app, 1), (CTagColor{255, 0, 0}));
  EXPECT_EQ(TagColorOf(app, 6), (CTagColor{255, 255, 0}));
  // A default colour is black. The indexes on both sides of the table must give it instead of
  // reading outside the table.
  for (int index : {-1, 7, 9, 10, 32767}) EXPECT_EQ(TagColorOf(app, index), CTagColor{}) << index;
}

TEST_F(FabTagRowsTest, PrintTables) {
  // Set before the fill to show that it leaves this slot alone, while slot 5 is blanked.
  app.MatrialNames[7] = "kept";
  app.Information.BuildName = "建設会社";
  FillFabPrintTables(app);
  EXPECT_EQ(app.FloorNames[1], "1F");
  // Slots without a loaded floor are blank, so the names sit at their floor index with gaps
  // between them.
  EXPECT_EQ(app.FloorNames[6], "");
  EXPECT_EQ(app.FloorNames[50], "PH");
  EXPECT_EQ(app.PartNames[static_cast<size_t>(PartIndex(kColumn))], "柱");
  EXPECT_EQ(app.PartNames[99], "");
  EXPECT_EQ(app.MatrialCodes[4], 1005);
  EXPECT_EQ(app.MatrialNames[4], "SD490");
  // The masters do hold a grade at index 5, the shear grade used above, but it gets no name here.
  EXPECT_EQ(app.MatrialNames[5], "") << "only the first five grades have slots";
  EXPECT_EQ(app.MatrialNames[7], "kept");
  EXPECT_EQ(app.SizeNames[1], "D13");
  EXPECT_DOUBLE_EQ(app.SizeWeights[1], 0.995);
  EXPECT_EQ(app.BuildNameText, "建設会社");
}

}  // namespace
