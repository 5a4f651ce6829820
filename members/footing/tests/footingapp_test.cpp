// The footing program's start-up: masters, "[MethodBase]", the stock grid (in a batch once it
// has a footing to calculate), and its beep when the popup closes.
#include <gtest/gtest.h>

#include <algorithm>

#include "members/common/testing/memberapptest.h"
#include "members/footing/footingapp.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using namespace membertest;
using FootingAppTest = CMemberAppTest;

TEST_F(FootingAppTest, StartUpLoadsTheStockGridAndTheFootingMethod) {
  ChooseProject();
  auto db = Project();
  db->Exec("INSERT INTO [MethodAll] ([Rem1600], [Rem1900]) VALUES (10, 12)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodBase] ([ProcessType], [UpperSpace]) VALUES (1, 50)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodBase] ([ProcessType], [UpperSpace]) VALUES (2, 60)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [StockList] VALUES (1003, 1003, 6000, 1)");

  auto expectStock = [](CFootingApp& app) {
    ASSERT_EQ(app.m_nStockLengthCount, 18);
    std::int32_t flags[kMaxStockLengths];
    EXPECT_EQ(app.GetStockFlags(flags, kMaxStockLengths, 1003, app.FindSizeIndex(1003)), 30);
    EXPECT_EQ(flags[app.FindStockLengthIndex(6000)], 1);
    EXPECT_EQ(std::count(std::begin(flags), std::end(flags), 1), 1);
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* lastStep;  // of the start-up popup
  };
  const Case cases[] = {{"the window", {}, kStepStock}, {"a batch", {"1"}, kStepGeneral}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui = rbui::CRecordingUi{};
    CCountingApp<CFootingApp> app;
    EXPECT_EQ(app.m_CalcTarget.PartSelection, -1);
    EXPECT_EQ(app.InitInstance(c.args), 0);
    EXPECT_EQ(app.batches + app.lists, 1);
    EXPECT_EQ(app.m_BaseMethod.ProcessType, 2);  // the last row
    EXPECT_EQ(app.m_BaseMethod.UpperSpace, 60);
    EXPECT_EQ(app.m_MethodAll[kMethodAllRem1900], 12);
    if (app.batches == 1) {
      // Only a footing's calculation uses the stock: a batch reads it once it has one.
      EXPECT_EQ(app.m_nStockLengthCount, 0);
      app.ReadMemberContext();
    }
    expectStock(app);

    const auto& popup = ui.progresses.at(0);
    EXPECT_EQ(popup.titles.at(0), "基礎構造登録機能");
    EXPECT_EQ(popup.messages.back(), c.lastStep);
    // The beep comes when the start-up popup closes, before the catalogue is loaded.
    const auto events = StartupEvents();
    const auto close = std::find(events.begin(), events.end(), "progress:close");
    ASSERT_NE(close, events.end());
    ASSERT_NE(close + 1, events.end());
    EXPECT_EQ(*(close + 1), "beep");
    EXPECT_EQ(ui.beeps, 1);
  }
}

TEST_F(FootingAppTest, WithoutAProjectNothingIsLoaded) {
  CCountingApp<CFootingApp> app;
  EXPECT_NE(app.InitInstance({"1"}), 0);
  EXPECT_EQ(app.batches, 0);
  EXPECT_EQ(app.m_nSizeCount, 0);
  EXPECT_TRUE(ui.progresses.empty());
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, kMsgNotFoundDatabase);
  EXPECT_EQ(ui.messages.back().caption, kFootingAppTitle);
}

}  // namespace
