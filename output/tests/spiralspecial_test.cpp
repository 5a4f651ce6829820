// The spiral and special steel list: the split of the rows, the grade-size columns, the kind
// filter, the three groupings, the weights per weight kind and the loss rate. Edge cases
// shown: no fixed limit of 50 columns or 1,000 groups (a 51st pair keeps its column and
// its weight), every member kind with a master position counts (a 21st master kind too) in every
// grouping, and a pair whose size or grade is not loaded is titled from its codes in its own
// column.
#include "output/spiralspecial.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "output/tests/outputfixture.h"
#include "output/weightdistribution.h"

using namespace outputtest;

namespace {

constexpr int kU13 = 2001, kS10 = 3001;
constexpr int kLost = 1600;

void Masters(COutputApp& app) {
  // No kind 1014: a row of a kind that is not loaded has no master position.
  app.Parts = {{kFooting, "基礎", kFooting, 1, 0}, {kColumn, "柱", kColumn, 1, 0},
               {kBeam, "梁", kBeam, 1, 0}, {kMiscBar, "雑筋", kColumn, 0, 0}};
  app.PartCount = static_cast<int>(app.Parts.size());
  for (const auto& p : app.Parts)
    if (p.MasterFlag) app.MasterPartCodes.push_back(p.Code);
  app.MasterPartCount = static_cast<int>(app.MasterPartCodes.size());
  const CSizeEntry sizes[] = {{kD10, "D10", 0.56, 10, 1, 1, 1}, {kD13, "D13", 0.995, 13, 1, 1, 1},
                              {kU13, "U13", 1.04, 13, 1, 1, 1}, {kS10, "S10", 0.617, 10, 1, 1, 1}};
  for (const auto& s : sizes) app.Sizes[static_cast<size_t>(app.SizeCount++)] = s;
  app.Materials[0] = {kSD295, "SD295A", 0};
  app.Materials[1] = {kSD345, "SD345", 0};
  app.MaterialCount = 2;
  app.Floors.Reset(51);
  app.Floors.FloorName[0] = "基礎";
  app.Floors.FloorName[1] = "1F";
  app.Floors.FloorName[2] = "2F";
  app.Floors.FloorName[50] = "PH";
  app.SpiralAddRoll = 0.5;
  app.SpiralJointD = 50;
}

struct Row {
  int part, floor, grade, size, type, mti, weight;
  int c = 0, d = 0, turns = 0, sum = 0;
};

CAmountDataRecord Make(const Row& r) {
  CAmountDataRecord a;
  a.PartCode = r.part;
  a.FloorIndex = r.floor;
  a.MatrialCode = r.grade;
  a.SizeCode = r.size;
  a.TypeCode = r.type;
  a.MatrialTypeIndex = r.mti;
  a.RealWeight = r.weight;
  a.PartLength[0] = r.c;
  a.PartLength[1] = r.d;
  a.PartLength[2] = r.turns;
  a.SumPiece = r.sum;
  return a;
}

class SpiralSpecialTest : public ::testing::Test {
 protected:
  void SetUp() override { Masters(app); }
  void Rows(const std::vector<Row>& rows) {
    for (const Row& r : rows) app.AmountRows.push_back(Make(r));
    list.Collect(app);
  }
  COutputApp app;
  CSpiralSpecialList list;
};

TEST(SpiralSpecialRows, KindOfARow) {
  const struct {
    const char* name;
    int type, mti, size;
    ESteelKind kind;
  } cases[] = {
      {"rectangular spiral", 9971, 0, kD10, ESteelKind::Spiral},
      {"round spiral of a special size", 9981, 1, kU13, ESteelKind::Spiral},
      {"series index", 1001, 2, kD13, ESteelKind::Special},
      {"size above 2000", 1001, 0, 2001, ESteelKind::Special},
      {"size 2000 itself", 1001, 0, 2000, ESteelKind::Ordinary},
      {"shape 5071", 5071, 0, kD10, ESteelKind::Special},
      {"shape 1101", 1101, 0, kD10, ESteelKind::Special},
      {"core shape of an ordinary size", 3081, 0, kD10, ESteelKind::Ordinary},
      {"ordinary bar", 1001, 0, kD13, ESteelKind::Ordinary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SteelKindOf(c.type, c.mti, c.size), c.kind);
  }
}

TEST(SpiralSpecialLoss, RateTextsAndCells) {
  const struct {
    const char* text;
    double rate;
    bool inForce;
    std::int64_t in, out;
  } cases[] = {
      {"0", 0, false, 1234, 1234},        {"0.0", 0, false, 1234, 1234},
      {"", 0, false, 1234, 1234},         {"abc", 0, false, 1234, 1234},
      {"5", 5, true, 1234, 1295},         // 1,295.7 truncated
      {"3.5", 3.5, true, 1000, 1035},     {"10%", 10, true, 999, 1098},
      {"-10", -10, true, 1000, 900},      {"-10", -10, true, 15, 13},  // 13.5 toward zero
      {"0.000001", 0.000001, false, 7, 7}, {" 2e1", 20, true, 10, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(LossRateOf(c.text), c.rate);
    EXPECT_EQ(LossInForce(LossRateOf(c.text)), c.inForce);
    EXPECT_EQ(ApplyLoss(c.in, LossRateOf(c.text)), c.out);
  }
}

TEST_F(SpiralSpecialTest, NoSpiralOrSpecialRowsLeaveOnlyTheTotalRow) {
  Rows({{kColumn, 1, kSD345, kD13, 1001, 0, 500}});
  list.Fill(app, kWeightReal, kGroupFloorPart, kSpiralAll, 0);
  EXPECT_EQ(list.ColumnCount(), 0);
  EXPECT_EQ(list.TitleChoice, 1);
  const CListTable t = list.List(app);
  EXPECT_EQ(t.Headings, (std::vector<std::string>{"仕分名称", "部位名称", "合　　計"}));
  ASSERT_EQ(t.Rows.size(), 1u);
  EXPECT_EQ(t.Rows[0], (std::vector<std::string>{"合　　計", "", "0"}));
}

TEST_F(SpiralSpecialTest, ColumnsSortedBySizeThenGradeAndTitledFromCodesWhenNotLoaded) {
  Rows({
      {kColumn, 1, kSD345, kD13, 1001, 1, 10},   // special (series)
      {kColumn, 1, kSD295, kD13, 5071, 0, 20},   // special (shape)
      {kColumn, 1, kSD345, kD10, 9981, 0, 0, 300, 0, 10, 1},
      {kColumn, 1, 1777, kD10, 1101, 0, 30},     // grade not loaded
      {kColumn, 1, kSD345, 2500, 1001, 0, 40},   // size not loaded
      {kColumn, 1, kSD345, kD13, 1001, 0, 99},   // ordinary: no column
      {kColumn, 1, kSD345, kD13, 1001, 1, 5},    // a pair already held
  });
  EXPECT_EQ(list.TitleChoice, 0);
  EXPECT_EQ(list.SpiralRows, (std::vector<size_t>{2}));
  EXPECT_EQ(list.SpecialRows, (std::vector<size_t>{0, 1, 3, 4, 6}));
  list.Fill(app, kWeightReal, kGroupFloor, kSpiralAll, 0);
  const CListTable t = list.List(app);
  EXPECT_EQ(t.Headings,
            (std::vector<std::string>{"仕分名称", "部位名称", "D10(SD345)", "D10(1777)",
                                      "D13(SD295A)", "D13(SD345)", "2500(SD345)", "合　　計"}));
  // Floor 1 (row 1): every value in its own pair's column.
  EXPECT_EQ(t.Rows[1], (std::vector<std::string>{"1F", "全部位", "5", "30", "20", "15", "40",
                                                 "110"}));
}

TEST_F(SpiralSpecialTest, NoLimitOnColumnsOrGroups) {
  std::vector<Row> rows;
  // 60 grade-size pairs (sizes not loaded) over 51 floors x 3 kinds: 153 groups > 50 columns.
  for (int i = 0; i < 60; ++i)
    rows.push_back({i % 3 == 0 ? kFooting : i % 3 == 1 ? kColumn : kBeam, i % 51, kSD345,
                    2100 + i, 1001, 0, 1});
  for (int f = 0; f < 51; ++f)
    for (int k : {kFooting, kColumn, kBeam}) rows.push_back({k, f, kSD345, 2100, 1001, 0, 1});
  Rows(rows);
  list.Fill(app, kWeightReal, kGroupFloorPart, kSpiralAll, 0);
  EXPECT_EQ(list.ColumnCount(), 60);
  EXPECT_EQ(list.GroupCount(), 153);
  EXPECT_EQ(list.ColumnTotals[59], 1);
  EXPECT_EQ(list.WeightSum, 60 + 153);
}

TEST_F(SpiralSpecialTest, Groupings) {
  Rows({
      {kBeam, 2, kSD345, kD13, 5071, 0, 10},
      {kColumn, -3, kSD345, kD13, 5071, 0, 20},   // floor 0
      {kBeam, 77, kSD345, kD13, 5071, 0, 30},     // floor 50
      {kMiscBar, 2, kSD345, kD13, 5071, 0, 40},   // counts under its own code, column master
      {kBeam, 2, kSD345, kD13, 5071, 0, 50},
      {kLost, 1, kSD345, kD13, 5071, 0, 60},      // no master position: not counted
  });
  using Groups = std::vector<CSpiralGroup>;
  const struct {
    int grouping;
    Groups groups;
    std::vector<std::int64_t> sums;
  } cases[] = {
      {kGroupFloorPart,
       Groups{{2, kBeam}, {0, kColumn}, {50, kBeam}, {2, kMiscBar}},
       {60, 20, 30, 40}},
      {kGroupPart,
       Groups{{-1, kFooting}, {-1, kColumn}, {-1, kBeam}, {-1, kMiscBar}},
       {0, 20, 90, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grouping);
    list.Fill(app, kWeightReal, c.grouping, kSpiralAll, 0);
    EXPECT_EQ(list.Groups, c.groups);
    EXPECT_EQ(list.RowSums, c.sums);
    EXPECT_EQ(list.WeightSum, 150);
  }
  list.Fill(app, kWeightReal, kGroupFloor, kSpiralAll, 0);
  ASSERT_EQ(list.GroupCount(), 51);
  EXPECT_EQ(list.RowSums[0], 20);
  EXPECT_EQ(list.RowSums[2], 100);
  EXPECT_EQ(list.RowSums[50], 30);
  const CListTable t = list.List(app);
  EXPECT_EQ(t.Rows.size(), 52u);
  EXPECT_EQ(t.Rows[50][0], "PH");
  EXPECT_EQ(t.Rows[3][3], "");  // floor 3 has no weight: its row stays, empty
  list.Fill(app, kWeightReal, kGroupPart, kSpiralAll, 0);
  EXPECT_EQ(list.List(app).Rows[0], (std::vector<std::string>{"全階層", "基礎", "", ""}));
}

// A member kind that is not loaded counts under kind 1014's master position: its weight is in
// the sum of every grouping, and grouped by kind it has a group of its own after the loaded
// kinds, named as kind 1014.
TEST_F(SpiralSpecialTest, AKindThatIsNotLoadedCountsInEveryGrouping) {
  app.Parts.push_back({kOther, "その他", kOther, 1, 0});
  app.PartCount = static_cast<int>(app.Parts.size());
  app.MasterPartCodes.push_back(kOther);
  app.MasterPartCount = static_cast<int>(app.MasterPartCodes.size());
  Rows({{kBeam, 2, kSD345, kD13, 5071, 0, 10}, {kLost, 1, kSD345, kD13, 5071, 0, 60}});
  for (int grouping : {kGroupFloorPart, kGroupFloor, kGroupPart}) {
    SCOPED_TRACE(grouping);
    list.Fill(app, kWeightReal, grouping, kSpiralAll, 0);
    EXPECT_EQ(list.WeightSum, 70);
  }
  ASSERT_EQ(list.Groups.back(), (CSpiralGroup{-1, kLost}));  // after the loaded kinds
  EXPECT_EQ(list.RowSums.back(), 60);
  EXPECT_EQ(list.GroupPartText(app, list.Groups.size() - 1), "その他");
}

TEST_F(SpiralSpecialTest, KindFiltersAndWeightKinds) {
  Rows({
      // Rectangle 200 x 100, 40 turns, 2 spirals: net 26 kg, cut into 4 pieces of 7 = 28 kg.
      {kColumn, 1, kSD345, kD10, 9971, 0, 999, 200, 100, 40, 2},
      {kColumn, 1, kSD345, kD10, 3081, 1, 100},   // special steel of the core shape
      {kColumn, 1, kSD345, kD13, 1101, 0, 1000},  // special steel
      {kColumn, 1, kSD345, kD10, 9981, 0, 999, 300, 0, 10, 0},  // no spirals: adds nothing
  });
  const struct {
    int filter, weightKind;
    std::int64_t sum;
  } cases[] = {
      {kSpiralAll, kWeightReal, 1126},     {kSpiralAll, kWeightStock, 1128},
      {kSpiralAll, kWeightRealLabour, 1126}, {kSpiralAll, kWeightStockLabour, 1128},
      {kSpiralOnly, kWeightReal, 26},      {kSpiralOnly, kWeightStock, 28},
      {kSpecialOnly, kWeightStock, 1100},  {kCoreOnly, kWeightReal, 100},
      {kAllButCore, kWeightStock, 1028},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filter << "/" << c.weightKind);
    list.Fill(app, c.weightKind, kGroupFloor, c.filter, 0);
    EXPECT_EQ(list.WeightSum, c.sum);
  }
}

TEST_F(SpiralSpecialTest, LossAppliesPerCellAndTotalsAddTheTruncatedCells) {
  Rows({{kColumn, 1, kSD345, kD13, 5071, 0, 1234}, {kBeam, 1, kSD345, kD13, 5071, 0, 1234},
        {kBeam, 1, kSD345, kD10, 5071, 0, 10}});
  list.Fill(app, kWeightReal, kGroupFloorPart, kSpiralAll, LossRateOf("5"));
  EXPECT_EQ(list.Cell(1, 0), 1295);
  EXPECT_EQ(list.Cell(1, 1), 1295);
  EXPECT_EQ(list.Cell(0, 1), 10);  // 10.5 truncated
  EXPECT_EQ(list.ColumnTotals[1], 2590);  // not trunc(2,468 x 1.05) = 2591
  EXPECT_EQ(list.WeightSum, 2600);
  list.Fill(app, kWeightReal, kGroupFloorPart, kSpiralAll, LossRateOf("-10"));
  EXPECT_EQ(list.WeightSum, 1110 + 1110 + 9);
  EXPECT_EQ(list.Stored(1, 0, 1), 1234);  // the stored weights stay
}

TEST_F(SpiralSpecialTest, RoundSpiralOfTheCuttingExample) {
  // Round spiral c 300 mm, 10 turns, D10 at 0.56 kg/m, default limits: one piece of 10 turns,
  // 5 kg.
  Rows({{kColumn, 1, kSD345, kD10, 9981, 0, 0, 300, 0, 10, 1}});
  const CSpiralWeight w = SpiralWeightOf(app, kWeightStock, app.AmountRows[0]);
  EXPECT_TRUE(w.Cut);
  EXPECT_EQ(w.Result, (CSpiralCutResult{1, 10, 1, 5, 5}));
  EXPECT_EQ(w.Weight, 5);
  // Limits of weight 0 or turns 0: no cutting, nothing added.
  for (auto limit : {&CSpiralLimit::Weight, &CSpiralLimit::Roll}) {
    const CSpiralLimit kept = app.SpiralLimits[0];
    app.SpiralLimits[0].*limit = 0;
    list.Fill(app, kWeightStock, kGroupFloor, kSpiralAll, 0);
    EXPECT_EQ(list.WeightSum, 0);
    EXPECT_FALSE(SpiralWeightOf(app, kWeightStock, app.AmountRows[0]).Cut);
    app.SpiralLimits[0] = kept;
  }
}

// With every row and no loss, the list's total in each weight kind equals the spiral and
// special-steel weights of the weight distribution table, over the fixture project (whose 21st
// master kind, the pile, counts in both).
TEST(SpiralSpecialFixture, TotalEqualsTheWeightDistributionSums) {
  outputtest::COutputFixture f;
  f.AddRows({
      {outputtest::kColumn, 1, outputtest::kD10, 9981, 0, 999, -1, 0, -1, 0, 300, 0, 40, 1},
      {outputtest::kBeam, 1, outputtest::kD13, 1001, 1, 70, 3, 1, -1, 0},
      {outputtest::kColumn, 1, outputtest::kD10, 5071, 0, 5, 0, 1, -1, 0},
      {outputtest::kPile, 4, outputtest::kD10, 1101, 0, 7, 0, 1, -1, 0},
      {outputtest::kPile, 4, outputtest::kD10, 9971, 0, 0, -1, 0, -1, 0, 200, 100, 40, 2},
      {outputtest::kColumn, 2, outputtest::kD13, 1001, 0, 300, 0, 1, -1, 0},
  });
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  CSpiralSpecialList list;
  list.Collect(app);
  for (int kind : {kWeightReal, kWeightStock, kWeightRealLabour, kWeightStockLabour}) {
    SCOPED_TRACE(kind);
    CWeightDistribution d;
    d.Compute(app, kind, 0, 0);
    list.Fill(app, kind, kGroupFloorPart, kSpiralAll, 0);
    EXPECT_EQ(list.WeightSum, d.SpiralWeight + d.SpecialWeight);
    EXPECT_GT(list.WeightSum, 82);
  }
  list.Fill(app, kWeightReal, kGroupPart, kSpiralAll, 0);
  const auto pile = std::find(list.Groups.begin(), list.Groups.end(), CSpiralGroup{-1, outputtest::kPile});
  ASSERT_NE(pile, list.Groups.end());
  const auto spiral = std::find_if(app.AmountRows.begin(), app.AmountRows.end(),
                                   [](const CAmountDataRecord& r) { return r.TypeCode == 9971; });
  ASSERT_NE(spiral, app.AmountRows.end());
  const std::int64_t spiralKg = SpiralWeightOf(app, kWeightReal, *spiral).Weight;
  EXPECT_GT(spiralKg, 0);
  EXPECT_EQ(list.RowSums[static_cast<size_t>(pile - list.Groups.begin())], 7 + spiralKg);
}

}  // namespace
