// The shared lookups, number formatting and spiral cutting of quantity output, and its start-up
// loads. Edge cases shown: FormatThousands of a negative value, CalcSpiralCutting with
// a zero limit, turn count or net weight (no division by zero), FindMasterPartPosition of a
// member kind that is not loaded (starts from "none"), and the spiral limits of a size read
// from its own "[MethodSPR]" row.
#include "output/outputapp.h"

#include <gtest/gtest.h>

#include "common/db/spirallimits.h"

#include <unistd.h>

#include <cstring>

#include "common/db/dbfault.h"
#include "common/db/searchcondition.h"
#include "common/db/takeoffsettings.h"
#include "output/detailsheet.h"
#include "output/tests/outputfixture.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// Masters made by hand: member kinds with groups, sizes with flags.
void HandMade(COutputApp& app, bool withOther = true, bool otherIsMaster = true) {
  app.Parts = {
      {1001, "基礎", 1001, 1, 0}, {1004, "柱", 1004, 1, 0},   {1007, "梁", 1007, 1, 0},
      {1013, "雑", 1013, 1, 0},   {1500, "雑筋", 1013, 0, 0}, {1510, "補強", 1500, 0, 0},
      {1520, "孤立", -1, 0, 0},   {1530, "迷子", 1777, 0, 0},
  };
  if (withOther) app.Parts.push_back({1014, "その他", 1014, otherIsMaster ? 1 : 0, 0});
  app.PartCount = static_cast<int>(app.Parts.size());
  for (const auto& p : app.Parts)
    if (p.MasterFlag) app.MasterPartCodes.push_back(p.Code);
  app.MasterPartCount = static_cast<int>(app.MasterPartCodes.size());

  const CSizeEntry sizes[] = {
      {1000, "D10", 0.56, 10, 1, 1, 0}, {1001, "D13", 0.995, 13, 1, 0, 0},
      {1002, "D16", 1.56, 16, 0, 1, 0}, {1003, "D19", 2.25, 19, 1, 1, 0},
      {2001, "U13", 1.04, 13, 1, 1, 1}, {3001, "S10", 0.617, 10, 1, 1, 1},
  };
  app.SizeCount = 6;
  for (int i = 0; i < 6; ++i) app.Sizes[static_cast<size_t>(i)] = sizes[i];
  app.MaterialCount = 2;
  app.Materials[0] = {1001, "SD295A", 0};
  app.Materials[1] = {1003, "SD345", 0};
  for (int i = 0; i < kOutputFloors; ++i)
    app.FloorNames[static_cast<size_t>(i)] = "F" + std::to_string(i);
  app.SpiralAddRoll = 0.5;
  app.SpiralJointD = 50;
}

TEST(OutputLookups, MemberKinds) {
  COutputApp app;
  HandMade(app);
  const struct {
    int code, partIndex, sameCode, masterPosition;
  } cases[] = {
      {1004, 1, 1004, 1},  // a master kind is its own column
      {1500, 4, 1013, 3},  // grouped under 1013
      {1510, 5, 1500, 3},  // the group of its group
      {1520, 6, -1, 4},    // no group: the column of kind 1014
      {1530, 7, 1777, 4},  // a group that is not loaded: kind 1014 as well
      {9999, 8, -1, 4},    // not loaded: position of 1014, its column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(app.FindPartIndex(c.code), c.partIndex);
    EXPECT_EQ(app.GetPartSameCode(c.code), c.sameCode);
    EXPECT_EQ(app.FindMasterPartPosition(c.code), c.masterPosition);
  }
  COutputApp noOther;
  HandMade(noOther, false);
  EXPECT_EQ(noOther.FindPartIndex(9999), -1);
  EXPECT_EQ(noOther.FindMasterPartPosition(9999), -1);
  EXPECT_EQ(noOther.FindMasterPartPosition(1520), -1);
  COutputApp otherNotMaster;
  HandMade(otherNotMaster, true, false);
  EXPECT_EQ(otherNotMaster.FindMasterPartPosition(1530), -1);
  EXPECT_EQ(otherNotMaster.FindMasterPartPosition(1500), 3);
}

TEST(OutputLookups, SizesGradesAndFloors) {
  COutputApp app;
  HandMade(app);
  const struct {
    int code, sizeIndex, stockPosition;
    double kgPerMetre;
  } sizes[] = {
      {1000, 0, 0, 0.56},  {1001, 1, 0, 0.995},  // D13 lacks the stock flag: D10's position
      {1002, 2, 0, 1.56},  {1003, 3, 1, 2.25},  {2001, 4, 2, 1.04},
      {3001, 5, 3, 0.617}, {4242, -1, 3, 0.0},  // not loaded: the last position
  };
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.code);
    EXPECT_EQ(app.FindSizeIndex(s.code), s.sizeIndex);
    EXPECT_EQ(app.GetStockDiameterPosition(s.code), s.stockPosition);
    EXPECT_DOUBLE_EQ(app.GetWeightPerMeter(s.code), s.kgPerMetre);
  }
  COutputApp unstocked;
  HandMade(unstocked);
  unstocked.Sizes[0].StockFlag = 0;
  EXPECT_EQ(unstocked.GetStockDiameterPosition(1000), -1);

  EXPECT_EQ(app.FindSizeIndexByValue(13), 1);
  EXPECT_EQ(app.FindSizeIndexByValue(-1), -1);  // slots beyond the loaded sizes do not count
  EXPECT_EQ(app.FindMaterialIndex(1003), 1);
  EXPECT_EQ(app.FindMaterialIndex(1005), -1);

  const struct {
    int series, diameter, index;
  } series[] = {{0, 16, 2}, {1, 13, 4}, {2, 10, 5}, {0, 13, 1}, {1, 10, -1}, {3, 13, -1}, {-1, 10, -1}};
  for (const auto& s : series)
    EXPECT_EQ(app.FindSizeBySeries(s.series, s.diameter), s.index) << s.series << "/" << s.diameter;

  const struct {
    int n;
    const char* label;
  } floors[] = {{0, "F0"}, {-3, "F0"}, {1, "F0"}, {2, "F1"}, {50, "F49"}, {51, ""}, {99, ""}};
  for (const auto& f : floors) EXPECT_EQ(app.GetFloorLabel(f.n), f.label) << f.n;
}

TEST(OutputFormat, ThousandsSeparators) {
  const struct {
    long value;
    const char* text;
  } cases[] = {{0, "0"},          {999, "999"},         {1000, "1,000"},
               {1234567, "1,234,567"}, {-123, "-123"},   {-123456, "-123,456"},
               {-1000, "-1,000"},  {100000, "100,000"}};
  for (const auto& c : cases) {
    EXPECT_EQ(COutputApp::FormatThousands(c.value), c.text);
    char buffer[100];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(COutputApp::FormatThousands(buffer, sizeof buffer, c.value), buffer);
    EXPECT_STREQ(buffer, c.text);
  }
  EXPECT_EQ(COutputApp::FormatThousands(nullptr, 100, 5), nullptr);
  char small[4];
  COutputApp::FormatThousands(small, sizeof small, 1234567);
  EXPECT_STREQ(small, "1,2");
}

TEST(OutputSpiral, CuttingOfOneSpiral) {
  COutputApp app;
  HandMade(app);
  struct Case {
    const char* name;
    int packed, shape, c, d, turns, count;
    std::int32_t net;
    CSpiralCutResult cut;
  };
  const Case cases[] = {
      // o = ceil(300 x 3.141592) = 943; u = weight(0.56 kg/m, 9430 mm) = 5; one piece;
      // lap 500 > 471.5 so 2 lap turns, none used; piece weight(0.56, 9730) = 5.
      {"round, weight limit not reached", 10 * 65536 + 0, 9981, 300, 0, 10, 3, 15, {1, 10, 3, 5, 15}},
      // e = 45 turns: 45 > 30 -> 2 pieces, 1 joint, 2 lap turns -> ceil(1 x 2 x 0.5) = 1 turn,
      // 23 turns a piece; u = weight(0.56, 42435) = 24; piece weight(0.56, 21989) = 12.
      {"round, turn limit decides", 10 * 65536, 9981, 300, 0, 45, 1, 24, {2, 23, 2, 12, 24}},
      // Rectangle 200 x 100: o = 600; u = weight(0.56, 24000) = 13; 40 turns > 30 -> 2 pieces;
      // 600 x 0.5 = 300 < 500, 2 x 300 >= 500 -> B = 2; C = ceil((40 + 1) / 2) = 21;
      // piece weight(0.56, 21 x 600 + 300) = 7.22 -> 7.
      {"rectangle", 10 * 65536, 9971, 200, 100, 40, 2, 26, {2, 21, 4, 7, 28}},
      {"size not loaded", 22 * 65536, 9981, 300, 0, 10, 1, -1, {}},
      {"no turns", 10 * 65536, 9981, 300, 0, 0, 1, -1, {}},
      {"no net weight", 10 * 65536, 9971, 0, 0, 10, 1, -1, {}},
      // Absurd counts: a negative number of spirals is refused; a huge one is held at the
      // 32-bit end instead of wrapping to a negative weight.
      {"negative number of spirals", 10 * 65536, 9981, 300, 0, 10, -3, -1, {}},
      {"2,000,000,000 spirals", 10 * 65536, 9981, 300, 0, 10, 2000000000, 2147483647,
       {1, 10, 2000000000, 5, 2147483647}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSpiralCutResult cut{9, 9, 9, 9, 9};
    EXPECT_EQ(app.CalcSpiralCutting(c.packed, c.shape, 0, c.c, c.d, c.turns, 0, c.count, &cut),
              c.net);
    EXPECT_EQ(cut, c.cut);
  }
  EXPECT_EQ(app.CalcSpiralCutting(10 * 65536, 9981, 0, 300, 0, 10, 0, 1, nullptr), -1);

  // Limits of 0 mean no cutting rather than a division by zero. U13 is the first spiral size,
  // so its limits are those of the first "[MethodSPR]" row.
  const int u13 = 13 * 65536 + 1;
  CSpiralCutResult cut;
  app.SpiralLimits[0].Weight = 0;
  EXPECT_EQ(app.CalcSpiralCutting(u13, 9981, 0, 300, 0, 10, 0, 1, &cut), -1);
  app.SpiralLimits[0].Weight = 35;
  app.SpiralLimits[0].Roll = 0;
  EXPECT_EQ(app.CalcSpiralCutting(u13, 9981, 0, 300, 0, 10, 0, 1, &cut), -1);
  // S10 is the second spiral size (size index 5): the weight limit of 5 kg on the second row
  // is its limit, not that of entry 5.
  app.SpiralLimits[0] = CSpiralLimit{};
  app.SpiralLimits[1].Weight = 5;
  const int s10 = 10 * 65536 + 2;
  // u = weight(0.617, 20 x 943 = 18860) = 11.6 -> 12; ceil(12 / 5) = 3 pieces.
  EXPECT_EQ(app.CalcSpiralCutting(s10, 9981, 0, 300, 0, 20, 0, 1, &cut), 12);
  EXPECT_EQ(cut.Pieces, 3);
}

TEST(OutputTagColors, Table) {
  COutputApp app;
  app.InitTagColors();
  EXPECT_EQ(app.TagColorTable[1], (CTagColor{255, 0, 0}));
  EXPECT_EQ(app.TagColorTable[6], (CTagColor{255, 255, 0}));
  EXPECT_EQ(app.TagColorTable[9], (CTagColor{0, 0, 0}));
}

using outputtest::COutputFixture;

TEST(OutputStartUp, NoProjectChosen) {
  COutputFixture f;
  CCtrlDBWorkFolder work;
  work.m_strFolder = f.fx.ProgramFolder();
  work.StoreFolder("");
  COutputApp app;
  EXPECT_FALSE(f.Load(app));
  EXPECT_TRUE(app.AmountRows.empty());
  EXPECT_TRUE(app.ProjectFolder.empty());
  EXPECT_EQ(app.TagColorTable[2], (CTagColor{0, 0, 255}));
}

TEST(OutputStartUp, LoadsEverything) {
  COutputFixture f;
  f.AddRows({{1004, 1, outputtest::kD13, 1001, 0, 10, -1, 0, -1, 0},
             {1007, 3, outputtest::kD13, 1001, 0, 20, -1, 0, -1, 0},
             {1007, 1, outputtest::kD10, 1001, 0, 30, -1, 0, -1, 0},
             {2001, 0, outputtest::kD16, 1001, 0, 40, -1, 0, -1, 0}});
  f.AddLabourRate(0, 3, 1, 12.5);
  f.AddLabourRate(3, 3, 1, 99);   // no such kind
  f.AddLabourRate(1, 100, 1, 99);  // no such member-kind position
  f.AddLabourRate(2, 36, 29, 7);  // the last member kind
  f.AddLabourRate(2, 99, 29, 5);  // no member kind stands there
  {
    CCtrlDBMethodSPR rs;
    rs.m_strFolder = f.fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBMethodSPR> open(rs);
    rs.AddNew();
    rs.m_Limit = {0, 20, 15, 40, 1.5};
    rs.Update();
  }
  {
    auto ctrl = CDbConnection::Get(f.fx.ControlDb());
    ctrl->Exec("DELETE FROM [StockMaster]");
    ctrl->Exec("INSERT INTO [StockMaster] ([Length], [Flag]) VALUES (500, 0)");
    dbtest::FillEveryTableAsWritten(*ctrl);
    for (int length = 60000; length >= 1000; length -= 1000)
      ctrl->Exec("INSERT INTO [StockMaster] ([Length], [Flag]) VALUES (?, 1)",
                 {std::int64_t{length}});
    dbtest::FillEveryTableAsWritten(*ctrl);
  }

  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  EXPECT_EQ(app.ProjectFolder, f.fx.ProjectFolder());
  EXPECT_EQ(app.Floors.Count, 51);
  EXPECT_EQ(app.Floors.FloorName[1], "1F");
  EXPECT_EQ(app.Floors.FloorName[50], "PH");
  EXPECT_EQ(app.SizeCount, 22);
  EXPECT_EQ(app.Sizes[22].Code, -1);
  EXPECT_EQ(app.Sizes[22].Value, -1);
  EXPECT_EQ(app.MaterialCount, 9);
  EXPECT_EQ(app.Materials[5].MatrialName, "ｾﾝ断筋");
  EXPECT_EQ(app.PartCount, 37);
  EXPECT_EQ(app.MasterPartCount, 21);
  EXPECT_EQ(app.MasterPartCodes.back(), outputtest::kPile);
  // The 50 shortest flagged lengths; the unflagged 500 mm takes no slot.
  EXPECT_EQ(app.StockLengthCount, 50);
  EXPECT_EQ(app.StockLengths[0], 1000);
  EXPECT_EQ(app.StockLengths[49], 50000);
  EXPECT_EQ(app.Information.ConstructionName, outputtest::kConstruction);
  EXPECT_EQ(app.Information.ConstructionNameSub, "第二期");
  EXPECT_EQ(app.SortKeys, CAmountSortKeys{});
  EXPECT_EQ(app.AmountMode, CAmountModeRecord{});

  // Spiral sizes: the seeded second and third series (10 sizes). Row 0 replaces entry 0.
  EXPECT_EQ(app.SpiralSizeCount, 10);
  EXPECT_EQ(app.SpiralLimits[0], (CSpiralLimit{0, 20, 15, 40, 1.5}));
  EXPECT_EQ(app.SpiralLimits[1], (CSpiralLimit{1, 35, 30, 50, 0.5}));
  EXPECT_DOUBLE_EQ(app.SpiralAddRoll, 1.5);
  EXPECT_EQ(app.SpiralJointD, 40);

  EXPECT_DOUBLE_EQ(app.LabourRate(0, 3, 1), 12.5);
  EXPECT_DOUBLE_EQ(app.LabourRate(2, 36, 29), 7);
  EXPECT_DOUBLE_EQ(app.LabourRate(2, 99, 29), 0);
  EXPECT_DOUBLE_EQ(app.LabourRate(1, 3, 1), 0);
  EXPECT_DOUBLE_EQ(app.LabourRate(0, -1, 1), 0);

  // Default order: member kind, floor, grade and size descending.
  ASSERT_EQ(app.AmountRows.size(), 4u);
  const int expected[][2] = {{2001, 0}, {1007, 3}, {1007, 1}, {1004, 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(app.AmountRows[i].PartCode, expected[i][0]) << i;
    EXPECT_EQ(app.AmountRows[i].FloorIndex, expected[i][1]) << i;
  }

  // Progress texts in order, under the title "集計機能", and the standalone notice.
  ASSERT_FALSE(f.ui.progresses.empty());
  const auto& progress = f.ui.progresses.front();
  ASSERT_FALSE(progress.titles.empty());
  EXPECT_EQ(progress.titles.front(), "集計機能");
  ASSERT_EQ(progress.messages.size(), 10u);
  EXPECT_EQ(progress.messages.front(), "起動中．．．階層データロード中");
  EXPECT_EQ(progress.messages.back(), "起動中．．．集計結果データロード中");
  EXPECT_TRUE(progress.closed);
  ASSERT_FALSE(f.ui.messages.empty());
  EXPECT_EQ(f.ui.messages.front().caption, "TallyPrint");
  EXPECT_GT(app.Shapes.m_nShapeCount, 0);
  EXPECT_EQ(f.ui.events.back(), "beep");
}

TEST(OutputStartUp, PublishesTheShapeCatalogueIntoAnEmptyBlock) {
  COutputFixture f;
  const std::string name = "rbtest_output_" + std::to_string(::getpid());
  rbshm::CSharedBlock launcher;  // as the launcher makes it: count 0
  ASSERT_TRUE(launcher.Create(name, rbshm::kTypeCodeAreaBytes));
  auto* block = static_cast<SharedShapeTable*>(launcher.Data());
  {
    COutputApp app;
    ASSERT_TRUE(app.StartUp(f.fx.ProgramFolder(), "TallyPrint", name));
    EXPECT_GT(app.Shapes.m_nShapeCount, 0);
    EXPECT_EQ(block->ShapeCount, app.Shapes.m_nShapeCount);
    EXPECT_TRUE(f.ui.messages.empty());
  }
  rbshm::CSharedBlock::Unlink(name);
}

// Without a name the program attaches the block of its own program folder, as the launcher of
// that folder names it; another folder's block (a second installation) is left alone.
TEST(OutputStartUp, AttachesTheBlockOfItsProgramFolder) {
  COutputFixture f;
  CProjectFixture other;
  const std::string own = rbshm::TypeCodeAreaName(f.fx.ProgramFolder());
  const std::string others = rbshm::TypeCodeAreaName(other.ProgramFolder());
  ASSERT_NE(own, others);
  rbshm::CSharedBlock launcher, otherLauncher;
  ASSERT_TRUE(launcher.Create(own, rbshm::kTypeCodeAreaBytes));
  ASSERT_TRUE(otherLauncher.Create(others, rbshm::kTypeCodeAreaBytes));
  launcher.StoreCount(0);
  otherLauncher.StoreCount(0);
  {
    COutputApp app;
    ASSERT_TRUE(app.StartUp(f.fx.ProgramFolder(), "TallyPrint"));
    EXPECT_TRUE(f.ui.messages.empty()) << "no shared-memory message";
    EXPECT_EQ(launcher.LoadCount(), app.Shapes.m_nShapeCount);
    EXPECT_EQ(otherLauncher.LoadCount(), 0);
  }
  rbshm::CSharedBlock::Unlink(own);
  rbshm::CSharedBlock::Unlink(others);
}

TEST(OutputStartUp, SortKeysDecideTheOrder) {
  const struct {
    const char* name;
    std::vector<std::array<int, 3>> keys;  // index, key, order
    std::string clause;
    std::vector<int> weights;  // the rows' weights in load order
  } cases[] = {
      {"floor ascending, then size descending",
       {{0, 1, 0}, {1, 3, 1}, {2, -1, 0}, {3, -1, 0}, {4, -1, 0}, {5, -1, 0}, {6, -1, 0}},
       "[FloorIndex],[SizeCode] DESC",
       {40, 30, 10, 20}},
      {"priority 1 left at its default, index 7 ignored",
       {{0, 1, 1}, {2, -1, 0}, {3, -1, 0}, {4, -1, 0}, {5, -1, 0}, {6, -1, 0}, {7, 0, 0}},
       "[FloorIndex] DESC,[FloorIndex] DESC",
       {20, 10, 30, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COutputFixture f;
    f.AddRows({{1004, 1, outputtest::kD13, 1001, 0, 10, -1, 0, -1, 0},
               {1007, 3, outputtest::kD13, 1001, 0, 20, -1, 0, -1, 0},
               {1007, 1, outputtest::kD16, 1001, 0, 30, -1, 0, -1, 0},
               {2001, 0, outputtest::kD16, 1001, 0, 40, -1, 0, -1, 0}});
    for (const auto& k : c.keys) f.AddSortKey(k[0], k[1], k[2]);
    COutputApp app;
    ASSERT_TRUE(f.Load(app));
    EXPECT_EQ(BuildAmountSortOrder(app.SortKeys), c.clause);
    std::vector<int> weights;
    for (const auto& r : app.AmountRows) weights.push_back(r.RealWeight);
    EXPECT_EQ(weights, c.weights);
  }
}

// A stored setting the lists go by that cannot be read (a column of its table's first layout
// dropped, a value not of its column's kind) is told with the setting, the file and why, on the
// program's next start: the floors, the project's texts, the modes, the sort keys and the spiral
// limits by the start (the program then ends), the condition by the detail sheet's read of it.
// None is read as its defaults, and nothing is stored over the rows.
TEST(OutputStartUp, ASettingThatCannotBeReadIsTold) {
  const struct {
    const char* name;
    const char* spoil;
    const char* told;  // what the reason names
    const char* setting;
    bool atStart;  // else told by the detail sheet's condition
  } cases[] = {
      {"modes, a column dropped", "ALTER TABLE [AmountMode] DROP COLUMN [SortMode]",
       "[AmountMode] に列 [SortMode]", "集計モード", true},
      {"modes, texts in number columns",
       "UPDATE [AmountMode] SET [Mode] = '見下', [UpMode] = 'one'", "の列 [Mode] の値が壊れています",
       "集計モード", true},
      {"sort keys, a column dropped", "ALTER TABLE [AmountLoadMode] DROP COLUMN [TypeIndex]",
       "[AmountLoadMode] に列 [TypeIndex]", "仕分基準", true},
      {"spiral limits, a column dropped", "ALTER TABLE [MethodSPR] DROP COLUMN [Roll]",
       "[MethodSPR] に列 [Roll]", "スパイラル加工制限", true},
      {"spiral limits, a text lap", "UPDATE [MethodSPR] SET [JointD] = '40d'",
       "の列 [JointD] の値が壊れています", "スパイラル加工制限", true},
      {"floors, a blob level", "UPDATE [FloorInfo] SET [FloorLevel] = x'0102'",
       "の列 [FloorLevel] の値が壊れています", "階層情報", true},
      {"project texts, a column dropped",
       "ALTER TABLE [Information] DROP COLUMN [ConstructionName]",
       "[Information] に列 [ConstructionName]", "物件情報", true},
      {"condition, a column dropped", "ALTER TABLE [SearchMode] DROP COLUMN [EndRcdNo]",
       "[SearchMode] に列 [EndRcdNo]", "検索条件", false},
      {"condition, a text end number", "UPDATE [SearchMode] SET [EndRcdNo] = 'abc'",
       "の列 [EndRcdNo] の値が壊れています", "検索条件", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COutputFixture f;
    f.AddSortKey(0, 1, 0);
    CAmountModeRecord modes;
    modes.SortMode = 1;
    CCtrlDBAmountMode rs;
    rs.m_strFolder = f.fx.ProjectFolder();
    ASSERT_TRUE(rs.SaveSettings(&modes));
    CSearchCondition stored;
    InitSearchCondition(&stored);
    CCtrlDBSerachMode condition;
    condition.m_strFolder = f.fx.ProjectFolder();
    ASSERT_TRUE(condition.SaveCondition(&stored, {}));
    CSpiralLimit limits[2] = {{0, 35, 30, 40, 1.5}, {1, 35, 30, 40, 1.5}};
    CCtrlDBMethodSPR spiral;
    spiral.m_strFolder = f.fx.ProjectFolder();
    ASSERT_TRUE(spiral.SaveRows(limits, 2));
    auto db = CDbConnection::Get(f.fx.ProjectDb());
    db->Exec("INSERT INTO [FloorInfo] ([Index], [FloorName], [FloorLevel]) VALUES (0, '1F', 0)");
    dbtest::FillEveryTableAsWritten(*db);
    db->Exec(c.spoil);
    auto rows = [&] {
      std::vector<std::string> out;
      auto conn = CDbConnection::Get(f.fx.ProjectDb());
      for (const char* table : {"[AmountMode]", "[AmountLoadMode]", "[SearchMode]", "[MethodSPR]",
                                "[FloorInfo]", "[Information]"}) {
        CStatement& st = conn->Prepare(std::string("SELECT * FROM ") + table + " ORDER BY rowid");
        while (st.Step())
          for (int i = 0; i < st.ColumnCount(); ++i) out.push_back(st.ColumnText(i));
        st.Reset();
      }
      return out;
    };
    db.reset();
    CDbConnection::ReleaseAll();  // the program's start reaches the project afresh
    const auto before = rows();

    COutputApp app;
    ASSERT_TRUE(f.Load(app));
    std::string told;
    if (c.atStart) {
      told = app.SettingsLoadError;
    } else {
      EXPECT_EQ(app.SettingsLoadError, "");
      LoadDetailCondition(app, &told);
    }
    EXPECT_EQ(told.rfind(std::string(c.setting) + "を読めません。\n" + f.fx.ProjectDb(), 0),
              0u)
        << told;
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    EXPECT_EQ(rows(), before);
    CDbConnection::ReleaseAll();
  }
}

// The stock lengths of the control database (a table the start-up check does not read, as it
// reads the sizes, grades and member kinds) that cannot be read are kept as the settings' fault,
// named with the control database: the program ends rather than list by no stock lengths.
TEST(OutputAppLoad, StockLengthsThatCannotBeReadAreTheSettingsFault) {
  const struct {
    const char* setting;
    const char* spoil;
  } cases[] = {
      {kSettingStockLengths, "UPDATE [StockMaster] SET [Length] = 'x' WHERE rowid = 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    COutputFixture f;
    CDbConnection::Get(f.fx.ControlDb())->Exec(c.spoil);
    CDbConnection::ReleaseAll();
    COutputApp app;
    ASSERT_TRUE(f.Load(app));
    EXPECT_EQ(app.SettingsLoadError.rfind(
                  std::string(c.setting) + "を読めません。\n" + f.fx.ControlDb(), 0),
              0u)
        << app.SettingsLoadError;
    EXPECT_NE(app.SettingsLoadError.find(kAdviceRestoreControl), std::string::npos);
    CDbConnection::ReleaseAll();
  }
}

TEST(SortKeys, Clauses) {
  CAmountSortKeys keys;
  EXPECT_EQ(BuildAmountSortOrder(keys),
            "[PartCode] DESC,[FloorIndex] DESC,[MatrialCode] DESC,[SizeCode] DESC,[TypeCode],"
            "[TotalLength] DESC,[StandardLengthCodeA] DESC");
  keys.Keys[2] = -1;
  keys.Keys[0] = 9;
  EXPECT_EQ(BuildAmountSortOrder(keys),
            "[FloorIndex] DESC,[SizeCode] DESC,[TypeCode],[TotalLength] DESC,"
            "[StandardLengthCodeA] DESC");
  keys.Keys.fill(-1);
  EXPECT_EQ(BuildAmountSortOrder(keys), "");
}

}  // namespace
