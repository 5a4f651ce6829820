// A search condition and labour rates saved by a program that stores no member-kind codes under
// the master before 廊下 and ベランダ, then the master completed at Launchpad's start: TallyRun's
// take-off takes the lines of the kind chosen (桁梁), and TallyPrint prices 桁梁 at its rate in
// the weight distribution and the weight-by-diameter list, not 廊下, which took its position.
// Each reading is told once in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/db/ctrltables.h"
#include "common/db/schema.h"
#include "common/db/testing/olderkinds.h"
#include "common/platform/uiservices.h"
#include "output/diameterlist.h"
#include "output/labourrates.h"
#include "output/outputapp.h"
#include "output/weightdistribution.h"
#include "takeoff/takeoffapp.h"
#include "takeoff/takeoffrun.h"
#include "takeoff/takeoffstore.h"
#include "takeoff/testing/takeofffixture.h"

// A namespace of its own: the tests of this folder are compiled as one unit.
namespace olderkinds {

using takeofftest::CTakeoffFixture;
using takeofftest::kBeam;
using takeofftest::kD13;
using takeofftest::kD25;
using takeofftest::kSD345;
using takeofftest::kStraight;

constexpr std::int32_t kGirderOnWalls = 1607, kCorridor = 1302;  // 桁梁, 廊下

class OlderKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbtest::MakeOlderMaster(t.fx.ControlDb());
    older = dbtest::LoadedMaster(t.fx.ProgramFolder());
    CCtrlDBWorkFolder work;
    work.m_strFolder = t.fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(t.fx.ProjectFolder()));
    // 桁梁 and 梁 on two floors; no 廊下.
    std::vector<takeofftest::CLineSpec> lines;
    for (const int kind : {kGirderOnWalls, kBeam})
      for (const int floor : {1, 2}) {
        lines.push_back({kind, floor, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 2550, {2550},
                         6 + floor, -1, 6, 1, 0});
        lines.push_back({kind, floor, 24, 5, 10, 9, 0, kSD345, 0, kD25, kStraight, 6500, {6500},
                         4, -1, 4, 2, 0});
      }
    t.AddLines(lines);
  }

  // Launchpad's start of the installation's new version.
  void CompleteTheMaster() {
    ASSERT_TRUE(UpdateMemberKindMaster(t.fx.ProgramFolder()));
    ASSERT_EQ(dbtest::LoadedMaster(t.fx.ProgramFolder()).size(),
              older.size() + InsertedMasterKinds().size());
  }

  // TallyRun: the start and 集計実行 with the condition it read.
  void TakeOff(CSearchCondition* condition = nullptr) {
    CTakeoffApp app;
    ASSERT_TRUE(app.StartUp(t.fx.ProgramFolder()));
    if (condition) *condition = app.Condition;
    CTakeoffDbStore store(t.fx.ProgramFolder(), t.fx.ProjectFolder());
    CTakeoffRun run(app.Masters, app.Condition, store);
    run.RunToEnd();
    ASSERT_FALSE(run.Failed()) << run.ErrorMessage();
  }

  std::map<std::int32_t, int> RowsByKind() {
    std::map<std::int32_t, int> rows;
    CCtrlDBAmountData rs;
    rs.m_strFolder = t.fx.ProjectFolder();
    rs.ScanRows([&] { ++rows[rs.m_PartCode]; });
    return rows;
  }

  // The log rows a choice read from positions left ("status code document").
  std::vector<std::string> KindNotices() {
    std::vector<std::string> rows;
    CStatement& st = CDbConnection::Get(t.fx.ProjectDb())
                         ->Prepare("SELECT [StatusCode], [PartIndex], [Document] FROM [LogData] "
                                   "WHERE [Document] LIKE '%部位マスタ%' ORDER BY [LogNo]");
    CStatementReset reset(st);
    while (st.Step())
      rows.push_back(std::to_string(st.ColumnInt32(0)) + " " + std::to_string(st.ColumnInt32(1)) +
                     " " + st.ColumnText(2));
    return rows;
  }

  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CTakeoffFixture t;
  CCurrentDirectory cwd{t.fx.ProgramFolder()};
  std::vector<CPartInfoEntry> older;
};

TEST_F(OlderKindsTest, TallyRunTakesOffTheKindTheConditionWasSavedFor) {
  CSearchCondition c;
  InitSearchCondition(&c);
  c.PartCode[0] = kGirderOnWalls;
  CCtrlDBSerachMode rs;
  rs.m_strFolder = t.fx.ProjectFolder();
  ASSERT_TRUE(rs.SaveCondition(&c, older));
  dbtest::ForgetKindCodes(t.fx.ProjectDb());
  TakeOff();
  ASSERT_EQ(RowsByKind(), (std::map<std::int32_t, int>{{kGirderOnWalls, 4}}));
  // Read there, the condition got its codes; the older program had stored none.
  dbtest::ForgetKindCodes(t.fx.ProjectDb());

  CompleteTheMaster();
  CSearchCondition read;
  TakeOff(&read);
  EXPECT_EQ(read.PartCode[0], kGirderOnWalls);
  EXPECT_EQ(RowsByKind(), (std::map<std::int32_t, int>{{kGirderOnWalls, 4}}));
  // Each reading from positions told: under the older master as it stood, then under the
  // completed one, where the lines (桁梁's, no 廊下) decided: a warning.
  EXPECT_EQ(KindNotices(),
            (std::vector<std::string>{
                "1000 1607 検索条件の部位1「桁梁」：部位マスタの番号から読みました",
                "1001 1607 検索条件の部位1「桁梁」：部位マスタに廊下・ベランダが加わる前の番号とし"
                "て読み替えました。加わった後の番号なら「廊下」です。"}));
  TakeOff();
  EXPECT_EQ(RowsByKind(), (std::map<std::int32_t, int>{{kGirderOnWalls, 4}}));
  EXPECT_EQ(KindNotices().size(), 2u);
}

TEST_F(OlderKindsTest, TallyPrintPricesTheKindTheRatesWereSavedFor) {
  TakeOff();  // every line
  {
    COutputApp app;
    ASSERT_TRUE(app.StartUp(t.fx.ProgramFolder(), "TallyPrint", "rbtest_no_block"));
    std::vector<double> rates = app.LabourRates;
    const int girderOnWalls = app.FindPartIndex(kGirderOnWalls);
    ASSERT_EQ(girderOnWalls, 15);
    for (int kind = 0; kind < kLabourKinds; ++kind)
      for (int size = 0; size < kOutputMaxSizes; ++size)
        rates[(static_cast<size_t>(kind) * kOutputMaxParts + static_cast<size_t>(girderOnWalls)) *
                  kOutputMaxSizes + static_cast<size_t>(size)] = 10.0;
    std::string error;
    ASSERT_TRUE(SaveLabourRates(app, rates, &error)) << error;
  }
  dbtest::ForgetKindCodes(t.fx.ProjectDb());
  CompleteTheMaster();

  COutputApp app;
  ASSERT_TRUE(app.StartUp(t.fx.ProgramFolder(), "TallyPrint", "rbtest_no_block"));
  const int d13 = app.GetStockDiameterPosition(kD13);
  EXPECT_DOUBLE_EQ(app.LabourRate(0, app.FindPartIndex(kGirderOnWalls), d13), 10.0);
  EXPECT_DOUBLE_EQ(app.LabourRate(1, app.FindPartIndex(kGirderOnWalls), d13), 10.0);
  EXPECT_DOUBLE_EQ(app.LabourRate(0, app.FindPartIndex(kCorridor), d13), 0.0);
  // Every kind so read is told, one row each (the older master's 28 kinds): 桁梁 with the kind
  // its position names in the completed master, 梁 as read from the master's number.
  const std::vector<std::string> told = KindNotices();
  EXPECT_EQ(told.size(), older.size());
  for (const std::string row :
       {"1000 1607 歩掛設定の部位「桁梁」：部位マスタに廊下・ベランダが加わる前の番号として読み替え"
        "ました。加わった後の番号なら「廊下」です。",
        "1000 1007 歩掛設定の部位「梁」：部位マスタの番号から読みました"})
    EXPECT_EQ(std::count(told.begin(), told.end(), row), 1) << row;

  // The real weights of each kind, and with its rate.
  std::map<std::int32_t, std::int64_t> real, priced;
  for (const CAmountDataRecord& row : app.AmountRows) {
    real[row.PartCode] += row.RealWeight;
    priced[row.PartCode] += static_cast<std::int64_t>(
        row.RealWeight * (row.PartCode == kGirderOnWalls ? 1.0 + 10.0 * 0.01 : 1.0));
  }
  ASSERT_GT(real[kGirderOnWalls], 0);
  ASSERT_GT(real[kBeam], 0);
  CWeightDistribution table;
  table.Compute(app, kWeightRealLabour, 0, 0);
  std::map<std::string, std::int64_t> columns;
  for (int c = 0; c < table.ColumnCount(); ++c)
    for (const std::int64_t kg : table.Grid[static_cast<size_t>(c)])
      columns[table.ColumnTitles[static_cast<size_t>(c)]] += kg;
  EXPECT_EQ(columns["桁梁"], priced[kGirderOnWalls]);
  EXPECT_EQ(columns["梁"], real[kBeam]);

  CDiameterList list;
  list.CollectWeightColumns(app);
  list.FillWeights(app, kGroupPart, kWeightRealLabour, false);
  std::map<std::int32_t, std::int64_t> rows;
  for (int r = 0; r < list.RowCount(); ++r) rows[list.Rows[static_cast<size_t>(r)].Part] = list.RowTotal(r);
  EXPECT_EQ(rows[kGirderOnWalls], priced[kGirderOnWalls]);
  EXPECT_EQ(rows[kBeam], real[kBeam]);

  // Read once: stored again with the codes, the next start tells nothing.
  COutputApp again;
  ASSERT_TRUE(again.StartUp(t.fx.ProgramFolder(), "TallyPrint", "rbtest_no_block"));
  EXPECT_EQ(again.LabourRates, app.LabourRates);
  EXPECT_EQ(KindNotices(), told);
}

}  // namespace olderkinds
