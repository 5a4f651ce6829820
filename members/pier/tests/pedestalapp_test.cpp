// The footing-column program's start-up: masters, "[MethodAll]" and the print font under the
// first step, no stock data.
#include <gtest/gtest.h>

#include "members/common/testing/memberapptest.h"
#include "members/pier/pedestalapp.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using namespace membertest;
using PedestalAppTest = CMemberAppTest;

TEST_F(PedestalAppTest, StartUpLoadsThePrintFontAndTheMasters) {
  ChooseProject();
  Project()->Exec("INSERT INTO [MethodAll] ([Rem1600]) VALUES (11)");
  dbtest::FillEveryTableAsWritten(*Project());
  Project()->Exec("INSERT INTO [MethodGeneral] ([m_Siz00], [m_MatrialIndex00]) VALUES (0, 1)");
  dbtest::FillEveryTableAsWritten(*Project());

  CCountingApp<CPedestalApp> app;
  // The plain argument selects the batch path; the counting app records that the batch was
  // reached, which the next check reads.
  EXPECT_EQ(app.InitInstance({"x"}), 0);
  EXPECT_EQ(app.batches, 1);
  EXPECT_EQ(app.m_PrintFont.lfFaceName, "IPAGothic");
  EXPECT_EQ(app.m_PrintFont.lfHeight, -16);
  EXPECT_EQ(app.m_MethodAll[kMethodAllRem1600], 11);
  EXPECT_EQ(app.GetMatrialCodeForSizeD(22), 1002);  // (0, 0) holds every diameter
  // Together with the exact list of step messages below, this shows that start-up skips the stock
  // lengths: a stock step added to the program would break both.
  EXPECT_EQ(app.m_nStockLengthCount, 0);
  EXPECT_EQ(app.m_CalcTarget, CCalcTargetSettings{});

  const auto& popup = ui.progresses.at(0);
  EXPECT_EQ(popup.titles.at(0), "基礎柱構造登録機能");
  // The whole list is compared, so the order of the loading steps matters as well as their number.
  EXPECT_EQ(popup.messages,
            (std::vector<std::string>{kStepSizes, kStepMaterials, kStepParts, kStepFloors,
                                      kStepGeneral}));
  const auto events = StartupEvents();
  ASSERT_FALSE(events.empty());
  // The beep has to be the last recorded event, after all loading is done.
  EXPECT_EQ(events.back(), "beep");
}

}  // namespace
