// The joint count list and the weight-by-diameter list over masters held in memory: columns,
// rows of the three groupings, counts by count kind and weights by weight kind. Edge cases
// shown: no fixed limit of columns or rows, positions outside the labour-rate table count
// at factor 1.0, columns of sizes or grades that are not loaded keep their own titled column,
// special steel never counts even when its pair is a column, and every counted row finds a row
// in every grouping (a floor outside 0..50, a member kind that is not loaded).
#include "output/diameterlist.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "takeoff/amountweight.h"
#include "output/tests/outputfixture.h"

using namespace outputtest;

namespace {

constexpr int kFooting = 1001, kBeam = 1007, kMisc = 1013, kOther = 1014, kMiscBar = 1500,
              kAdded = 2001, kUnknown = 1600;

void FillDiameterMasters(COutputApp& app) {
  const struct {
    int code;
    const char* name;
    int value;
    double w;
  } sizes[] = {{kD10, "D10", 10, 0.56}, {kD13, "D13", 13, 0.995}, {kD16, "D16", 16, 1.56},
               {kD19, "D19", 19, 2.25}, {kD22, "D22", 22, 3.04}};
  for (const auto& s : sizes) {
    app.Sizes[static_cast<size_t>(app.SizeCount++)] = {s.code, s.name, s.w, s.value, 1, 1, 0};
  }
  app.Materials[0] = {kSD295, "SD295A", 0};
  app.Materials[1] = {kSD345, "SD345", 0};
  app.MaterialCount = 2;
  app.Parts = {{kFooting, "基礎", kFooting, 1, 0}, {kBeam, "大梁", kBeam, 1, 0},
               {kMisc, "雑", kMisc, 1, 0},       {kOther, "その他", kOther, 1, 0},
               {kMiscBar, "雑筋", kMisc, 0, 0},  {kAdded, "増打", kBeam, 0, 0}};
  app.PartCount = static_cast<int>(app.Parts.size());
  for (int f = 0; f < kOutputFloors; ++f)
    app.Floors.FloorName[static_cast<size_t>(f)] = std::to_string(f) + "F";
  app.StockLengthCount = 18;
  for (int i = 0; i < 18; ++i) app.StockLengths[static_cast<size_t>(i)] = 3500 + 500 * i;
}

void SetDiameterRate(COutputApp& app, int kind, int part, int size, double percent) {
  app.LabourRates[(static_cast<size_t>(kind) * kOutputMaxParts + static_cast<size_t>(part)) *
                      kOutputMaxSizes +
                  static_cast<size_t>(size)] = percent;
}

struct CExpectedRow {
  int part, floor, matrial, size;
  int press = 0, weld = 0, cut = 0;
  int type = 1001, mti = 0, weight = 0, codeA = -1, piecesA = 0;
};

void AddRows(COutputApp& app, const std::vector<CExpectedRow>& rows) {
  for (const CExpectedRow& r : rows) {
    CAmountDataRecord a;
    a.PartCode = r.part;
    a.FloorIndex = r.floor;
    a.MatrialCode = r.matrial;
    a.SizeCode = r.size;
    a.PressJoiuntCount = r.press;
    a.WeldCount = r.weld;
    a.CutCount = r.cut;
    a.TypeCode = r.type;
    a.MatrialTypeIndex = r.mti;
    a.RealWeight = r.weight;
    a.StandardLengthCodeA = r.codeA;
    a.StandardPieceA = r.piecesA;
    a.StandardLengthCodeB = -1;
    app.AmountRows.push_back(a);
  }
}

// (floor, member kind, column title) -> value, non-zero cells only.
using Cells = std::map<std::tuple<int, int, std::string>, std::int64_t>;
Cells NonZero(const CDiameterList& l) {
  Cells cells;
  for (int r = 0; r < l.RowCount(); ++r)
    for (int c = 0; c < l.ColumnCount(); ++c)
      if (l.Cell(r, c) != 0)
        cells[{l.Rows[static_cast<size_t>(r)].Floor, l.Rows[static_cast<size_t>(r)].Part,
               l.Columns[static_cast<size_t>(c)].Title}] = l.Cell(r, c);
  return cells;
}
std::vector<std::pair<int, int>> RowKeys(const CDiameterList& l) {
  std::vector<std::pair<int, int>> keys;
  for (const CDiameterRow& r : l.Rows) keys.emplace_back(r.Floor, r.Part);
  return keys;
}
std::vector<std::string> Titles(const CDiameterList& l) {
  std::vector<std::string> t;
  for (const auto& c : l.Columns) t.push_back(c.Title);
  return t;
}

TEST(DiameterListColumns, SortedPairsOfOrdinaryBarsWithTitlesForUnloadedCodes) {
  COutputApp app;
  FillDiameterMasters(app);
  AddRows(app, {
                   {kBeam, 1, kSD345, kD13, 2},
                   {kBeam, 1, kSD295, kD13, 0, 0, 1},
                   {kBeam, 1, kSD295, kD10, 1},
                   {kBeam, 1, kSD295, kD10, 3},             // same pair again
                   {kBeam, 1, kSD295, kD16},                // no joints: weight list only
                   {kBeam, 1, kSD295, kD19, 1, 0, 0, 9971},  // spiral
                   {kBeam, 1, kSD295, kD22, 1, 0, 0, 1001, 1},  // special steel (series)
                   {kBeam, 1, kSD295, 2001, 1},              // special steel (size)
                   {kBeam, 1, kSD295, kD22, 1, 0, 0, 5071},  // special steel (shape)
                   {kBeam, 1, 1099, 1011, 1},               // grade and size not loaded
                   {kBeam, 1, 0, kD10, 1},                  // no grade
               });
  CDiameterList joints;
  joints.CollectJointColumns(app);
  EXPECT_EQ(Titles(joints), (std::vector<std::string>{"D10(SD295A)", "D13(SD295A)",
                                                      "D13(SD345)", "1011(1099)"}));
  CDiameterList weights;
  weights.CollectWeightColumns(app);
  EXPECT_EQ(Titles(weights), (std::vector<std::string>{"D10(SD295A)", "D13(SD295A)", "D13(SD345)",
                                                       "D16(SD295A)", "1011(1099)"}));
}

TEST(DiameterListJoints, NoRowsGiveOnlyTheTotalItem) {
  COutputApp app;
  FillDiameterMasters(app);
  CDiameterList l;
  l.CollectJointColumns(app);
  for (int grouping = 0; grouping < 3; ++grouping) {
    l.FillJoints(app, grouping, kJointPressure, kWeightReal, false, true);
    const CListTable list = l.List(app);
    EXPECT_EQ(list.Headings, (std::vector<std::string>{"仕分名称", "部位名称", "合　　計"}));
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0], (std::vector<std::string>{"合　　計", "", "0"}));
  }
}

class DiameterListJointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillDiameterMasters(app);
    AddRows(app, {
                     // part, floor, grade, size, press, weld, cut
                     {kFooting, 1, kSD295, kD16, 4, 2, 1},
                     {kBeam, 2, kSD295, kD22, 6, 3, 0},
                     {kBeam, 2, kSD295, kD16, 0, 0, 5},       // cut only
                     {kMiscBar, 60, kSD295, kD16, 2, 0, 0},   // floor 50, under 1013
                     {kMisc, 3, kSD295, kD22, 1, 1, 1},
                     {kUnknown, -4, kSD295, kD16, 7, 0, 0},   // floor 0, under 1014
                     {kOther, 3, kSD295, kD16, 1, 0, 0},
                     {kAdded, 2, kSD295, kD16, 3, 0, 0},      // kept apart (2000 and on)
                     {kBeam, 2, kSD295, kD16, 9, 9, 9, 1001, 1},  // special steel, same pair
                     {kBeam, 2, kSD295, kD16, 0, 0, 0},       // no count at all
                 });
    list.CollectJointColumns(app);
  }
  COutputApp app;
  CDiameterList list;
};

TEST_F(DiameterListJointTest, CountsOfEveryGroupingAndKind) {
  const std::string d16 = "D16(SD295A)", d22 = "D22(SD295A)";
  const struct {
    int grouping, kind;
    bool detail, split;
    std::vector<std::pair<int, int>> rows;
    Cells cells;
  } cases[] = {
      {kGroupFloorPart, kJointPressure, false, true,
       {{1, kFooting}, {2, kBeam}, {50, kMisc}, {3, kMisc}, {0, kOther}, {3, kOther}, {2, kAdded}},
       {{{1, kFooting, d16}, 4}, {{2, kBeam, d22}, 6}, {{50, kMisc, d16}, 2},
        {{3, kMisc, d22}, 1}, {{0, kOther, d16}, 7}, {{3, kOther, d16}, 1},
        {{2, kAdded, d16}, 3}}},
      {kGroupFloorPart, kJointPressure, true, true,
       {{1, kFooting}, {2, kBeam}, {50, kMiscBar}, {3, kMisc}, {0, kUnknown}, {3, kOther},
        {2, kAdded}},
       {{{1, kFooting, d16}, 4}, {{2, kBeam, d22}, 6}, {{50, kMiscBar, d16}, 2},
        {{3, kMisc, d22}, 1}, {{0, kUnknown, d16}, 7}, {{3, kOther, d16}, 1},
        {{2, kAdded, d16}, 3}}},
      // Floors limited to 0..50: floor 60 has the row of floor 50, floor -4 that of floor 0.
      {kGroupFloor, kJointCut, false, true,
       {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {50, -1}},
       {{{1, -1, d16}, 1}, {{2, -1, d16}, 5}, {{3, -1, d22}, 1}}},
      // Split on: the 16 mm weld under 溶接 only, the 22 mm welds under プレート only.
      {kGroupFloor, kJointWeld, false, true,
       {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {50, -1}},
       {{{1, -1, d16}, 2}}},
      {kGroupFloor, kJointPlate, false, true,
       {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {50, -1}},
       {{{2, -1, d22}, 3}, {{3, -1, d22}, 1}}},
      // Split off: both kinds show every weld.
      {kGroupFloor, kJointWeld, false, false,
       {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {50, -1}},
       {{{1, -1, d16}, 2}, {{2, -1, d22}, 3}, {{3, -1, d22}, 1}}},
      {kGroupFloor, kJointPlate, false, false,
       {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {50, -1}},
       {{{1, -1, d16}, 2}, {{2, -1, d22}, 3}, {{3, -1, d22}, 1}}},
      // Member kinds: 1500 under 1013, the unknown kind under 1014.
      {kGroupPart, kJointPressure, false, true,
       {{-1, kFooting}, {-1, kBeam}, {-1, kMisc}, {-1, kOther}, {-1, kAdded}},
       {{{-1, kFooting, d16}, 4}, {{-1, kBeam, d22}, 6}, {{-1, kMisc, d16}, 2},
        {{-1, kMisc, d22}, 1}, {{-1, kOther, d16}, 8}, {{-1, kAdded, d16}, 3}}},
      // With the detail each kind keeps its row; the kind that is not loaded gets its own after
      // the loaded ones.
      {kGroupPart, kJointPressure, true, true,
       {{-1, kFooting}, {-1, kBeam}, {-1, kMisc}, {-1, kOther}, {-1, kMiscBar}, {-1, kAdded},
        {-1, kUnknown}},
       {{{-1, kFooting, d16}, 4}, {{-1, kBeam, d22}, 6}, {{-1, kMiscBar, d16}, 2},
        {{-1, kMisc, d22}, 1}, {{-1, kOther, d16}, 1}, {{-1, kAdded, d16}, 3},
        {{-1, kUnknown, d16}, 7}}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << "grouping " << t.grouping << " kind " << t.kind
                                    << " detail " << t.detail << " split " << t.split);
    list.FillJoints(app, t.grouping, t.kind, kWeightReal, t.detail, t.split);
    EXPECT_EQ(RowKeys(list), t.rows);
    EXPECT_EQ(NonZero(list), t.cells);
    std::int64_t sum = 0;
    for (const auto& [key, v] : t.cells) sum += v;
    EXPECT_EQ(list.GrandTotal, sum);
  }
}

TEST_F(DiameterListJointTest, ListShowsLabelsEmptyCellsAndTotals) {
  list.FillJoints(app, kGroupFloorPart, kJointPressure, kWeightReal, false, true);
  const CListTable l = list.List(app);
  EXPECT_EQ(l.Headings, (std::vector<std::string>{"仕分名称", "部位名称", "D16(SD295A)",
                                                  "D22(SD295A)", "合　　計"}));
  ASSERT_EQ(l.Rows.size(), 8u);
  EXPECT_EQ(l.Rows[0], (std::vector<std::string>{"1F", "基礎", "4", "", "4"}));
  EXPECT_EQ(l.Rows[4], (std::vector<std::string>{"0F", "その他", "7", "", "7"}));
  EXPECT_EQ(l.Rows[7], (std::vector<std::string>{"合　　計", "", "17", "7", "24"}));
  // A row with only a cut is listed under 圧接 with empty cells (floor 2 beam D16 is empty).
  list.FillJoints(app, kGroupFloor, kJointPressure, kWeightReal, false, true);
  EXPECT_EQ(list.List(app).Rows[0][1], "全部位");
}

TEST(DiameterListJoints, CutOnlyRowCreatesItsRowWithEmptyCells) {
  COutputApp app;
  FillDiameterMasters(app);
  AddRows(app, {{kBeam, 2, kSD295, kD16, 0, 0, 5}});
  CDiameterList l;
  l.CollectJointColumns(app);
  l.FillJoints(app, kGroupFloorPart, kJointPressure, kWeightReal, false, true);
  const CListTable list = l.List(app);
  ASSERT_EQ(list.Rows.size(), 2u);
  EXPECT_EQ(list.Rows[0], (std::vector<std::string>{"2F", "大梁", "", ""}));
  EXPECT_EQ(list.Rows[1], (std::vector<std::string>{"合　　計", "", "0", "0"}));
}

TEST(DiameterListJoints, PressureWeldRateRaisesEveryCountAndTruncates) {
  COutputApp app;
  FillDiameterMasters(app);
  AddRows(app, {{kBeam, 1, kSD295, kD16, 7, 7, 7},
                {kBeam, 2, kSD295, kD16, 10, 10, 10},
                {kUnknown, 3, kSD295, kD16, 10},       // under 1014: its own rate, 0 here
                {kBeam, 4, kSD295, 1011, 10}});        // size not loaded: last position
  SetDiameterRate(app, 2, 1, 2, 10);   // pressure welds: beam (position 1), D16 (position 2)
  SetDiameterRate(app, 0, 1, 2, 50);   // other kinds' rates are not used
  CDiameterList l;
  l.CollectJointColumns(app);
  const struct {
    int weightKind, kind;
    std::int64_t f1, f2, f3, f4;
  } cases[] = {
      {kWeightReal, kJointPressure, 7, 10, 10, 10},
      {kWeightStock, kJointPressure, 7, 10, 10, 10},
      {kWeightRealLabour, kJointPressure, 7, 11, 10, 10},
      {kWeightStockLabour, kJointPressure, 7, 11, 10, 10},
      {kWeightStockLabour, kJointCut, 7, 11, 0, 0},
      {kWeightRealLabour, kJointWeld, 7, 11, 0, 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << "weight kind " << t.weightKind << " kind " << t.kind);
    l.FillJoints(app, kGroupFloor, t.kind, t.weightKind, false, true);
    ASSERT_EQ(l.RowCount(), 4);
    EXPECT_EQ(l.RowTotal(0), t.f1);
    EXPECT_EQ(l.RowTotal(1), t.f2);
    EXPECT_EQ(l.RowTotal(2), t.f3);
    EXPECT_EQ(l.RowTotal(3), t.f4);
  }
}

TEST(DiameterListJoints, NoFixedLimitOfColumnsOrRows) {
  COutputApp app;
  FillDiameterMasters(app);
  std::vector<CExpectedRow> rows;
  for (int i = 0; i < 60; ++i) rows.push_back({kBeam, 0, kSD295, 1100 + i, 1});  // 60 pairs
  for (int f = 0; f < kOutputFloors; ++f)
    for (int p = 0; p < 25; ++p) rows.push_back({1200 + p, f, kSD295, kD10, 1});  // 1,275 rows
  AddRows(app, rows);
  CDiameterList l;
  l.CollectJointColumns(app);
  l.FillJoints(app, kGroupFloorPart, kJointPressure, kWeightReal, true, true);
  EXPECT_EQ(l.ColumnCount(), 61);
  EXPECT_EQ(l.RowCount(), 1 + 51 * 25);
  EXPECT_EQ(l.GrandTotal, 60 + 51 * 25);
  EXPECT_EQ(l.ColumnTotals.back(), 1);
  EXPECT_EQ(l.Columns.back().Title, "1159(SD295A)");
}

TEST(DiameterListTexts, TitlesAndNames) {
  EXPECT_EQ(JointPageTitle(kJointPressure, kGroupFloorPart, kWeightReal),
            "圧接(機械式継手含)個所一覧  階部位別");
  EXPECT_EQ(JointPageTitle(kJointPlate, kGroupPart, kWeightStockLabour), "* プレート個所一覧  部位別 *");
  EXPECT_EQ(JointDocumentName(kJointWeld), "溶接個所一覧");
  EXPECT_EQ(JointWindowTitle(kJointPressure), " 圧 接 一 覧(機械式継手含)");
  EXPECT_EQ(WeightPageTitle(kGroupFloorPart, kWeightStock), "径別重量一覧  階部位別 (定尺)");
  EXPECT_EQ(WeightPageTitle(kGroupFloor, kWeightRealLabour), "径別重量一覧  階別 (*実重量*)");
}

class DiameterListWeightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillDiameterMasters(app);
    AddRows(app, {
                     // part, floor, grade, size, press, weld, cut, shape, series, kg, code, pieces
                     {kFooting, 1, kSD295, kD16, 0, 0, 0, 1001, 0, 100, 5, 3},  // 6000 mm
                     {kBeam, 2, kSD295, kD13, 0, 0, 0, 1001, 0, 50, 0, 3},      // 3500 mm
                     {kMiscBar, 60, kSD295, kD13, 0, 0, 0, 1001, 0, 20, 0, 1},  // floor 50
                     {kAdded, 2, kSD295, kD13, 0, 0, 0, 1001, 0, 30, 99, 2},    // code 99: none
                     {kBeam, 2, kSD295, kD13, 0, 0, 0, 9981, 0, 999, 0, 9},     // spiral
                     {kBeam, 2, kSD295, kD13, 0, 0, 0, 1001, 1, 999, 0, 9},     // special steel
                     {kBeam, 2, kSD295, kD19, 0, 0, 0, 5071, 0, 999, 0, 9},     // special only
                 });
    list.CollectWeightColumns(app);
  }
  COutputApp app;
  CDiameterList list;
};

TEST_F(DiameterListWeightTest, WeightsOfEveryGroupingAndKind) {
  const std::string d13 = "D13(SD295A)", d16 = "D16(SD295A)";
  // Stock weights: D16 6000 mm 1.56 kg/m = 9.36 -> 9.36 x 3 = 28; D13 3500 mm 0.995 = 3.48.
  const std::int64_t d16x3 = CalcWeight(1.56, 6000, 3), d13x3 = CalcWeight(0.995, 3500, 3),
                     d13x1 = CalcWeight(0.995, 3500, 1);
  const struct {
    int grouping, weightKind;
    bool detail;
    std::vector<std::pair<int, int>> rows;
    Cells cells;
  } cases[] = {
      {kGroupFloorPart, kWeightReal, false,
       {{1, kFooting}, {2, kBeam}, {50, kMisc}, {2, kAdded}},
       {{{1, kFooting, d16}, 100}, {{2, kBeam, d13}, 50}, {{50, kMisc, d13}, 20},
        {{2, kAdded, d13}, 30}}},
      {kGroupFloorPart, kWeightStock, true,
       {{1, kFooting}, {2, kBeam}, {50, kMiscBar}, {2, kAdded}},
       {{{1, kFooting, d16}, d16x3}, {{2, kBeam, d13}, d13x3}, {{50, kMiscBar, d13}, d13x1}}},
      // Floor 60 counts in the row of floor 50, which no row of its own makes.
      {kGroupFloor, kWeightReal, false,
       {{1, -1}, {2, -1}, {50, -1}},
       {{{1, -1, d16}, 100}, {{2, -1, d13}, 80}, {{50, -1, d13}, 20}}},
      // Without the detail: 1500 counts under 1013; 2001 has its row, and its SameCode 1007 too.
      {kGroupPart, kWeightReal, false,
       {{-1, kFooting}, {-1, kBeam}, {-1, kMisc}, {-1, kAdded}},
       {{{-1, kFooting, d16}, 100}, {{-1, kBeam, d13}, 50}, {{-1, kMisc, d13}, 20},
        {{-1, kAdded, d13}, 30}}},
      {kGroupPart, kWeightReal, true,
       {{-1, kFooting}, {-1, kBeam}, {-1, kMisc}, {-1, kMiscBar}, {-1, kAdded}},
       {{{-1, kFooting, d16}, 100}, {{-1, kBeam, d13}, 50}, {{-1, kMiscBar, d13}, 20},
        {{-1, kAdded, d13}, 30}}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << "grouping " << t.grouping << " weight kind "
                                    << t.weightKind << " detail " << t.detail);
    list.FillWeights(app, t.grouping, t.weightKind, t.detail);
    EXPECT_EQ(RowKeys(list), t.rows);
    EXPECT_EQ(NonZero(list), t.cells);
  }
  EXPECT_EQ(Titles(list), (std::vector<std::string>{d13, d16}));
}

// A floor and member kind whose only take-off row is special material (its pair has no column)
// still has its row in grouping 0, empty, in the order its first row came in; it was left out.
TEST(DiameterListWeights, ARowOfOnlySpecialMaterialStandsEmptyInLoadOrder) {
  COutputApp app;
  FillDiameterMasters(app);
  AddRows(app, {{kBeam, 1, kSD295, kD13, 0, 0, 0, 1001, 0, 50, 0, 3},
                {kOther, 2, kSD295, kD13, 0, 0, 0, 1001, 1, 70, 0, 3},  // special material only
                {kFooting, 3, kSD295, kD16, 0, 0, 0, 1001, 0, 40, 5, 1},
                {kMisc, 4, kSD295, kD13, 0, 0, 0, 9971, 0, 90, 0, 2}});  // spiral: skipped
  CDiameterList list;
  list.CollectWeightColumns(app);
  for (int kind : {kWeightReal, kWeightStock}) {
    SCOPED_TRACE(kind);
    list.FillWeights(app, kGroupFloorPart, kind, false);
    EXPECT_EQ(RowKeys(list), (std::vector<std::pair<int, int>>{{1, kBeam}, {2, kOther}, {3, kFooting}}));
    EXPECT_EQ(list.RowTotal(1), 0);
    const CListTable table = list.List(app);
    ASSERT_EQ(table.Rows.size(), 4u);
    EXPECT_EQ(table.Rows[1][0], "2F");
    EXPECT_EQ(table.Rows[1][1], "その他");
    for (size_t c = 2; c < table.Rows[1].size(); ++c) EXPECT_EQ(table.Rows[1][c], "") << c;
  }
}

TEST(DiameterListWeights, LabourRatesScaleWeightsOrStockBarCounts) {
  COutputApp app;
  FillDiameterMasters(app);
  AddRows(app, {{kBeam, 1, kSD295, kD16, 0, 0, 0, 1001, 0, 100, 5, 3},
                {kUnknown, 2, kSD295, kD16, 0, 0, 0, 1001, 0, 100, 5, 3},   // rate of 1014: 0
                {kBeam, 3, kSD295, 1011, 0, 0, 0, 1001, 0, 100, 5, 3}});    // size not loaded
  const std::int64_t bars3 = CalcWeight(1.56, 6000, 3), bars4 = CalcWeight(1.56, 6000, 4);
  const struct {
    int weightKind;
    double realRate, stockRate;
    std::int64_t f1, f2, f3;
  } cases[] = {
      {kWeightReal, 10, 10, 100, 100, 100},
      {kWeightRealLabour, 10, 0, 110, 100, 100},
      {kWeightRealLabour, 25, 0, 125, 100, 100},
      {kWeightStock, 20, 20, bars3, bars3, 0},
      {kWeightStockLabour, 0, 10, bars3, bars3, 0},  // 3.3 bars round to 3
      {kWeightStockLabour, 0, 20, bars4, bars3, 0},  // 3.6 bars round to 4
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << "weight kind " << t.weightKind);
    SetDiameterRate(app, 0, 1, 2, t.realRate);
    SetDiameterRate(app, 1, 1, 2, t.stockRate);
    CDiameterList l;
    l.CollectWeightColumns(app);
    l.FillWeights(app, kGroupFloor, t.weightKind, false);
    ASSERT_EQ(l.RowCount(), 3);
    EXPECT_EQ(l.RowTotal(0), t.f1);
    EXPECT_EQ(l.RowTotal(1), t.f2);
    EXPECT_EQ(l.RowTotal(2), t.f3);
  }
}

// A take-off row holding NULL where the take-off always writes a number (its weight, its floor)
// is told when the rows are loaded, naming the file, the table, the row and the column, the value
// as empty: never summed as 0 kg nor counted on a floor 0.
TEST(DiameterListWeights, ANullWeightOrFloorIsToldNeverSummedAsZero) {
  for (const std::string column : {"[RealWeight]", "[FloorIndex]"}) {
    SCOPED_TRACE(column);
    COutputFixture f;
    f.AddRows({{kFooting, 1, kD16, 1001, 0, 100, -1, 0, -1, 0},
               {kBeam, 2, kD13, 1001, 0, 50, -1, 0, -1, 0}});
    CDbConnection::Get(f.fx.ProjectDb())
        ->Exec("UPDATE [AmountResult] SET " + column + " = NULL WHERE rowid = 2");
    COutputApp app;
    ASSERT_TRUE(f.Load(app));
    EXPECT_TRUE(app.AmountRows.empty());
    // The second result by its number among the results (the fixture numbers them from 1).
    EXPECT_NE(app.AmountLoadError.find(f.fx.ProjectDb() + " の表 [AmountResult]（集計結果 No.2）の列 " +
                                       column + " の値が壊れています（空です）"),
              std::string::npos)
        << app.AmountLoadError;
  }
}

}  // namespace
