// The column program's start-up: masters, "[MethodChain]" and the special-steel hook factors.
#include <gtest/gtest.h>

#include "members/column/columnapp.h"
#include "members/common/testing/memberapptest.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using namespace membertest;
using ColumnAppTest = CMemberAppTest;

TEST_F(ColumnAppTest, StartUpLoadsTheColumnSettingsAndRunsTheBatch) {
  ChooseProject();
  auto db = Project();
  db->Exec("INSERT INTO [FloorInfo] VALUES (1, '1F', 0, 1)");
  db->Exec("INSERT INTO [MethodGeneral] ([m_Siz00], [m_MatrialIndex00]) VALUES (10, 2)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodAll] ([Rem1600], [Rem1601], [Rem1602]) VALUES (12, 9, 7)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodChain] ([StdSpace], [SpiralEnd]) VALUES (40, 1.5)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodChain] ([StdSpace], [SpiralEnd]) VALUES (50, 2.0)");
  dbtest::FillEveryTableAsWritten(*db);

  CCountingApp<CColumnApp> app;
  EXPECT_EQ(app.InitInstance({"1"}), 0);
  EXPECT_EQ(app.batches, 1);
  EXPECT_EQ(app.m_nSizeCount, 22);
  EXPECT_EQ(app.m_nMaterialCount, 9);
  EXPECT_EQ(app.m_FloorNames[1], "1F");
  EXPECT_EQ(app.GetMatrialCodeForSizeD(13), 1003);
  EXPECT_EQ(app.m_ChainMethod.StdSpace, 50);  // the last row
  EXPECT_DOUBLE_EQ(app.m_ChainMethod.SpiralEnd, 2.0);
  EXPECT_EQ(app.m_ExtSettings.SpecialHook180, 12);
  EXPECT_EQ(app.m_ExtSettings.SpecialHook135, 9);
  EXPECT_EQ(app.m_ExtSettings.SpecialHook90, 7);
  // A batch draws no shape: without a shared block it loads no catalogue.
  EXPECT_EQ(app.m_Catalogue.m_nShapeCount, 0);

  const auto& popup = ui.progresses.at(0);
  EXPECT_EQ(popup.titles.at(0), "柱構造登録機能");
  EXPECT_EQ(popup.messages,
            (std::vector<std::string>{kStepSizes, kStepMaterials, kStepParts, kStepFloors,
                                      kStepGeneral}));
  // The beep comes after the catalogue exchange.
  const auto events = StartupEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "beep");
  EXPECT_EQ(ui.beeps, 1);
}

// An empty "[MethodAll]" keeps the factors 8, 6 and 4 instead of hooks of no length.
TEST_F(ColumnAppTest, AnEmptyMethodAllKeepsTheHookFactors) {
  ChooseProject();
  CCountingApp<CColumnApp> app;
  EXPECT_EQ(app.InitInstance({}), 0);
  EXPECT_EQ(app.lists, 1);
  EXPECT_GT(app.m_Catalogue.m_nShapeCount, 0);  // the window's dialogs draw shapes
  EXPECT_EQ(app.m_ExtSettings, CColumnExtSettings{});
  EXPECT_EQ(app.m_ExtSettings.SpecialHook180, 8);
  EXPECT_EQ(app.m_ExtSettings.SpecialHook135, 6);
  EXPECT_EQ(app.m_ExtSettings.SpecialHook90, 4);
  EXPECT_EQ(app.m_ExtSettings.JointLowerLimit, 500);
  EXPECT_EQ(app.m_ExtSettings.ClassifyPart, -1);
  EXPECT_EQ(app.m_ChainMethod, CMethodChainBlock{});
}

}  // namespace
