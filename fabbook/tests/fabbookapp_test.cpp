// Start-up of the fabrication book and the lookups on its masters. Edge cases shown: a
// member kind or grade that is not loaded has no position (-1), not the first one, and a
// project database that cannot be read ends the start-up with an error, without a crash.
#include "fabbook/fabbookapp.h"

#include <gtest/gtest.h>

#include "common/platform/guardedmain.h"

#include <filesystem>

#include "common/db/procdata.h"
#include "common/db/schema.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/olderkinds.h"
#include "common/platform/uiservices.h"
#include "fabbook/fabbooklines.h"
#include "fabbook/tests/fabbookfixture.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using namespace fabtest;

class FabBookStartUp : public ::testing::Test {
 protected:
  CFabBookApp::EStart Start() {
    return app.StartUp(t.fx.ProgramFolder(), "FabBook", &error, "rbtest_no_block");
  }
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(t.fx.ProjectDb()); }
  std::shared_ptr<CDbConnection> Control() { return CDbConnection::Get(t.fx.ControlDb()); }

  CFabFixture t;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CFabBookApp app;
  std::string error;
};

TEST_F(FabBookStartUp, LoadsInOrderBehindTheProgressPopup) {
  ASSERT_EQ(Start(), CFabBookApp::EStart::kReady);
  EXPECT_EQ(app.ProjectFolder, t.fx.ProjectFolder());
  ASSERT_FALSE(ui.progresses.empty());
  const auto& p = ui.progresses[0];
  EXPECT_EQ(p.titles, std::vector<std::string>{"加工帳入力機能"});
  EXPECT_EQ(p.messages,
            (std::vector<std::string>{"起動中．．．径情報のロード中", "起動中．．．材質情報のロード中",
                                      "起動中．．．部位情報のロード中",
                                      "起動中．．．基本在庫データのロード中",
                                      "起動中．．．基本任意コードのロード中",
                                      "起動中．．．工事概要のロード中",
                                      "起動中．．．階層名称のロード中",
                                      "起動中．．．検索条件のロード中"}));
  EXPECT_TRUE(p.closed);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(app.SizeCount, 22);
  EXPECT_EQ(app.MaterialCount, 9);
  EXPECT_EQ(app.Parts.size(), 34u);
  EXPECT_GT(app.Shapes.m_nShapeCount, 0);
  // No "[AnyCode]" row: new lines get 1 ("001").
  EXPECT_EQ(app.SystemAnyCode, 1);
  // Six named floors, yet 51 slots count.
  EXPECT_EQ(app.Floors.Count, 51);
  EXPECT_EQ(app.FloorNames[5], "RF");
  EXPECT_EQ(app.FloorNames[6], "");
  EXPECT_EQ(app.FloorName(50), "");
  EXPECT_EQ(app.FloorName(51), "");
  // No stored condition: the defaults over 51 floors.
  EXPECT_EQ(app.Condition.FloorEndIdx, 50);
  EXPECT_EQ(app.Condition.EndRcdNo, kLargestRcdNo);
}

TEST_F(FabBookStartUp, StoredArbitraryCodeConditionAndSettings) {
  Project()->Exec("INSERT INTO [AnyCode] ([AnyCode]) VALUES (7), (9)");
  dbtest::FillEveryTableAsWritten(*Project());
  CSearchCondition stored;
  InitSearchCondition(&stored, 51);
  stored.FloorStartIdx = 2;
  stored.PartCode[0] = 1004;
  {
    CCtrlDBSerachMode rs;
    rs.m_strFolder = t.fx.ProjectFolder();
    ASSERT_TRUE(rs.SaveCondition(&stored, {}));
  }
  {
    CMethodGeneralBlock block{};
    block[kMethodGeneralSizeRange0] = 10;
    block[kMethodGeneralSizeRange0 + 1] = 16;
    block[kMethodGeneralGradeIndex0] = 2;
    CCtrlDBMethodGeneral rs;
    rs.m_strFolder = t.fx.ProjectFolder();
    ASSERT_TRUE(rs.SaveSettings(block));
  }
  ASSERT_EQ(Start(), CFabBookApp::EStart::kReady);
  EXPECT_EQ(app.SystemAnyCode, 7);
  EXPECT_EQ(app.Condition, stored);
  EXPECT_EQ(app.General[kMethodGeneralSizeRange0 + 1], 16);
  EXPECT_EQ(app.General[kMethodGeneralGradeIndex0], 2);
}

// A condition saved by a program that stores no member-kind codes under the master before 廊下
// and ベランダ, then the master completed: the book lists the lines of the kind chosen (桁梁),
// not those of 廊下, which took its position.
TEST_F(FabBookStartUp, AConditionSavedUnderTheOlderMasterListsTheKindItWasSavedFor) {
  constexpr int kGirderOnWalls = 1607, kCorridor = 1302;
  dbtest::MakeOlderMaster(t.fx.ControlDb());
  t.AddRows({[] { auto l = CFabFixture::Line(kGirderOnWalls, 1, "G1", 5000); l.RcdNo = 1; return l; }(),
             [] { auto l = CFabFixture::Line(kCorridor, 1, "S1", 2000); l.RcdNo = 2; return l; }(),
             [] { auto l = CFabFixture::Line(kBeam, 1, "G2", 3000); l.RcdNo = 3; return l; }(),
             [] { auto l = CFabFixture::Line(kGirderOnWalls, 2, "G3", 4000); l.RcdNo = 4; return l; }()});
  CSearchCondition stored;
  InitSearchCondition(&stored, 51);
  stored.PartCode[0] = kGirderOnWalls;
  {
    CCtrlDBSerachMode rs;
    rs.m_strFolder = t.fx.ProjectFolder();
    ASSERT_TRUE(rs.SaveCondition(&stored, dbtest::LoadedMaster(t.fx.ProgramFolder())));
  }
  dbtest::ForgetKindCodes(t.fx.ProjectDb());
  ASSERT_TRUE(UpdateMemberKindMaster(t.fx.ProgramFolder()));

  ASSERT_EQ(Start(), CFabBookApp::EStart::kReady);
  EXPECT_EQ(app.Condition, stored);
  std::int32_t base = 0;
  ASSERT_TRUE(QueryFabBookLines(app, base, &error)) << error;
  std::vector<std::int32_t> listed;
  for (const CFabBookLine& l : app.Lines) listed.push_back(l.RcdNo);
  EXPECT_EQ(listed, (std::vector<std::int32_t>{1, 4}));
}

TEST_F(FabBookStartUp, KeepsTheThirtyShortestStockLengths) {
  // Seeded: 3500..12000 in 500 mm steps (18 rows), all flagged. Fewer than 30: slots stay (0, 0).
  ASSERT_EQ(Start(), CFabBookApp::EStart::kReady);
  EXPECT_EQ(app.StockLengths[0], (CStockLengthEntry{3500, 1}));
  EXPECT_EQ(app.StockLengths[17], (CStockLengthEntry{12000, 1}));
  EXPECT_EQ(app.StockLengths[18], (CStockLengthEntry{0, 0}));
  EXPECT_EQ(app.StockLengths[29], (CStockLengthEntry{0, 0}));

  // 35 rows, two of them shorter than the seeded ones and unflagged: the 30 shortest stay.
  auto ctrl = Control();
  ctrl->Exec("INSERT INTO [StockMaster] ([Length], [Flag]) VALUES (2000, 0), (3000, 0)");
  dbtest::FillEveryTableAsWritten(*ctrl);
  for (int length = 12500; length <= 20000; length += 500)
    ctrl->Exec("INSERT INTO [StockMaster] ([Length], [Flag]) VALUES (?, 1)",
               {std::int64_t{length}});
  dbtest::FillEveryTableAsWritten(*ctrl);
  CFabBookApp again;
  ASSERT_EQ(again.StartUp(t.fx.ProgramFolder(), "FabBook", &error, "rbtest_no_block"),
            CFabBookApp::EStart::kReady);
  EXPECT_EQ(again.StockLengths[0], (CStockLengthEntry{2000, 0}));
  EXPECT_EQ(again.StockLengths[1], (CStockLengthEntry{3000, 0}));
  EXPECT_EQ(again.StockLengths[2], (CStockLengthEntry{3500, 1}));
  EXPECT_EQ(again.StockLengths[29], (CStockLengthEntry{17000, 1}));
}

TEST_F(FabBookStartUp, NoProjectAndUnreadableProject) {
  {
    CCtrlDBWorkFolder work;
    work.m_strFolder = t.fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(""));
  }
  EXPECT_EQ(Start(), CFabBookApp::EStart::kNoProject);
  EXPECT_TRUE(ui.progresses.empty());

  // A project folder without its database: the first project read fails and is reported.
  const std::string empty = t.fx.ProgramFolder() + "/Data/Empty";
  std::filesystem::create_directories(empty);
  {
    CCtrlDBWorkFolder work;
    work.m_strFolder = t.fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(empty));
  }
  // The start-up ends with the reason, naming the file.
  CFabBookApp broken;
  try {
    broken.StartUp(t.fx.ProgramFolder(), "FabBook", &error, "rbtest_no_block");
    ADD_FAILURE() << "a project folder without its database started";
  } catch (const rbapp::CStartFailure& e) {
    EXPECT_NE(std::string(e.what()).find("QVCONST.MDB"), std::string::npos) << e.what();
  }
}

// Site texts the book's prints carry that cannot be read end the start, naming them.
TEST_F(FabBookStartUp, SiteTextsThatCannotBeReadEndTheStart) {
  Project()->Exec("UPDATE [Information] SET [CustomerName] = x'01'");
  EXPECT_EQ(Start(), CFabBookApp::EStart::kFailed);
  EXPECT_EQ(error.rfind(std::string(kSettingSiteTexts) + "を読めません。\n" + t.fx.ProjectDb(), 0),
            0u)
      << error;
  EXPECT_NE(error.find("[CustomerName]"), std::string::npos) << error;
}

TEST(FabBookLookups, SizesKindsAndGrades) {
  CFabBookApp app;
  const CSizeEntry sizes[] = {{1001, "D13", 0.995, 13, 1, 1, 0}, {2004, "U13", 1.04, 13, 1, 1, 0},
                              {3003, "S13", 1.04, 13, 1, 1, 0},  {1002, "D16 ", 1.56, 16, 1, 1, 0},
                              {1003, "d19", 2.25, 19, 1, 1, 0}};
  for (int i = 0; i < 5; ++i) app.Sizes[i] = sizes[i];
  app.SizeCount = 5;
  const struct {
    int series, diameter, code;
  } find[] = {
      {0, 13, 1001}, {1, 13, 2004}, {2, 13, 3003},
      {0, 16, 0},    // "D16 " is not exactly "D16"
      {0, 19, 0},    // nor is "d19" "D19"
      {3, 13, 0},    // no series 3
      {-1, 13, 0},
  };
  for (const auto& c : find) {
    SCOPED_TRACE(std::to_string(c.series) + "/" + std::to_string(c.diameter));
    EXPECT_EQ(app.FindSizeCode(c.series, c.diameter), c.code);
  }
  EXPECT_EQ(app.GetSizeValue(2004), 13);
  EXPECT_EQ(app.GetSizeValue(9999), 0);
  EXPECT_EQ(app.GetSizeName(3003), "S13");
  EXPECT_EQ(app.GetSizeName(9999), "");

  app.Parts = {{1001, "基礎", 0, 1, 0}, {1004, "柱", 0, 1, 0}};
  app.MaterialCount = 2;
  app.Materials[0] = {1001, "SD295A", 0};
  app.Materials[1] = {2001, "ｾﾝ断筋", 1};
  EXPECT_EQ(app.GetPartIndex(1004), 1);
  EXPECT_EQ(app.GetPartName(1004), "柱");
  EXPECT_EQ(app.GetMaterialIndex(2001), 1);
  EXPECT_EQ(app.GetMaterialName(2001), "ｾﾝ断筋");
  // Not loaded: no position (not the first entry's) and no name.
  EXPECT_EQ(app.GetPartIndex(1600), -1);
  EXPECT_EQ(app.GetPartName(1600), "");
  EXPECT_EQ(app.GetMaterialIndex(1005), -1);
  EXPECT_EQ(app.GetMaterialName(1005), "");
}

TEST(FabBookTables, PartNameListAndAnyCode) {
  CFabFixture t;
  auto ctrl = CDbConnection::Get(t.fx.ControlDb());
  ctrl->Exec("INSERT INTO [PartNameList] ([Code], [PartName]) VALUES (2, '上端筋'), (1, '下端筋')");
  dbtest::FillEveryTableAsWritten(*ctrl);
  CCtrlDBPartNameList names;
  names.m_strFolder = t.fx.ProgramFolder();
  EXPECT_EQ(names.LoadNames(), (std::vector<std::string>{"上端筋", "下端筋"}));
  CCtrlDBAnyCode code;
  code.m_strFolder = t.fx.ProjectFolder();
  std::int32_t value = 5;
  EXPECT_FALSE(code.LoadCode(&value));
  EXPECT_EQ(value, 5);
}

}  // namespace
