// Every list of the quantity output over one take-off holding every seeded member kind: each
// grouping of a list counts every row, so all the groupings of a list have one total, and the
// weight lists agree with the weight distribution table. Grouped by member kind, the
// weight-by-diameter list gives a row to the kinds that are their own "[SameCode]" (the girder
// kinds sorted by span, the threaded column bars), so their weight is in its total.
#include <gtest/gtest.h>

#include <map>

#include "common/db/ctrltables.h"
#include "common/db/searchcondition.h"
#include "common/db/takeofftables.h"
#include "output/cutlist.h"
#include "output/diameterlist.h"
#include "output/outputapp.h"
#include "output/spiralspecial.h"
#include "output/weightdistribution.h"
#include "takeoff/takeoffrun.h"
#include "takeoff/takeoffstore.h"
#include "takeoff/testing/takeofffixture.h"

// A namespace of its own: the tests of this folder are compiled as one unit.
namespace listtotals {

using takeofftest::CLineSpec;
using takeofftest::CTakeoffFixture;
using takeofftest::kD10;
using takeofftest::kD13;
using takeofftest::kD25;
using takeofftest::kSD295A;
using takeofftest::kSD345;
using takeofftest::kStraight;

constexpr int kBent = 3001;
constexpr int kSpiral = 9971;
constexpr int kWeightKinds[] = {kWeightReal, kWeightStock, kWeightRealLabour, kWeightStockLabour};
constexpr int kGroupings[] = {kGroupFloorPart, kGroupFloor, kGroupPart};

class ListTotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.LoadMasters();
    ASSERT_GE(t.masters.Parts.size(), 20u);
    // Per seeded member kind: ordinary bars on three floors (one cut at the full length of a
    // stock bar), special steel and a spiral on one.
    std::vector<CLineSpec> lines;
    for (const CPartInfoEntry& kind : t.masters.Parts) {
      const int k = kind.Code;
      for (int floor : {0, 1, 7}) {
        lines.push_back({k, floor, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 2550, {2550},
                         6 + floor, -1, 6, 1, 0});
        lines.push_back({k, floor, 24, 5, 10, 9, 0, kSD345, 0, kD25, kBent, 5200,
                         {200, 4800, 200}, 4, -1, 4, 2, 1});
        lines.push_back({k, floor, 24, 5, 10, 9, 0, kSD295A, 0, kD10, kStraight, 4000, {4000},
                         20, -1, 0, 0, 0});
      }
      lines.push_back({k, 1, 24, 5, 10, 9, 0, kSD345, 1, kD13, kStraight, 3000, {3000}, 4, -1, 4,
                       0, 0});
      // A rectangular spiral of 200 x 100 mm, 40 turns.
      lines.push_back({k, 1, 24, 5, 10, 9, 0, kSD295A, 0, kD10, kSpiral, 1000, {200, 100, 40}, 2,
                       -1, 0, 0, 0});
    }
    t.AddLines(lines);

    CSearchCondition condition;
    InitSearchCondition(&condition);
    CTakeoffDbStore store(t.fx.ProgramFolder(), t.fx.ProjectFolder());
    CTakeoffRun run(t.masters, condition, store);
    run.RunToEnd();
    ASSERT_FALSE(run.Failed()) << run.ErrorMessage();
    ASSERT_EQ(run.LeftOutLines(), 0);

    // Labour rates on a kind grouped under another (1905 under 1005) and on one that is its own
    // group (1605), in every weight kind.
    for (int code : {1905, 1605}) {
      const int p = t.masters.FindPartIndex(code);
      ASSERT_GE(p, 0) << code;
      for (int rateKind : {0, 1, 2}) {
        CCtrlDBAmountMultiValue rs;
        rs.m_strFolder = t.fx.ProjectFolder();
        CRecordsetOpen<CCtrlDBAmountMultiValue> open(rs);
        for (int size = 0; size < 12; ++size) {
          rs.AddNew();
          rs.m_TypeIndex = rateKind;
          rs.m_PartIndex = p;
          rs.m_SizeIndex = size;
          rs.m_Value = 15.0 + 10 * rateKind;
          rs.m_PartCode = code;
          rs.Update();
        }
      }
    }
    CCtrlDBWorkFolder work;
    work.m_strFolder = t.fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(t.fx.ProjectFolder()));
    ASSERT_TRUE(app.StartUp(t.fx.ProgramFolder(), "TallyPrint", "rbtest_no_block"));
    ASSERT_FALSE(app.AmountRows.empty());
  }

  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CTakeoffFixture t;
  CCurrentDirectory cwd{t.fx.ProgramFolder()};
  COutputApp app;
};

TEST_F(ListTotalsTest, TheTakeOffHoldsEveryKindTheOwnGroupKindsAmongThem) {
  std::map<std::int32_t, int> rowsOfKind;
  for (const CAmountDataRecord& r : app.AmountRows) ++rowsOfKind[r.PartCode];
  for (const CPartInfoEntry& kind : app.Parts) EXPECT_GT(rowsOfKind[kind.Code], 0) << kind.Code;
  for (int code : {1605, 1607, 1705, 1706, 1707, 1904}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(app.GetPartSameCode(code), code) << "the seed makes the kind its own group";
  }
}

TEST_F(ListTotalsTest, WeightListsOfEveryGroupingAgreeWithTheDistributionTable) {
  std::int64_t realOrdinary = 0;
  for (const CAmountDataRecord& r : app.AmountRows)
    if (SteelKindOf(r) == ESteelKind::Ordinary) realOrdinary += r.RealWeight;

  CDiameterList weights;
  weights.CollectWeightColumns(app);
  CSpiralSpecialList spirals;
  spirals.Collect(app);
  for (int kind : kWeightKinds) {
    SCOPED_TRACE(testing::Message() << "weight kind " << kind);
    CWeightDistribution table;
    table.Compute(app, kind, 0, 0);
    ASSERT_GT(table.TotalWeight, 0);
    if (kind == kWeightReal) { EXPECT_EQ(table.TotalWeight, realOrdinary); }
    std::int64_t byFloor = 0;
    for (const auto& column : table.Grid)
      for (std::int64_t v : column) byFloor += v;
    EXPECT_EQ(byFloor, table.TotalWeight);

    for (int grouping : kGroupings)
      for (bool detail : {false, true}) {
        SCOPED_TRACE(testing::Message() << "grouping " << grouping << " detail " << detail);
        weights.FillWeights(app, grouping, kind, detail);
        EXPECT_EQ(weights.GrandTotal, table.TotalWeight);
      }
    ASSERT_GT(table.SpiralWeight, 0);
    ASSERT_GT(table.SpecialWeight, 0);
    for (int grouping : kGroupings) {
      SCOPED_TRACE(testing::Message() << "spiral grouping " << grouping);
      spirals.Fill(app, kind, grouping, kSpiralAll, 0);
      EXPECT_EQ(spirals.WeightSum, table.SpiralWeight + table.SpecialWeight);
    }
  }
  // Grouped by member kind without the detail, the kinds that are their own group keep rows.
  weights.FillWeights(app, kGroupPart, kWeightReal, false);
  for (int code : {1605, 1607, 1705, 1706, 1707, 1904}) {
    SCOPED_TRACE(code);
    int row = -1;
    for (int r = 0; r < weights.RowCount(); ++r)
      if (weights.Rows[static_cast<size_t>(r)].Part == code) row = r;
    ASSERT_GE(row, 0);
    EXPECT_GT(weights.RowTotal(row), 0);
    EXPECT_EQ(weights.PartLabel(app, row),
              app.Parts[static_cast<size_t>(app.FindPartIndex(code))].PartName);
  }
}

// The labour-rate kinds read the pressure-weld rate of the kind a row counts under, which the
// detail flag changes (a threaded girder bar under its girder kind, or its own): the groupings
// agree for each flag, and without rates across the flags too.
TEST_F(ListTotalsTest, JointListsOfEveryGroupingHaveOneTotal) {
  std::int64_t press = 0, weld = 0, cut = 0;
  for (const CAmountDataRecord& r : app.AmountRows)
    if (SteelKindOf(r) == ESteelKind::Ordinary) {
      press += r.PressJoiuntCount;
      weld += r.WeldCount;
      cut += r.CutCount;
    }
  ASSERT_GT(press, 0);
  ASSERT_GT(weld, 0);
  ASSERT_GT(cut, 0);
  CDiameterList joints;
  joints.CollectJointColumns(app);
  for (int weightKind : kWeightKinds)
    for (int jointKind : {kJointPressure, kJointWeld, kJointCut, kJointPlate})
      for (bool split : {false, true}) {
        SCOPED_TRACE(testing::Message() << "weight kind " << weightKind << " joint kind "
                                        << jointKind << " split " << split);
        const bool rates = weightKind == kWeightRealLabour || weightKind == kWeightStockLabour;
        std::int64_t first = -1;
        for (bool detail : {false, true}) {
          if (rates) first = -1;
          for (int grouping : kGroupings) {
            SCOPED_TRACE(testing::Message() << "grouping " << grouping << " detail " << detail);
            joints.FillJoints(app, grouping, jointKind, weightKind, detail, split);
            if (first < 0) first = joints.GrandTotal;
            EXPECT_EQ(joints.GrandTotal, first);
          }
        }
        if (weightKind == kWeightReal && !split) {
          const std::int64_t expected =
              jointKind == kJointPressure ? press : jointKind == kJointCut ? cut : weld;
          EXPECT_EQ(first, expected);
        }
      }
}

// The cut list counts stock bars: every bar the take-off chose is in it, and its raw and
// processed parts add up to it.
TEST_F(ListTotalsTest, CutListHoldsEveryStockBarOnceSplitIntoRawAndProcessed) {
  std::int64_t bars = 0;
  for (const CAmountDataRecord& r : app.AmountRows)
    if (SteelKindOf(r) == ESteelKind::Ordinary) {
      if (r.StandardLengthCodeA >= 0) bars += r.StandardPieceA;
      if (r.StandardLengthCodeB >= 0) bars += r.StandardPieceB;
    }
  ASSERT_GT(bars, 0);
  auto count = [](const CCutList& l) {
    std::int64_t n = 0;
    for (std::int32_t c : l.Counts) n += c;
    return n;
  };
  CCutList all, raw, processed;
  for (CCutList* l : {&all, &raw, &processed}) l->CollectColumns(app);
  all.Fill(app, kWeightStock);
  raw.Fill(app, kWeightStock, nullptr, ECutRows::Raw);
  processed.Fill(app, kWeightStock, nullptr, ECutRows::Processed);
  EXPECT_EQ(count(all), bars);
  EXPECT_GT(count(raw), 0);
  EXPECT_GT(count(processed), 0);
  EXPECT_EQ(count(raw) + count(processed), bars);
}

}  // namespace listtotals
