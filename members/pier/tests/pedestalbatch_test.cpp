// The footing-column batch over a project: a registration with its section is saved with its
// "計算終了" row after the table's highest number; one whose mark has no section logs
// "計算失敗" with the reason (once only the number) and "明細生成不能"; one without any line
// "明細生成不能"; the target range chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "members/common/testing/memberbatchtest.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/pedestalbatch.h"
#include "members/pier/tests/pedestalproject.h"

namespace {
using namespace membertest;
using namespace piertest;

// The failure row of registration 2, whose mark has no section (floor 3 has no name).
const std::string kNoSectionOf2 = "計算失敗[2] 柱断面が登録されていません！ 符号: P9  階: 3  No.2";

class PedestalBatchTest : public CMemberBatchTest<CPedestalApp, RunPedestalBatch> {
 protected:
  void SetUp() override {
    WriteChainMethod(fx.ProjectFolder());
    WriteSection(fx.ProjectFolder(), 1, ColumnSection("P1", -1, 0, 22));
    WriteRegistration(fx.ProjectFolder(), Registration(1, "P1", 2));
    WriteRegistration(fx.ProjectFolder(), Registration(2, "P9", 3));
    CSingleBaseChainRecord flat = Registration(3, "P1", 4);
    flat.Height = 160;  // net 0
    flat.TopPiece = 0;
    WriteRegistration(fx.ProjectFolder(), flat);
    AddEarlierLine();
    LoadApp();
  }
};

TEST_F(PedestalBatchTest, EachRegistrationIsSavedOrLogged) {
  const CMemberBatchResult r = RunPedestalBatch(app, true);
  EXPECT_TRUE(r.MembersRead);
  EXPECT_EQ(r.Calculated, 1);
  EXPECT_EQ(r.Failed, 1);
  EXPECT_EQ(r.WithoutLines, 2);
  EXPECT_EQ(Numbers("P1"), (std::vector<std::int64_t>{41, 42, 43, 44, 45}));
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 2, 1003, "計算終了[1]"},
      {2002, 3002, 1002, 3, 1003, kNoSectionOf2},
      {2002, 3002, 1002, 3, 1003, "明細生成不能[2]（計算失敗のため）"},
      {2002, 3002, 1002, 4, 1003, "明細生成不能[3]（配筋される鉄筋がありません）"},
  };
  EXPECT_EQ(Log(), want);
  EXPECT_TRUE(app.m_FabLines.empty());
  // Batch mode asks nothing and ends without a closing message.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.warnings, 2);  // registrations 2 and 3
}

// A failed registration names its mark as names are shown, however long the mark or whatever it
// holds: on one line and fitted, in the log row and on standard error alike.
TEST_F(PedestalBatchTest, AFailureNamesTheMarkOnOneFittedLine) {
  const std::string mark = "P9\n" + std::string(60, 'X');
  Project()->Exec("UPDATE [SingleBaseChain] SET [Mark] = ? WHERE [RcdNo] = 2", {mark});
  // The mark as shown: the newline a blank, cut after 39 characters with "…".
  const std::string shown = "P9 " + std::string(36, 'X') + "…";
  testing::internal::CaptureStderr();
  RunPedestalBatch(app, true);
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string row =
      "計算失敗[2] 柱断面が登録されていません！ 符号: " + shown + "  階: 3  No.2";
  const std::vector<LogRow> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), LogRow{2002, 3002, 1002, 3, 1003, row}), log.end());
  EXPECT_NE(told.find("符号: " + shown + "  階: 3"), std::string::npos) << told;
  EXPECT_EQ(told.find("P9\n"), std::string::npos) << told;
  EXPECT_EQ(told.find(std::string(37, 'X')), std::string::npos) << told;
}

// A line whose diameter no size of the masters holds (top hoops of 7 mm) would be stored with
// size code -1, which the take-off cannot weigh: the member fails, naming the line and the
// diameter, and nothing of it is stored.
TEST_F(PedestalBatchTest, ALineOfAnUnknownDiameterFailsTheMember) {
  WriteSection(fx.ProjectFolder(), 2, ColumnSection("P7", -1, 0, 22));
  CSingleBaseChainRecord seven = Registration(4, "P7", 2);
  seven.TopSize = 6;  // no size of any series has 6 mm (U7 would take 7)
  WriteRegistration(fx.ProjectFolder(), seven);
  const CMemberBatchResult r = RunPedestalBatch(app, true);
  EXPECT_EQ(r.Calculated, 1);
  EXPECT_EQ(r.Failed, 2);
  EXPECT_TRUE(Numbers("P7").empty());
  int failedRows = 0;
  for (const LogRow& row : Log()) {
    const std::string& text = std::get<5>(row);
    if (text.rfind("計算失敗[4] 部位名称", 0) != 0) continue;
    ++failedRows;
    EXPECT_EQ(std::get<2>(row), 1002);
    EXPECT_NE(text.find("「帯筋(ﾄｯﾌﾟ)」: 径 6 の径コードがありません"), std::string::npos) << text;
  }
  EXPECT_EQ(failedRows, 1);
}

TEST_F(PedestalBatchTest, TheTargetRangeChoosesTheRegistrations) {
  app.m_CalcTarget.TargetOn = 1;
  app.m_CalcTarget.TargetFrom = 2;
  app.m_CalcTarget.TargetTo = 2;
  RunPedestalBatch(app, true);
  const std::vector<LogRow> want = {
      {2002, 3002, 1002, 3, 1003, kNoSectionOf2},
      {2002, 3002, 1002, 3, 1003, "明細生成不能[2]（計算失敗のため）"},
  };
  EXPECT_EQ(Log(), want);
  EXPECT_TRUE(Numbers("P1").empty());
}

TEST_F(PedestalBatchTest, InteractiveBatchAsksAndTellsTheEnd) { ExpectAsksAndTellsTheEnd(); }

// Two pedestals with one key (a copy not moved yet) each own the lines their saves wrote: a
// batch over both replaces both; a batch over the first replaces its lines alone, and the
// second, not chosen and not calculable with its present values, keeps its own.
TEST_F(PedestalBatchTest, TwoPedestalsOfOneKeyEachReplaceTheirOwnLines) {
  Project()->Exec("DELETE FROM [SingleBaseChain]");
  WriteRegistration(fx.ProjectFolder(), Registration(1, "P1", 2));
  WriteRegistration(fx.ProjectFolder(), Registration(4, "P1", 2));
  LoadApp();
  ASSERT_EQ(RunPedestalBatch(app, true).Calculated, 2);
  const CProcDataArray once = Saved("P1");
  ASSERT_EQ(once.size(), 10u);

  ui.messages.clear();
  CMemberBatchResult r = RunPedestalBatch(app, false);  // replacing: every question Yes
  EXPECT_EQ(r.Calculated, 2);
  EXPECT_EQ(r.ReplacedLines, 10);
  EXPECT_EQ(Saved("P1").size(), 10u);

  CSingleBaseChainRecord spoiled = Registration(4, "P1", 2);
  spoiled.TopSize = 6;  // no size has 6 mm: the member would fail
  WriteRegistration(fx.ProjectFolder(), spoiled);
  LoadApp();
  app.m_CalcTarget.TargetOn = 1;  // only the first is chosen
  app.m_CalcTarget.TargetFrom = app.m_CalcTarget.TargetTo = 1;
  std::vector<std::int64_t> before;
  Saved("P1", &before);
  ui.messages.clear();
  r = RunPedestalBatch(app, false);
  std::vector<std::int64_t> after;
  Saved("P1", &after);
  EXPECT_EQ(r.Calculated, 1);
  EXPECT_EQ(r.ReplacedLines, 5);
  EXPECT_TRUE(r.FailedMembers.empty());
  // The first's lines (saved first, the lower numbers) are new; the second's stay as they were.
  ASSERT_EQ(after.size(), 10u);
  EXPECT_EQ(std::vector<std::int64_t>(after.begin(), after.begin() + 5),
            std::vector<std::int64_t>(before.begin() + 5, before.end()));
  EXPECT_GT(after[5], before.back());
  // The question names the range it is limited to.
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.front().text,
            std::string(kMsgBatchAsk) + "\n計算範囲（拡張機能）：登録番号 1 ～ 1");
  EXPECT_EQ(ui.messages.back().text, BatchEndMessage(r.FailedMembers));
}

}  // namespace
