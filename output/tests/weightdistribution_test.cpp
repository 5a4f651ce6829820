// Sums of the weight distribution table over a fixture project, against values worked out by
// hand from the bar weights (kg/m x stock length, three significant digits, whole kg) in the
// comments. Edge cases shown: a 21st master member kind keeps its column, a stock code
// outside the loaded table weighs nothing, and a row whose member kind is not loaded takes the
// labour rate of kind 1014 instead of reading position -1.
#include "output/weightdistribution.h"

#include <gtest/gtest.h>

#include <map>

#include "common/print/testing/xlsxreader.h"
#include "output/tests/outputfixture.h"

namespace {

using namespace outputtest;
using WeightCells = std::map<std::pair<int, int>, std::int64_t>;  // (column, floor) -> kg

// Columns of the master member kinds: 1001..1014 are 0..13, then 1605, 1607, 1705, 1706, 1707,
// 1904 and the 21st, 1950, in column 20.
constexpr int kColColumn = 3, kColBeam = 6, kColMisc = 12, kColOther = 13, kColPile = 20;

class WeightDistributionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.AddRows({
        // part, floor, size, shape, series, real kg, stock A code/pieces, stock B code/pieces
        {kColumn, 1, kD13, 1001, 0, 120, 5, 10, -1, 0},   // 6000 mm: 5.97 kg x 10 = 60
        {kBeam, 1, kD16, 1001, 0, 200, 9, 5, 0, 1},       // 8000: 12.5 x 5 = 62; 3500: 5.46 -> 5
        {kBeam, 60, kD10, 1001, 0, 33, 0, 3, -1, 0},      // floor 50; 3500: 1.96 x 3 = 6
        {kColumn, -1, kD13, 1001, 0, 45, 99, 4, 1, 2},    // floor 0; code 99: none; 4000: 3.98x2=8
        {kAddedBar, 2, kD13, 1001, 0, 50, 2, 2, -1, 0},   // beam column; 4500: 4.48 x 2 = 9
        {kUnknownKind, 3, kD10, 1001, 0, 10, -1, 0, -1, 0},  // column of 1014; no stock bars
        // Round spiral D10, 300 mm, 40 turns: net 21 kg, cut into 2 pieces of 11 kg = 22 kg.
        {kColumn, 1, kD10, 9981, 0, 999, -1, 0, -1, 0, 300, 0, 40, 1},
        {kBeam, 1, kD13, 1001, 1, 70, 3, 1, -1, 0},       // special steel (series 1)
        {kColumn, 1, kD10, 5071, 0, 5, 0, 1, -1, 0},      // special steel (shape 5071)
        {kPile, 4, kD10, 1001, 0, 7, 0, 1, -1, 0},        // 21st master kind; 1.96 -> 2
        {kMiscBar, 5, kD10, 1001, 0, 12, 0, 2, -1, 0},    // column of 1013; 1.96 x 2 = 4
    });
    // Real-weight rates: column D13 +10 %, kind 1014 (index 13) D10 +100 %.
    f.AddLabourRate(0, 3, 1, 10);
    f.AddLabourRate(0, 13, 0, 100);
    // Stock-bar rate: beam D16 +50 %.
    f.AddLabourRate(1, 6, 2, 50);
    ASSERT_TRUE(f.Load(app));
  }

  static WeightCells NonZero(const CWeightDistribution& d) {
    WeightCells cells;
    for (int c = 0; c < d.ColumnCount(); ++c)
      for (int fl = 0; fl < kOutputFloors; ++fl)
        if (const auto v = d.Grid[static_cast<size_t>(c)][static_cast<size_t>(fl)]; v != 0)
          cells[{c, fl}] = v;
    return cells;
  }

  COutputFixture f;
  COutputApp app;
};

TEST_F(WeightDistributionTest, SumsOfEveryWeightKind) {
  const struct {
    int kind;
    WeightCells cells;
    std::int64_t total, spiral, special;
  } cases[] = {
      {kWeightReal,
       {{{kColColumn, 1}, 120}, {{kColBeam, 1}, 200}, {{kColBeam, 50}, 33}, {{kColColumn, 0}, 45},
        {{kColBeam, 2}, 50}, {{kColOther, 3}, 10}, {{kColPile, 4}, 7}, {{kColMisc, 5}, 12}},
       477, 21, 75},
      {kWeightStock,
       {{{kColColumn, 1}, 60}, {{kColBeam, 1}, 67}, {{kColBeam, 50}, 6}, {{kColColumn, 0}, 8},
        {{kColBeam, 2}, 9}, {{kColPile, 4}, 2}, {{kColMisc, 5}, 4}},
       156, 22, 75},
      // 120 x 1.1 = 132, 45 x 1.1 = 49.5 -> 49, the unknown kind at 1014's rate: 10 x 2 = 20.
      {kWeightRealLabour,
       {{{kColColumn, 1}, 132}, {{kColBeam, 1}, 200}, {{kColBeam, 50}, 33}, {{kColColumn, 0}, 49},
        {{kColBeam, 2}, 50}, {{kColOther, 3}, 20}, {{kColPile, 4}, 7}, {{kColMisc, 5}, 12}},
       503, 21, 75},
      // Beam D16: 5 x 1.5 = 7.5 -> 8 bars of 12.5 kg = 100; 1 x 1.5 -> 2 bars: 10.92 -> 11.
      {kWeightStockLabour,
       {{{kColColumn, 1}, 60}, {{kColBeam, 1}, 111}, {{kColBeam, 50}, 6}, {{kColColumn, 0}, 8},
        {{kColBeam, 2}, 9}, {{kColPile, 4}, 2}, {{kColMisc, 5}, 4}},
       200, 22, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CWeightDistribution d;
    d.Compute(app, c.kind, 0, 0);
    EXPECT_EQ(d.ColumnCount(), 21);
    EXPECT_EQ(d.ColumnTitles[kColPile], "杭");
    EXPECT_EQ(NonZero(d), c.cells);
    EXPECT_EQ(d.TotalWeight, c.total);
    EXPECT_EQ(d.SpiralWeight, c.spiral);
    EXPECT_EQ(d.SpecialWeight, c.special);
  }
}

TEST_F(WeightDistributionTest, Filters) {
  const auto parts = CWeightDistribution::PartItems(app);
  const auto sizes = CWeightDistribution::SizeItems(app);
  ASSERT_EQ(parts.size(), 39u);
  EXPECT_EQ(parts.front(), "全部位");
  EXPECT_EQ(parts[4], "柱");
  EXPECT_EQ(parts.back(), "全増打");
  ASSERT_EQ(sizes.size(), 13u);  // "全径" and the twelve "D" sizes
  EXPECT_EQ(sizes[2], "D13");

  const struct {
    const char* name;
    int part, size;
    WeightCells cells;
    std::int64_t total, spiral, special;
  } cases[] = {
      {"columns only", 4, 0, {{{kColColumn, 1}, 120}, {{kColColumn, 0}, 45}}, 165, 21, 5},
      {"added bars only", 38, 0, {{{kColBeam, 2}, 50}}, 50, 0, 0},
      {"D13 only", 0, 2,
       {{{kColColumn, 1}, 120}, {{kColColumn, 0}, 45}, {{kColBeam, 2}, 50}}, 215, 0, 70},
      {"columns in D16", 4, 3, {}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CWeightDistribution d;
    d.Compute(app, kWeightReal, c.part, c.size);
    EXPECT_EQ(NonZero(d), c.cells);
    EXPECT_EQ(d.TotalWeight, c.total);
    EXPECT_EQ(d.SpiralWeight, c.spiral);
    EXPECT_EQ(d.SpecialWeight, c.special);
  }
}

TEST_F(WeightDistributionTest, ListTexts) {
  CWeightDistribution d;
  d.Compute(app, kWeightReal, 0, 0);
  const CListTable list = d.List(app);
  ASSERT_EQ(list.Headings.size(), 23u);
  EXPECT_EQ(list.Headings.front(), "階層 / 部位");
  EXPECT_EQ(list.Headings[21], "杭");
  EXPECT_EQ(list.Headings.back(), "合計");
  ASSERT_EQ(list.Rows.size(), 52u);
  EXPECT_EQ(list.Cell(1, 0), "1F");
  EXPECT_EQ(list.Cell(50, 0), "PH");
  EXPECT_EQ(list.Cell(51, 0), "合　　計");
  EXPECT_EQ(list.Cell(1, kColColumn + 1), "120");
  EXPECT_EQ(list.Cell(1, 1), "");       // empty cells stay blank
  EXPECT_EQ(list.Cell(1, 22), "320");   // row total of floor 1
  EXPECT_EQ(list.Cell(10, 22), "0");    // an empty floor's total shows 0
  EXPECT_EQ(list.Cell(51, 1), "0");     // an empty column's total shows 0
  EXPECT_EQ(list.Cell(51, kColBeam + 1), "283");
  EXPECT_EQ(list.Cell(51, 22), "477");
}

TEST_F(WeightDistributionTest, SheetReadBack) {
  CWeightDistribution d;
  d.Compute(app, kWeightReal, 0, 2);
  const CListTable list = d.List(app);
  CTempFolder folder;
  const std::string path = folder / "dist.xlsx";
  const std::string heading = std::string(kConstruction) + "第二期 (D13)";
  ASSERT_TRUE(WriteWeightDistributionSheet(list, heading, d.SpiralWeight, d.SpecialWeight, path));

  rbprinttest::CXlsxSheet sheet(path);
  EXPECT_NE(sheet.WorkbookXml().find("name=\"重量分布表\""), std::string::npos);
  EXPECT_EQ(sheet.Text("A1"), heading);
  EXPECT_TRUE(sheet.Cell("A1").isText);
  EXPECT_FALSE(sheet.Cell("A1").isFormula);
  EXPECT_EQ(sheet.Text("A3"), "階層/部位");
  EXPECT_EQ(sheet.Text("B3"), "基礎");
  EXPECT_EQ(sheet.Text("V3"), "杭");   // the 21st member kind
  EXPECT_EQ(sheet.Text("W3"), "合計");
  EXPECT_EQ(sheet.Text("A4"), "基礎");
  EXPECT_EQ(sheet.Text("A5"), "1F");
  EXPECT_EQ(sheet.Text("A55"), "合　　計");
  EXPECT_EQ(sheet.Text("E5"), "120");
  EXPECT_FALSE(sheet.Cell("E5").isText);
  EXPECT_FALSE(sheet.Has("B5"));  // zero cells stay empty
  EXPECT_EQ(sheet.Text("W55"), "215");
  // 52 list rows end in row 55; labels in column 21 (U), weights in V, rows 57 and 58.
  EXPECT_EQ(sheet.Text("U57"), "スパイラル");
  EXPECT_EQ(sheet.Text("V57"), "0");
  EXPECT_EQ(sheet.Text("U58"), "特殊鋼");
  EXPECT_EQ(sheet.Text("V58"), "70");

  // Without member kinds the rows still land on the sheet, in columns A and B.
  CListTable bare;
  bare.Headings = {"階層 / 部位", "合計"};
  bare.Rows.assign(52, {"", "0"});
  ASSERT_TRUE(WriteWeightDistributionSheet(bare, "x", 3, 4, path));
  rbprinttest::CXlsxSheet bareSheet(path);
  EXPECT_EQ(bareSheet.Text("A57"), "スパイラル");
  EXPECT_EQ(bareSheet.Text("B57"), "3");
  EXPECT_EQ(bareSheet.Text("A58"), "特殊鋼");
  EXPECT_EQ(bareSheet.Text("B58"), "4");
  EXPECT_EQ(bareSheet.Text("B3"), "合計");
}

}  // namespace
