// The exchange program's start-up: its folders, the member kinds, the project's condition (the
// defaults with an open floor range when it has none) and 51 floors; no control database or no
// current project ends it with "作業フォルダを特定できません！", and a project database that
// cannot be read is reported instead of ending the program without a word.
#include "fabbook/fabexchangeapp.h"

#include <gtest/gtest.h>

#include "common/platform/guardedmain.h"

#include <algorithm>
#include <filesystem>

#include "common/db/database.h"
#include "common/db/takeoffsettings.h"
#include "fabbook/tests/fabbookfixture.h"

namespace {

using rbfabx::CFabExchangeApp;

TEST(FabExchangeAppTest, StartUpReadsTheFoldersKindsConditionAndFloors) {
  fabtest::CFabFixture f;
  CDbConnection::Get(f.fx.ProjectDb())->Exec("DELETE FROM [SearchMode]");
  CFabExchangeApp app;
  ASSERT_EQ(app.StartUp(f.fx.ProgramFolder()), CFabExchangeApp::EStart::kReady);
  EXPECT_EQ(app.ProjectFolder, f.fx.ProjectFolder());
  EXPECT_EQ(app.TransferFolder, f.fx.ProgramFolder() + "/SENDTO");
  ASSERT_FALSE(app.Parts.empty());
  EXPECT_LE(app.Parts.size(), 100u);
  EXPECT_TRUE(std::is_sorted(app.Parts.begin(), app.Parts.end(),
                             [](const auto& a, const auto& b) { return a.Code < b.Code; }));
  EXPECT_EQ(app.Floors.Count, 51);
  EXPECT_EQ(app.Floors.FloorName[1], "1F");
  EXPECT_EQ(app.Floors.FloorName[50], "");
  // Without a stored condition: the defaults, the floor range open at its end.
  EXPECT_EQ(app.Condition.FloorStartIdx, 0);
  EXPECT_EQ(app.Condition.FloorEndIdx, -1);
  EXPECT_EQ(app.Condition.StartRcdNo, 1);
  EXPECT_EQ(app.Condition.EndRcdNo, kLargestRcdNo);

  // A stored condition replaces the defaults.
  CSearchCondition stored;
  InitSearchCondition(&stored);
  stored.FloorStartIdx = 2;
  stored.FloorEndIdx = 3;
  stored.AnyCodeStart = 5;
  CCtrlDBSerachMode mode;
  mode.m_strFolder = f.fx.ProjectFolder();
  ASSERT_TRUE(mode.SaveCondition(&stored, {}));
  CFabExchangeApp again;
  ASSERT_EQ(again.StartUp(f.fx.ProgramFolder()), CFabExchangeApp::EStart::kReady);
  EXPECT_EQ(again.Condition, stored);
}

TEST(FabExchangeAppTest, StartUpWithoutAProjectOrWithAnUnreadableOne) {
  fabtest::CFabFixture f;
  const std::string program = f.fx.ProgramFolder();
  CCtrlDBWorkFolder work;
  work.m_strFolder = program;
  std::string error;

  // A folder without "CTRLMAIN.mdb".
  const std::string empty = program + "/empty";
  std::filesystem::create_directories(empty);
  EXPECT_EQ(CFabExchangeApp().StartUp(empty, &error), CFabExchangeApp::EStart::kNoProject);

  // A current project whose database cannot be read.
  const std::string gone = program + "/Data/gone";
  std::filesystem::create_directories(gone);
  ASSERT_TRUE(work.StoreFolder(gone));
  // The start-up ends with the reason, naming the file.
  try {
    CFabExchangeApp().StartUp(program, &error);
    ADD_FAILURE() << "a project folder without its database started";
  } catch (const rbapp::CStartFailure& e) {
    EXPECT_NE(std::string(e.what()).find("QVCONST.MDB"), std::string::npos) << e.what();
  }

  // No current project chosen.
  CDbConnection::Get(program + "/CTRLMAIN.mdb")->Exec("DELETE FROM [WorkFolder]");
  EXPECT_EQ(CFabExchangeApp().StartUp(program, &error), CFabExchangeApp::EStart::kNoProject);
}

}  // namespace
